#pragma once

// The count rows of a warehouse: one entry at a time, each stored and
// committed at once (several workstations count into the same warehouse), the
// row count, and the deletion of a count.

#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/core/user_error.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

// A count row set: the full count (0) or the interim count (1).
enum class LeltarFajta { Teljes = 0, Idokozi = 1 };

struct LeltarBejegyzes {
    int raktarKod = 0;
    int tetelKod = 0;
    platform::Decimal mennyiseg; // negative corrects an earlier entry
    platform::Decimal kiskerAr;
    QString megjegyzes;
    LeltarFajta fajta = LeltarFajta::Teljes;
};

struct LeltarRogzites {
    int kod = 0;                  // the row the entry went into
    platform::Decimal osszesen;   // that row's total after the entry
    bool ujSor = false;
};

struct LeltarSorokSzama {
    int db = 0;
    platform::Decimal mennyiseg;
};

// Thrown when the user lacks the right of what he asked for; the text is the
// message to show.
class LeltarJogHiba : public platform::UserError {
public:
    explicit LeltarJogHiba(const QString& text)
        : platform::UserError(text)
    {
    }
};

// A code with its name, for the choices of the count windows.
struct KodNev {
    int kod = 0;
    QString nev;
};

// The movement types a posting choice offers.
enum class MozgasnemValasztas { Hiany, HianySzamla, HianySzallito, Tobblet, Visszavet };

class LeltarService {
public:
    explicit LeltarService(TDM& dm);

    // Adds the entry to the row of the same warehouse, item, count, remark and
    // price, or makes a new row. The addition happens in the database
    // (mennyiseg + q), so two workstations adding to one row at once lose
    // nothing. Runs and commits by itself; throws DbError.
    LeltarRogzites rogzit(const LeltarBejegyzes& b);
    // The same on any connection (a scanner's own session).
    static LeltarRogzites rogzit(platform::db::Connection& conn, const LeltarBejegyzes& b);

    LeltarSorokSzama sorokSzama(int raktarKod, LeltarFajta fajta = LeltarFajta::Teljes);
    // The highest row key of a warehouse's count (0: none).
    int utolsoKod(int raktarKod, LeltarFajta fajta = LeltarFajta::Teljes);

    // Deletes a warehouse's count: every row, or with `igKod` only the rows
    // up to that key (rows typed after a posting began survive). The user
    // must see `menuPont`; LeltarJogHiba otherwise. Gives the rows deleted.
    int torles(int raktarKod, LeltarFajta fajta, const QString& menuPont, std::optional<int> igKod = std::nullopt);

    // How many items carry the barcode exactly.
    int vonalkodosTetelekSzama(const QString& vonalkod);

    // The warehouses a count window offers: in use, consignment ones only in
    // consignment mode and only there; by name.
    QList<KodNev> raktarak(bool bizomanyos);
    // The own warehouses in use (the target of a transfer back), by name.
    QList<KodNev> celRaktarak() { return raktarak(false); }
    QList<KodNev> mozgasnemek(MozgasnemValasztas v);

    // Whether the logged-in user sees the menu item.
    bool jogosult(const QString& menuPont);

private:
    TDM& m_dm;
};

// The message of a missing right.
QString nincsJogSzoveg();

} // namespace planning::stocktaking
