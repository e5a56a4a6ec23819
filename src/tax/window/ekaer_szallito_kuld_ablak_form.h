#pragma once

// The trade-card request window: selects outgoing invoices by issue date or
// number range and writes a trade-card request to the file the user names.
// No menu item or window opens it.

#include "tax/window/range_export_form.h"

class QRadioButton;
namespace platform::db {
class Connection;
}

namespace tax {

class Tekaer_szallito_kuld_ablakForm : public RangeExportForm {
    Q_OBJECT
public:
    // `conn`: the connection the invoices are read on.
    Tekaer_szallito_kuld_ablakForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;

    AuditSelection CurrentSelection() const override;
    void StartExecute() override;

private:
    platform::db::Connection& m_conn;
};

} // namespace tax
