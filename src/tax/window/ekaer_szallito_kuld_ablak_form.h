#pragma once

// The trade-card request window: selects outgoing invoices by issue date or
// number range and writes a trade-card request to the file the user names.
// No menu item or window opens it.

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/lumaro_form.h"
#include "tax/audit_export.h"
#include "tax/window/invoice_range_panel.h"

class TDM;

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace tax {

class Tekaer_szallito_kuld_ablakForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Tekaer_szallito_kuld_ablakForm(TDM& dm, QWidget* parent = nullptr);

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_bizonylatszam1 = nullptr;
    QLineEdit* Edit_bizonylatszam2 = nullptr;
    QAction* Start = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    std::function<QDateTime()> clock;
    // Asks for the file to write; empty: cancelled.
    std::function<QString()> SaveDialog1;

    AuditSelection CurrentSelection() const;
    void StartExecute();

protected:
    void FormShow() override;

private:
    QDateTime now() const;
    InvoiceRangePanel m_range;
};

} // namespace tax
