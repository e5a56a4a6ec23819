#pragma once

// The partner master as the partner window reads and writes it: the code
// tables of `partner` and its address table, the list statement with its
// five look-up sub-selects and every filter, the display texts of the
// look-ups, and the defaults a new row of each of the five tables gets.
// Nothing here needs a window.

#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantHash>

class TDM;
struct TPartnerInfo;
namespace platform::db {
class Connection;
class Dataset;
class Query;
} // namespace platform::db

namespace partners {

// ---- code tables -----------------------------------------------------------

struct CodeText {
    int code;
    const char* text;
};

// `Partner_tipus`: 1 "Vevő" ... 5 "Bizományos értékesítőnk".
const std::vector<CodeText>& PartnerTipus();
// `adoszam_fajta`: 0 "automatikus azonosítás" ... 3.
const std::vector<CodeText>& AdoszamFajta();
// `hasznalatban`: 1 "Aktív", 0 "Inaktív", -1 "Potenciális".
const std::vector<CodeText>& PartnerHasznalat();
// `Kvota_engedely`: 0-3 automatic, 10-13 set by hand, in code order.
const std::vector<CodeText>& KvotaEngedely();
// `szamla_kuldese_emailban`: 0 ... 3.
const std::vector<CodeText>& SzamlaKuldeseEmailban();
// `Cim_tipus` of further addresses: 1 "Postacím", 2 "Telephely", 3
// "Szállítási cím"; 0 stands for the partner's own main address ("Székhely")
// in the address pickers.
const std::vector<CodeText>& CimTipus();
// `szallitobol_szamlazaskor_teljesites_datum`: 1, 2, 4.
const std::vector<CodeText>& TeljesitesDatumMeghatarozasa();
// `kelmarion_customer_type`: two-letter codes (code 0; see KelmarionTipus()).
struct KeyText {
    const char* key;
    const char* text;
};
const std::vector<KeyText>& KelmarionTipus();
// The private pension funds offered for `magannyugdijp`.
const QStringList& MagannyugdijPenztarak();
// The text of a code; empty when the table has none.
QString codeText(const std::vector<CodeText>& table, int code);

// ---- the list statement ---------------------------------------------------------

// The filters of the partner list, as its filter panel holds them.
struct PartnerFilter {
    QString nev;            // prefix
    QString szovegesKod;    // exact
    int partnerCsoportKod = 0;
    int hasznalatbanIndex = 0; // "Aktív", "Inaktív", "Potenciális", "Mind"
    QString isoMinosites;   // prefix
    int isoStatuszKod = 0;
    QString telepules;      // prefix
    int partnerTipusIndex = -1; // "Vevő", "Szállító", "Vállalkozáson belüli", "Bizományos értékesítőnk"; -1 none
    QString kod;            // as typed
    bool forgalom = false;  // "Időszakban:"
    bool vasarolt = true;   // "vásárolt" / "nem vásárolt"
    QDate forgalom1, forgalom2;
    bool adoszamHiany = false;
    int kvotaIndex = -1;    // of the eight quota states; -1 none
    int uzletkotoKod = 0;
    QString email;          // anywhere, on any contact
    QString adoszam;        // prefix of the tax number or the personal tax id

    // Empties the typed texts (not the code) and the group, ISO-status and
    // agent filters.
    void clearTextFilters();
};

// What the statement takes from outside the filter panel.
struct PartnerListContext {
    QString tulajdonosAdoszam;
    // `_setup.partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei` = 1.
    bool csakSajatPartnerek = false;
    int userKod = 0;
    // The one customer's visibility rule: database name, superuser, note.
    QString databaseName;
    bool superuser = false;
    QString userMegjegyzes;
    // Sort column (a grid column) and direction (1 descending, 2 ascending).
    QString rendezesMezo = QStringLiteral("nev");
    int rendezesIrany = 2;
    // The partner columns the list reads: every column but the web shop
    // password (partnerColumns), so that no list, export or pick result
    // carries it; "*" only where no database is at hand.
    QString columns = QStringLiteral("*");
};

struct PartnerStatement {
    QStringList lines;        // the statement without its limit line
    QVariantHash params;      // bound values by name
    bool filterActive = false;
};

// What a picked partner's information takes beside its row: the second
// language only when the language is known, the telephone (when the row
// has none), bank account and e-mail from the partner's first sub-rows that
// give one, and its first postal address.
void fillPickedPartnerContacts(TDM& dm, TPartnerInfo& p);
// The owner firm's partner code (0: none).
int ownerPartnerCode(TDM& dm);
// The statements of the partner's assigned discounts and of the discounts
// not assigned to it (:Partner_kod), each with its bound payment method's
// name.
QStringList partnerKedvezmenyekSql();
QStringList szabadKedvezmenyekSql();
// How many partner groups there are.
int partnerCsoportokSzama(TDM& dm);
// The logged user's setting `column` of _setup as text (empty without a
// row); the column comes from the code, never from input.
QString userSettingText(TDM& dm, const char* column);
// The owner firm's tax number, trimmed (empty: none).
QString ownerTaxNumber(platform::db::Connection& conn);

// The first line: the given columns of `partner` and the five look-up texts.
QString partnerSelectLine(const QString& columns = QStringLiteral("*"));
// Every column of `partner` but `webbolt_password`, quoted, in table order.
QString partnerColumns(TDM& dm);
// The grid columns the list may be sorted by.
const QStringList& partnerSortColumns();
// Builds the list statement. Every value is bound; LIKE texts have their
// %, _ and \ escaped; a code that is not a whole number lists nothing.
PartnerStatement buildPartnerStatement(PartnerFilter filter, const PartnerListContext& context);
// Puts the statement and its values into a query (the limit line of the
// data module is added by the caller).
void applyPartnerStatement(const PartnerStatement& statement, platform::db::Query& query);
// The context from the data module: owner, the logged user's settings.
PartnerListContext loadPartnerListContext(TDM& dm);

// Pages of the list: the last page for a row count and a limit (50 when 0),
// and the page an entered number stands for (empty or 0: 1, beyond the last:
// the last).
int lastPage(int rowCount, int limit);
int pageFromEntry(const QString& entry, int last);

// ---- display texts of the look-ups ----------------------------------------------

enum class PartnerLookup { Fizetesmod, PartnerCsoport, IsoEngedely, Uzletkoto, JellemzoPenzeszkoz };
// The text shown for a look-up of the current partner row: the statement's
// sub-select while the row is only browsed and that text is not empty;
// otherwise (inserted or edited row, or no text) from the data module's
// cached look-ups, so a changed code shows its new name at once.
QString partnerLookupText(TDM& dm, platform::db::Dataset& partner, PartnerLookup lookup);

// ---- defaults of new rows ---------------------------------------------------------

// A new partner; `partnerTipusIndex` is the list's partner-type filter
// (-1 none).
void partnerInsertDefaults(TDM& dm, platform::db::Dataset& partner, int partnerTipusIndex);
void cimtarInsertDefaults(platform::db::Dataset& cim, platform::db::Dataset& partner);
void emailtarInsertDefaults(platform::db::Dataset& contact, platform::db::Dataset& partner);
void bankInsertDefaults(platform::db::Dataset& bank, platform::db::Dataset& partner);
void kedvezmenyInsertDefaults(platform::db::Dataset& row, platform::db::Dataset& partner, int kedvezmenyKod);

} // namespace partners
