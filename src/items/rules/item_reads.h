#pragma once

// What the item master's windows read and write beside their own tables,
// without any widget.

#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TDM;
namespace platform::db {
class Connection;
}

namespace items {

// ---- statements of the windows' queries -----------------------------------------
// The product-fee types but the placeholder, by name.
QStringList termekdijTipusSql();
// The item category row :kod.
QStringList tetelFajtaSql();
// The item's pictures (:Tetel_kod) by name, with the thumbnail only.
QStringList tetelKepBelyegekSql();
// The item picture :KepKod, whole.
QStringList tetelKepSql();
// The items whose barcode falls into an excluded range, by barcode in "C"
// order, with their typical supplier's name.
QStringList kizartVonalkodosTetelekSql();

// ---- single reads and writes ----------------------------------------------------
// Whether the logged user has the item right `op` ("i", "e" or "d":
// _setup.torzs_jog_tetel_<op> = 1).
bool tetelJog(platform::db::Connection& conn, const char* op);
// A whole-number column of the logged user's _setup row (0 when empty); the
// column comes from the code, never from input.
int userSettingInt(TDM& dm, const QString& column);
// Whether another unique piece (not `kod`, null: none) has the identifier.
bool egyediAzonositoFoglalt(platform::db::Connection& conn, const QString& azonosito, const QVariant& kod);
// The packing units the items use, in order.
QStringList csomagolasiEgysegek(TDM& dm);
// The partner's name; empty for code 0 or an unknown one.
QString partnerNev(TDM& dm, int kod);
// The item code prefix the most items have ("" when none has one).
QString leggyakoribbTetelAzonositoKod(TDM& dm);
// The logged user's exclusive warehouse: whether the user is bound to one,
// and its code.
struct KizarolagosRaktar {
    bool kotott = false;
    int kod = 0;
};
KizarolagosRaktar kizarolagosRaktar(platform::db::Connection& conn);
// How many items have the property, and the removal of its every use
// (inside the delete's transaction).
qint64 tulajdonsagElofordulasok(platform::db::Connection& conn, const QVariant& tulajdonsagKod);
void tulajdonsagElofordulasokTorlese(platform::db::Connection& conn, const QVariant& tulajdonsagKod);

} // namespace items
