#pragma once

// What the stock list windows share: the connection and data module, the
// category filter with its kept codes, the preview, help and exit actions,
// the firm's item name-order captions and whether purchase prices may show.

#include <array>
#include <optional>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace platform::report {
class Report;
}

namespace lists {

class RaktarListaForm : public LumaroForm {
    Q_OBJECT
public:
    ~RaktarListaForm() override;

    // The data module narrowing the warehouse list to the user's permitted ones.
    void setDataModule(TDM* dm) { m_dm = dm; }

    // The category picker on the kept codes.
    void FajtaValasztas();

    // kept between openings
    std::array<int, 6> FajtaKod{};

    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    // The window's object name and title.
    RaktarListaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn, const QString& nev, const QString& cim);

    // The list footer across the report's printable width.
    static void lablec(platform::report::Report& r);
    // The firm's analysis settings; their item name-orders become the Sor2..Sor4 captions.
    analyses::AnalizisBeallitasok beallitasok();
    // The category edits show the names of the kept codes.
    void fajtaNevek();
    // The valuation choices on showing, after the purchase-price right read
    // again: without it gross retail is chosen and the choices are locked;
    // with it `mod` is chosen (none: the kept choice stays).
    void ertekelesmodok(QButtonGroup* group, std::optional<int> mod);

    platform::db::Connection* m_conn;
    TDM* m_dm = nullptr;
    analyses::FajtaSzuroResz m_fajtak;
    QString m_sor2Cim = QStringLiteral("Sor2"), m_sor3Cim = QStringLiteral("Sor3"), m_sor4Cim = QStringLiteral("Sor4");
    // Read with the right when the window is shown; until then no cost
    // leaves the database.
    bool m_beszerzesiAr = false;
};

} // namespace lists
