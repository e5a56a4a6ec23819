#pragma once

// The run frame every bulk item tool shares. A run is all or nothing: one
// transaction, the selected items locked in list order, the work done in
// batches, the caller told the progress between batches (and asked whether
// to go on), every changed row stamped, one audit row after the commit. A
// stop or any failure rolls the whole run back.

#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace bulk {

enum class Eredmeny { Kesz, Megszakitva, NincsJog, Hiba };

struct Futas {
    Eredmeny eredmeny = Eredmeny::Kesz;
    int db = 0;   // rows changed (0 unless Kesz)
    QString hiba; // the failure's text (Hiba)
};

// The user's right from `_setup` (a column from the fixed list of the
// tools' rights: torzs_jog_tetel_e, torzs_jog_szerzodes_e).
bool vanJog(platform::db::Connection& conn, const char* jogOszlop);

// What one run does.
struct FutasTerv {
    QString cim;               // the tool's title (audit and log)
    QString zarSql;            // selects the keys to work on, in order, locking them
    QVariantList zarParams;
    int kotegMeret = 500;
    // Works one batch of keys; returns the rows it changed.
    std::function<int(const QVariantList& kodok)> koteg;
    // Work after the batches, in the same transaction; returns the rows it changed.
    std::function<int()> utana;
    // The audit row's text (the count of changed rows is added).
    QString naplo;
};

// Runs the plan. `halad` gets the position and the count before every
// batch and once at the end; false from it stops the run (nothing stays).
Futas futtat(TDM& dm, const FutasTerv& terv, const std::function<bool(int pos, int db)>& halad);

// The stamp columns of a write by the logged user: " m_userid = $n, m_date =
// CURRENT_DATE, m_time = LOCALTIME(0)" with the user bound at $n.
QString belyeg(QVariantList& params);

// One item of a price list preview: its current prices and, when it gets
// one, its new pair.
struct ArListaSor {
    int kod = 0;
    platform::Decimal netto, brutto;
    bool uj = false;
    platform::Decimal ujNetto, ujBrutto;
};
// The preview as one statement over the items in the given order, the
// prices passed in as values: kod, lang_0000040e, sor2..sor4, the columns
// of `tetelOszlopok` (", tetel.x" parts), egysegar, egysegar_brutto and the
// new pair under the names given (null where there is none).
QString arListaSql(const std::vector<ArListaSor>& sorok, QVariantList& params, const QString& tetelOszlopok,
                   const QString& ujNettoNev, const QString& ujBruttoNev);

// The next placeholder with its value bound.
QString param(QVariantList& params, const QVariant& v);

} // namespace bulk
