#pragma once

// What the item master's windows read and write beside their own tables,
// without any widget.

#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <vector>

class TDM;
namespace platform::db {
class Connection;
class Dataset;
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

// The currencies by name.
QStringList devizaListaSql();

// The categories of level `n` (1-6); below level 1 those chained to the
// picked categories of the levels above (:fajta1 ... :fajta<n-1>), the
// empty ones and those chained to none.
QStringList fajtaSzintSql(int n);
// The printed category list of run :alkalom, by list order.
QStringList fajtaListaSql();

// ---- the six category levels ----------------------------------------------------
// The levels a category window re-reads after the current row of level `n`
// moved, in their order: 5, 6, 4, 3, 2, those above `n` left out.
std::vector<int> fajtaKaszkadSzintek(int n);
// Whether the current row of a level's open list is its placeholder
// (ures = 1); a row being inserted never is.
bool fajtaUresSor(const platform::db::Dataset& szint);
// Whether the current row of an item list (its tetel_tipus) keeps no stock:
// services, non-stock products and shipping items; so does an empty or
// closed list.
bool keszletNelkuliTetel(const platform::db::Dataset& tetel);
// Reads a level's list again with its afterScroll held back, so the levels
// below are not re-read meanwhile; `csendben`, when given, runs in the same
// quiet (finding the row again without the cascade).
void fajtaSzintUjraolvas(platform::db::Dataset& szint, const std::function<void()>& csendben = {});

// The item-link parents' list as its template: the parents' columns of
// every item but item 0 (filters and order come after it).
QStringList szuloListaSql();

// ---- single reads and writes ----------------------------------------------------
// The rights of the logged user's _setup row the item windows ask for, each
// one fixed column (new, edit, delete of items, of categories and of
// category properties).
enum class UserRight {
    TetelFelvitel,
    TetelModositas,
    TetelTorles,
    FajtaFelvitel,
    FajtaModositas,
    FajtaTorles,
    TulajdonsagModositas,
};
// Whether the logged user holds the right (its column = 1).
bool userRight(platform::db::Connection& conn, UserRight right);
// Whether the logged user has the item right `op` ("i", "e" or "d":
// _setup.torzs_jog_tetel_<op> = 1); any other `op` is a fault of the code
// (std::invalid_argument).
bool tetelJog(platform::db::Connection& conn, const char* op);
// The whole-number settings of the logged user's _setup row the item
// windows read, each one fixed column.
enum class UserSettingInt {
    NyugtaPartnermezoModosithato,
    NyugtaDefaultPartner,
};
// The setting's value (0 when empty).
int userSettingInt(TDM& dm, UserSettingInt setting);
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
// The item's name followed by its second name line.
QString tetelNevSor2(TDM& dm, int tetelKod);
// The shortage note of the item in the warehouse; empty without one.
QString hianyMegjegyzes(TDM& dm, int raktarKod, int tetelKod);
// The key of the classification row / ledger account row holding the text
// (the first by key; 0: none), for the pickers that list by key.
int besorolasKod(platform::db::Connection& conn, const QString& besorolas);
int fokonyviszamKod(platform::db::Connection& conn, const QString& fokonyviszam);
// How many price kinds are in the currency.
int egysegarakDevizaban(platform::db::Connection& conn, const QVariant& devizaNev);
// Each currency left without a default price kind gets its lowest-coded one
// as default (inside the caller's transaction).
void egysegarAlapertelmezesPotlasa(platform::db::Connection& conn);
// Every item but item 0, by name.
QList<int> tetelKodokNevSzerint(platform::db::Connection& conn);
// Whether the logged user has the category right `op` ("i", "e" or "d":
// _setup.torzs_jog_fajta_<op> = 1); any other `op` is a fault of the code
// (std::invalid_argument).
bool fajtaJog(platform::db::Connection& conn, const char* op);
// The names of the six category levels and the width of a level's column in
// the category window; `van` false without a settings row.
struct FajtaBeallitasok {
    bool van = false;
    QStringList nevek;
    int szelesseg = 0;
};
FajtaBeallitasok fajtaBeallitasok(platform::db::Connection& conn);
// The category list's print run: a number of its own from the sequence (two
// workstations never share one), the rows of the run written by the
// database's function, and their removal.
int fajtaListaAlkalom(platform::db::Connection& conn);
void fajtaListaFeltoltes(platform::db::Connection& conn, int alkalom);
void fajtaListaTorles(platform::db::Connection& conn, int alkalom);
// A column of the logged user's _setup row as text (empty without a row);
// the column comes from the code, never from input.
QString userSettingText(TDM& dm, const char* column);
// The firm's captions of the item's name lines 2-4 (none without a
// settings row).
QStringList tetelNevsorCimek(platform::db::Connection& conn);
// The firm's default unit for the next new item (inside the caller's
// transaction).
void defaultMennyisegiEgysegBeallitas(platform::db::Connection& conn, const QVariant& mennyisegiEgyseg);
// How many items name the item as their link parent.
int szuloHivatkozasok(TDM& dm, qint64 szuloKod);
// The item's second name line; empty for an unknown item.
QString tetelSor2(TDM& dm, int tetelKod);
// How many items have the property, and the removal of its every use
// (inside the delete's transaction).
qint64 tulajdonsagElofordulasok(platform::db::Connection& conn, const QVariant& tulajdonsagKod);
void tulajdonsagElofordulasokTorlese(platform::db::Connection& conn, const QVariant& tulajdonsagKod);

} // namespace items
