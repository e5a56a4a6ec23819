#pragma once

// What the item's sub-row tabs and the category's property sheet read and
// write, without any widget: the statements of their lists, the name a row
// shows for its code, and the properties the items get from their
// categories.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db

namespace items {

enum class AlrekordFajta { Tulajdonsag, Kapcsolt, EgyediKod, Termekdij };

// The statement of the item's rows of a kind (:Tetel_kod). The partner
// codes' statement keeps line 4 for alrekordPartnerSzuroSor.
QStringList alrekordSql(AlrekordFajta fajta);
// The condition line of the partner codes by the pressed buttons: customers
// are types 1 and 3, suppliers 2 and 3 (as in the partner window). The
// partner is joined in any case for its name, so a code whose partner is
// gone is listed only while both buttons are down.
QString alrekordPartnerSzuroSor(bool vevok, bool szallitok);

// The table a listed row's name comes from.
enum class NevTabla { Tulajdonsag, Tetel, Partner };
// The name a listed row shows for its code in `kodMezo`: the one the list's
// own statement joined for the code it read (columns `nev_kod` and
// `nev_szoveg`), or, for a code changed in the row since (a new pick, a new
// row), the one looked up in `tabla` for it alone. Empty without a code.
QString joinedOrLookedUpName(platform::db::Dataset& ds, platform::db::Connection& conn, const QString& kodMezo,
                             NevTabla tabla);

// The category's properties (:fajta), each with its name.
QStringList fajtaTulajdonsagSql();
// Whether the logged user may edit the categories' properties
// (_setup.torzs_jog_afa_e = 1).
bool fajtaTulajdonsagJog(platform::db::Connection& conn);
// Gives every item each property one of its six categories carries and it
// lacks, each pair once; the number of pairs added.
int tulajdonsagokAktualizalasa(platform::db::Connection& conn);

} // namespace items
