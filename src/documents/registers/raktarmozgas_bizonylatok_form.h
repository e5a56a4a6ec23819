#pragma once

// The window "Raktármozgás bizonylatok": the filters, the header and line
// grids and the actions over RaktarmozgasBizonylatok, which holds the rules.
// TNAV_szallitoiszamlak_Form is the same window under a name of its own.

#include <QtCore/QMap>
#include <QtCore/QString>

#include "data/windows/lumaro_form.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

class Traktarmozgas_bizonylatok_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit Traktarmozgas_bizonylatok_Form(TDM& dm, QWidget* parent = nullptr);

    RaktarmozgasBizonylatok& lista() { return m_lista; }
    QAction* action(const QString& name) const { return m_actions.value(name, nullptr); }

    // The windows the actions open (modally, for a key); tests replace them.
    std::function<bool(int kod)> mozgasnemCsereAblak;    // true on OK
    std::function<void(int kod)> egysegarEllenorzoAblak;

    QLineEdit* Edit_partner_nev = nullptr;
    QToolButton* SpeedButton_Partner = nullptr;
    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QToolButton* SpeedButton_mozgasnem = nullptr;
    QLineEdit* Edit_Forrasraktar_kod = nullptr;
    QToolButton* SpeedButton_forrasraktar = nullptr;
    QLineEdit* Edit_Celraktar_kod = nullptr;
    QToolButton* SpeedButton_celraktar = nullptr;
    QLineEdit* Edit_bizonylatszam_betujel = nullptr;
    QSpinBox* RxSpinEdit_ev = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QLineEdit* Edit_bizonylat = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QRadioButton* RadioButton_datum = nullptr;
    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_telj_datum = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableView* DBGridTetel = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters(QGridLayout* g);
    void buildGrids();
    void buildActions();
    // The controls into the filter state and back.
    void szuroOlvasas();
    void szuroMutatas();
    void sorAllapot();
    void frissitesJel();
    void frissit();
    FoBizonylatKornyezet kornyezet();

    RaktarmozgasBizonylatok m_lista;
    platform::ui::DatasetModel* m_fejModel = nullptr;
    platform::ui::DatasetModel* m_tetelModel = nullptr;
    QMap<QString, QAction*> m_actions;
    QMenu* m_fejMenu = nullptr;
    QMenu* m_tetelMenu = nullptr;
    bool m_mutatas = false;
};

// The second window of the same design, kept by its own name.
class TNAV_szallitoiszamlak_Form : public Traktarmozgas_bizonylatok_Form {
    Q_OBJECT
public:
    explicit TNAV_szallitoiszamlak_Form(TDM& dm, QWidget* parent = nullptr);
};

} // namespace documents::registers
