#pragma once

// "Felvásárlási jegyek forgalmának elektronikus feladása": the month's
// purchase tickets as import files of the form-filling program.

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/dm_form.h"
#include "tax/purchase_tickets.h"

class TDM;
namespace platform::db {
class Connection;
}

class QRadioButton;
class QSpinBox;

namespace tax {

class TAbev_felvasarlasi_jegyekForm : public DmForm {
    Q_OBJECT
public:
    // `conn`: the connection the tickets are read on.
    TAbev_felvasarlasi_jegyekForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QSpinBox* RxSpinEdit_ev = nullptr;
    QSpinBox* RxSpinEdit_ho = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QAction* Create = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    std::function<QDateTime()> clock;
    // "Kérem válasszon cél-könyvtárat"; empty: cancelled.
    std::function<QString()> chooseFolder;

    PurchaseTicketPeriod CurrentPeriod() const;
    void CreateExecute();

protected:
    void FormShow() override;

private:
    platform::db::Connection& m_conn;
};

} // namespace tax
