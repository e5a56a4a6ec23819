#pragma once

// "Elektronikus főkönyvi feladás": the firm's documents of a period handed to
// an outside accounting program, in the format of the tab chosen. The
// selection, the files and the archive are AccountingExport's; the window
// binds the choices and asks for the targets.

#include <functional>
#include <vector>

#include "cash/accounting_export/accounting_export.h"
#include "data/windows/lumaro_form.h"

class TDM;

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace cash {

class Telektr_feladasForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Telektr_feladasForm(TDM& dm, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QCheckBox* CheckBox_sztorno = nullptr;
    QCheckBox* CheckBox_sztornozo = nullptr;
    QCheckBox* CheckBox_szallitoi_szamlak = nullptr;
    QCheckBox* CheckBox_vevoi_szamlak = nullptr;
    QCheckBox* CheckBox_elolegszamlak = nullptr;
    QCheckBox* CheckBox_felvasarlasi_jegyek = nullptr;
    QCheckBox* CheckBox_export = nullptr;
    QCheckBox* CheckBox_szallitoi_partnerek = nullptr;
    QCheckBox* CheckBox_vevoi_partnerek = nullptr;
    QListWidget* CheckListBox_fizetesmod_kod = nullptr;
    QButtonGroup* DBRadioGroup1 = nullptr;
    QLineEdit* Edit_tensoftkod = nullptr;
    QComboBox* ComboBox_tensoft_tizedes = nullptr;
    QCheckBox* CheckBox_hosszu_partnerkod = nullptr;
    QAction* Create = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    // The save dialogs: the archive (tabs 0 and 2) and the dBase copy
    // (tab 1); an empty name cancels.
    std::function<QString()> SaveDialog1;
    std::function<QString()> SaveDialog2;

    // The payment-method codes of the list's lines, in order.
    const QList<int>& FizetesmodKodok() const { return m_kodok; }
    const SpecialPaymentMethods& SpecialMethods() const { return m_special; }

    // The window's choices as the export reads them.
    ExportSettings Settings() const;
    // Runs the export of the active tab.
    void CreateExecute();

protected:
    void FormShow() override;

private:
    void bindOwner();
    QList<int> m_kodok;
    SpecialPaymentMethods m_special;
};

} // namespace cash
