#pragma once

// "Forgalom zárás": the period, the date filter, the list kind, the ticked
// document kinds, warehouses and movement kinds, the VAT-exemption choice,
// the order and the print options, and the preview. The list and its
// reports are settings::TurnoverClosing's.

#include <memory>

#include "analyses/sales/ertekesites_szuro.h"
#include "data/windows/lumaro_form.h"
#include "settings/maintenance/turnover_closing.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

class TForgalom_zarasForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TForgalom_zarasForm(TDM& dm, QWidget* parent = nullptr);
    ~TForgalom_zarasForm() override;

    // The choices on the window as the list takes them.
    settings::TurnoverOptions options() const;
    settings::TurnoverClosing& closing() { return *m_closing; }
    void NyomtatasExecute();

    QRadioButton* RadioButton_napi = nullptr;
    QRadioButton* RadioButton_havi = nullptr;
    QRadioButton* RadioButton_eves = nullptr;
    QRadioButton* RadioButton_szabad = nullptr;
    QDateEdit* DateEdit_nap = nullptr;
    QSpinBox* SpinEdit_havi_ev = nullptr;
    QSpinBox* SpinEdit_honap = nullptr;
    QSpinBox* SpinEdit_ev = nullptr;
    QDateEdit* DateEdit_tol = nullptr;
    QDateEdit* DateEdit_ig = nullptr;
    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_bizonylatok = nullptr;
    QRadioButton* RadioButton_tetelek = nullptr;
    QListWidget* CheckListBox_biz = nullptr;
    QListWidget* CheckListBox_raktar = nullptr;
    QListWidget* CheckListBox_mozgasnem = nullptr;
    QComboBox* ComboBox_kulonleges = nullptr;
    QRadioButton* RadioButton_bizonylatszam = nullptr;
    QRadioButton* RadioButton_partner = nullptr;
    QCheckBox* CheckBox_csak_osszegek = nullptr;
    QCheckBox* CheckBox_nyugtak = nullptr;
    QCheckBox* CheckBox_partner_reszosszeg = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    void optionsEnabled();

    std::unique_ptr<settings::TurnoverClosing> m_closing;
    QList<analyses::JeloltSor> m_raktarak;
    QList<analyses::JeloltSor> m_mozgasnemek;
    QStringList m_nevsorok;
};
