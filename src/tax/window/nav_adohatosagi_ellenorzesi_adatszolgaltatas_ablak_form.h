#pragma once

// "NAV adóhatósági ellenőrzési adatszolgáltatás": chooses the invoices the
// firm hands to the tax authority at an audit (by issue date or number
// range, and by kind) and writes them as one audit-data XML file.

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/lumaro_form.h"
#include "tax/audit_export.h"
#include "tax/window/invoice_range_panel.h"

class TDM;

class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tax {

class TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(TDM& dm, QWidget* parent = nullptr);

    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_intervallum = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_bizonylatszam1 = nullptr;
    QLineEdit* Edit_bizonylatszam2 = nullptr;
    QListWidget* CheckListBox_biz = nullptr;
    QAction* Start = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // The clock of the defaults and of the export date (tests fix it).
    std::function<QDateTime()> clock;
    // Asks for the file to write ("Az adatszolgáltatás helye"); empty:
    // cancelled. Tests put their own in its place.
    std::function<QString()> SaveDialog1;

    // The selection the controls hold.
    AuditSelection CurrentSelection() const;
    void StartExecute();
    bool Running() const { return m_running; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    QDateTime now() const;
    InvoiceRangePanel m_range;
    bool m_running = false;
};

} // namespace tax
