#pragma once

// What the analysis windows look up while the user fills a filter: the name
// of a picked code and the few settings that shape a filter panel. Every
// statement is fixed here; the windows name what they want.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>

#include "analyses/lista_alap.h"

namespace analyses {

enum class KodNev {
    Partner,         // partner.nev
    VevoPartner,     // partner.kod of a customer (type 1 or 3), "" for others
    Fizetesmod,      // fizetesmod.lang_0000040e
    Mozgasnem,       // mozgasnem.lang_0000040e
    Uzletkoto,       // uzletkoto.nev
    Raktar,          // raktar_nevek.lang_0000040e
    TetelFajta,      // tetel_fajtak.lang_0000040e
    Tetel,           // tetel.lang_0000040e
    Egysegar,        // egysegarak.lang_0000040e
    Szallitasmod,    // szallitasmod.lang_0000040e
    Munkatars,       // munkatars.nev
    MunkatarsUserId, // munkatars.userid
    Tulajdonos,      // tulajdonos.nev1 (the code is not used)
};

// The first value found for `kod`, "" when none (or without a connection).
QString kodNev(platform::db::Connection* db, KodNev mi, const QVariant& kod);

// An item's type and name; `van` false when there is no such item.
struct TetelTipus {
    bool van = false;
    int tipus = 0;
    QString nev;
};
TetelTipus tetelTipus(platform::db::Connection& db, int kod);

// Whether the logged-in user may see purchase prices.
bool beszerzesiArLathato(platform::db::Connection& db);

// The logged-in user's own warehouse: `kotott` when bound to it.
struct SajatRaktar {
    int kotott = 0;
    int kod = 0;
};
SajatRaktar sajatRaktar(platform::db::Connection& db);

// The warehouses in use by type and name, none ticked; `feltetel` (an
// " AND ..." condition on `kod` the data module built for the user's
// permitted warehouses) with its named parameters narrows them.
QList<JeloltSor> aktivRaktarak(platform::db::Connection& db, const QString& feltetel = {},
                               const QList<QPair<QString, QVariant>>& params = {});

// The movement kinds in use (not the cancelling ones) by type and name, all
// ticked, with their linked kind; `csakBejovo`: only the incoming ones.
QList<JeloltSor> aktivMozgasnemek(platform::db::Connection& db, bool csakBejovo);

// The firm's settings a filter panel shows.
struct AnalizisBeallitasok {
    QStringList tetelNevsorok; // names of the item's second to fourth name
    QStringList fajtaNevek;    // the six category levels' names
    bool projektkezeles = false;
    int arnyilvantartasModja = 0;
};
AnalizisBeallitasok analizisBeallitasok(platform::db::Connection& db);

} // namespace analyses
