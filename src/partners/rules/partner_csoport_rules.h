#pragma once

// What the partner-group windows decide, without widgets: the item-price
// tab's statement and its filters, the rule rows a template or a copied
// group hands over, item-price lines and their rights. The windows call
// these; tests drive them directly as well.
//
// Every value from the user goes to the server bound; LIKE patterns have
// their wildcards escaped.

#include <utility>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace partners::csoport {

// The day campaigns are judged by: the same day the partner's price is
// computed for (TDM::GetPartnerEgysegar reads the computer's date), so that
// the tab hides exactly the lines pricing ignores.
QDate CampaignDay();

// The rights of partner groups, their rules, templates and campaigns.
inline const QString kRightsKey = QStringLiteral("partnercsop");
enum class Jog { Insert, Edit, Delete };
// Whether the logged user holds the right (torzs_jog_partnercsop_i/_e/_d = 1).
bool HasRight(platform::db::Connection& conn, Jog jog);
// Refuses with "Nincs jogosultsága ehhez a művelethez!" without the right.
void RequireRight(platform::db::Connection& conn, Jog jog);

// -- the group list's name filter ---------------------------------------------
// The WHERE line of the group list: every group when `nev` is empty, else
// the groups whose upper-case name begins with it (parameter "nev_szuro").
QString GroupFilterLine(const QString& nev, QVariantMap& params);

// -- the item-price tab ---------------------------------------------------------
enum class ItemFilterMode { Tetel, Kod };
struct ItemTabFilter {
    ItemFilterMode mode = ItemFilterMode::Tetel;
    QString text;            // the item filter as typed
    int kampanyKod = 0;      // 0: every campaign
    bool inaktivakElrejtese = true;
};
// The tab's statement with the item names in it (one statement for every
// row), lines 6 to 9 filled from `filter` and the parameters it needs set
// on `query` (":kod" is the group's).
QStringList ItemTabSql();
void ApplyItemTabFilter(platform::db::Query& query, const ItemTabFilter& filter);
// The item filter in "Kód:" mode: the whole number typed, 0 when the text
// is not one (so that no line shows but those of item 0).
int ItemCodeFilterValue(const QString& text);

// -- rule rows ----------------------------------------------------------------------
// Rules of a group or of a template (the template table keeps the
// template's key in partner_csoport_kod).
enum class RuleTable { Group, Template };
QString RuleTableName(RuleTable table);
int RuleCount(platform::db::Connection& conn, RuleTable table, int ownerKod);

// Copies the rules of `fromKod` after those of `toKod` in the same table, in
// key order, each stamped as a new row; the insert right is checked first.
// Into the same owner the rules double. Returns the rows added.
int PasteRules(platform::db::Connection& conn, RuleTable table, int fromKod, int toKod);

// Replaces the group's rules with the template's, in the template's key
// order. The rights are checked before anything changes (delete when the
// group has rules, insert when the template has some) and the whole
// replacement is one transaction: when any row fails the old rules stay.
void ApplyTemplate(platform::db::Connection& conn, int csoportKod, int sablonKod);

// -- item-price lines -------------------------------------------------------------
// The net price of a gross price at a VAT rate: gross × 100 / (100 + rate),
// rounded to `scale` decimals (the column's).
platform::Decimal NetFromGross(const platform::Decimal& gross, const platform::Decimal& rate, int scale = 4);

// Deletes an item-price line: needs the delete right.
void DeleteItemPriceLine(platform::db::Connection& conn, int kod);

// The statement of a rule table's rows of group :kod (the group's rules with
// their category names, line 3 kept for a filter; the templates' rules).
QStringList RuleGridSql(RuleTable table);
// The price kinds (code, name) by name.
std::vector<std::pair<int, QString>> PriceKinds(platform::db::Connection& conn);
// The firm's names of the six category levels (none without a settings
// row).
QStringList CategoryLevelNames(platform::db::Connection& conn);

// The campaign's name; empty for an unknown code.
QString CampaignName(platform::db::Connection& conn, int kod);
// The campaigns (code, name) by name.
std::vector<std::pair<int, QString>> Campaigns(platform::db::Connection& conn);

// The item as the item-price editor shows it: its name with its second and
// third lines, and its VAT code (0: none).
struct PriceItem {
    QString nev;
    int afaKulcs = 0;
};
PriceItem PriceItemOf(platform::db::Connection& conn, int tetelKod);

// An item-price line of a group; `found` false when the group has no such
// line. Null columns are kept as null.
struct ItemPriceLine {
    bool found = false;
    int tetelKod = 0;
    QVariant egysegar;
    QVariant egysegarBrutto;
    QVariant mennyiseg1;
    QVariant mennyiseg2;
    int kampanyKod = 0;
};
ItemPriceLine ReadItemPriceLine(platform::db::Connection& conn, int csoportKod, int kod);
// Writes the line: `kod` 0 inserts it and returns the new key; otherwise
// changes line `kod` of the group and returns `kod`. The caller checks the
// right first.
int WriteItemPriceLine(platform::db::Connection& conn, int csoportKod, int kod, const ItemPriceLine& line);

} // namespace partners::csoport
