// Info records of the reference tables, users and names, and the in-memory
// look-up tables the document windows ask for every line.

#include <deque>
#include <map>
#include <stdexcept>

#include <QtCore/QHash>

#include "data/dm.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/module/dm_topic_helpers.h"
#include "data/dm_support.h"
#include "data/document_series.h"
#include "platform/password/password.h"

using platform::Decimal;
using platform::db::Result;
using namespace dmsupport;

namespace {

// The look-up tables: each is read whole once and searched in memory by its
// key until it is closed. Table names, keys and column lists are fixed here.
struct LookupDef {
    // These three texts are pasted into the SELECT of readTable, where no parameter can be bound,
    // so they have to stay literals of this file.
    const char* table;
    const char* key;
    const char* columns;
};

// A table passed to lookupRow must be listed here, because the pointer found is used there without
// a test. Where a column list is given instead of *, a column left out of it reads as an empty
// QVariant and raises no error: projekt_statusz holds just kod and the name, for example.
const LookupDef kLookups[] = {
    {"mozgasnem", "kod", "*"},
    {"raktar_nevek", "kod", "*"},
    {"afa_kulcs", "kod", "*"},
    {"mennyisegi_egyseg", "kod", "*"},
    {"fizetesmod", "kod", "*"},
    {"szallitasmod", "kod", "*"},
    {"egysegarak", "kod", "*"},
    {"deviza", "nev", "*"},
    {"uzletkoto", "kod", "*"},
    {"partner_csoport", "kod", "*"},
    {"iso_statusz", "kod", "*"},
    {"penzeszkoz_nevek", "kod", "*"},
    {"kedvezmeny", "kod", "*"},
    // The password hash stays in the table: no copy of it is kept.
    {"munkatars", "kod", "kod, nev, userid, superuser, hasznalatban, adoazonosito, szuletes_ideje, megjegyzes"},
    {"tetel_fajtak", "kod", "kod, fajta_kod, lang_0000040e, ures"},
    {"esemeny", "kod", "*"},
    {"projekt_utemezes", "kod", "kod, lang_0000040e"},
    {"projekt_besorolas", "kod", "kod, lang_0000040e"},
    {"projekt_statusz", "kod", "kod, lang_0000040e"},
};

// Spaces around the name and its letter case do not matter: " AFA_KULCS " finds afa_kulcs. An
// unlisted name gives nullptr, which CloseLookup takes as nothing to do.
const LookupDef* findLookup(const QString& table)
{
    const QString t = table.trimmed().toLower();
    for (const LookupDef& d : kLookups)
        if (t == QLatin1String(d.table)) return &d;
    return nullptr;
}

// Code tables whose name GetNevViaKod may read.
const char* const kNamedTables[] = {
    "afa_kulcs", "fizetesmod", "kedvezmeny", "szallitasmod", "uzletkoto", "iso_statusz", "partner_csoport",
    "partner", "raktar_nevek", "mozgasnem", "mennyisegi_egyseg", "egysegarak", "tetel_fajtak", "tetel",
    "penzeszkoz_nevek", "munkatars", "projekt_utemezes", "projekt_besorolas", "projekt_statusz", "esemeny",
    "partner_email_lista", "fokonyviszamok", "termekdij_tipus",
};

// Upper bound of the users list; GetUserInfo drops from the front when a new record takes it past
// this number.
constexpr int kUserCacheSize = 100;

} // namespace

// All that the look-ups remember between calls. The three maps at the end are derived from table
// rows and hold good only for the rows they were built from, so readTable and CloseLookup empty
// them together with their table. A new derived map needs the same two clearings.
struct TDM::InfoLookups {
    struct Table {
        Result rows;
        QHash<QString, int> byKey;
        // The rows' columns by the names the look-ups read them by, found
        // once for these rows: a record is built of a score of them.
        QHash<QByteArray, int> columns;
        // False means the next lookupRow reads the table again; a closed table keeps its entry in
        // the map with this flag off.
        bool open = false;
    };
    // References into a std::map survive the insertion of other keys, so a LookupRow of one table
    // stays usable while another table is opened.
    std::map<QString, Table> tables;
    std::deque<TUserInfo> users;
    // VAT records as built from the open "afa_kulcs" table, by name column
    // and code: lists ask for the same few keys on every row.
    QHash<QString, TAFAInfo> afaInfo;
    // The same in the program's own language by code alone: every change of
    // a document line asks for its line's rate.
    QHash<int, TAFAInfo> afaInfoAlap;
    // Category names from the open "tetel_fajtak" table, by code (empty: no row).
    QHash<int, QString> fajtaNev;
};

namespace {

void readTable(platform::db::Connection& conn, const LookupDef& def, TDM::InfoLookups& l);

} // namespace

// One row of a look-up table: the table's rows and the row number, -1 when
// the key has no row.
struct LookupRow {
    // Borrowed from the Table entry, not owned. A LookupRow is for immediate use: once its table
    // is closed or read again, the row number no longer belongs to these rows.
    const Result* rows = nullptr;
    int row = -1;
    QHash<QByteArray, int>* columns = nullptr; // of `rows`
    bool found() const { return row >= 0; }
    // Ask found() first, since the row number goes on to the result unchecked. The position of a
    // column is searched once and then kept, also as a negative number when the rows have no such
    // column, which gives an empty QVariant. The search key merely wraps the caller's bytes, but
    // the inserted key is a real copy, because callers pass pointers into temporary byte arrays.
    QVariant operator[](const char* column) const
    {
        auto it = columns->constFind(QByteArray::fromRawData(column, qsizetype(qstrlen(column))));
        if (it == columns->constEnd()) it = columns->insert(QByteArray(column), rows->columnIndex(QLatin1String(column)));
        return *it < 0 ? QVariant() : rows->value(row, *it);
    }
};

namespace {

// Every keyed search goes through here: the first call for a table reads it whole, later ones cost
// two searches in memory. An unknown key is no error and gives row -1.
LookupRow lookupRow(platform::db::Connection& conn, TDM::InfoLookups& l, const char* table, const QString& key)
{
    const LookupDef* def = findLookup(QLatin1String(table));
    auto& t = l.tables[QLatin1String(table)];
    if (!t.open) readTable(conn, *def, l);
    return LookupRow{&t.rows, t.byKey.value(key, -1), &t.columns};
}

// Keys are kept as text, so the code is turned into its decimal form: 12 is searched as "12".
LookupRow lookupRow(platform::db::Connection& conn, TDM::InfoLookups& l, const char* table, int kod)
{
    return lookupRow(conn, l, table, QString::number(kod));
}

// Replaces the rows of one table and rebuilds what hangs on them: the key index, the column
// positions and the derived maps. The Table entry itself stays in place, so references to it held
// by lookupRow remain valid.
void readTable(platform::db::Connection& conn, const LookupDef& def, TDM::InfoLookups& l)
{
    auto& t = l.tables[QLatin1String(def.table)];
    // Must happen even though the table is about to be refilled: GetAFAInfo trusts afaInfoAlap
    // without checking the table, so an old record would outlive the new rows.
    if (qstrcmp(def.table, "afa_kulcs") == 0) {
        l.afaInfo.clear();
        l.afaInfoAlap.clear();
    }
    if (qstrcmp(def.table, "tetel_fajtak") == 0) l.fajtaNev.clear();
    // The order by key matters to the functions that scan the rows: the first hit is the one with
    // the lowest kod.
    t.rows = conn.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(QLatin1String(def.columns), QLatin1String(def.table), QLatin1String(def.key)));
    t.byKey.clear();
    t.columns.clear();
    const int k = t.rows.columnIndex(QLatin1String(def.key));
    for (int i = 0; i < t.rows.rowCount(); ++i) {
        // The key is taken as the database's own text, which suits number and name keys alike. A
        // row whose key is NULL stays in the rows but cannot be found by key.
        const char* raw = t.rows.rawText(i, k);
        if (!raw) continue;
        t.byKey.insert(QString::fromUtf8(raw, t.rows.rawLength(i, k)), i); // later duplicates never occur: keys
    }
    // Set last, so that a query that throws leaves the table closed and the next look-up tries
    // again.
    t.open = true;
}

} // namespace

// To be called after a table has been changed, so that the next look-up reads it anew. Names that
// are no look-up table, or tables not read so far, are ignored.
void CloseLookup(TDM& dm, const QString& tabla)
{
    // The users read by GetUserInfo come from the same table: a change of
    // munkatars (a new password, a flag) is seen at the next look-up.
    if (tabla.compare(QLatin1String("munkatars"), Qt::CaseInsensitive) == 0)
        dmtopic::madeOnFirstUse(dm.m_lookups).users.clear();
    const LookupDef* def = findLookup(tabla);
    if (!def) return;
    auto it = dmtopic::madeOnFirstUse(dm.m_lookups).tables.find(QLatin1String(def->table));
    if (it == dmtopic::madeOnFirstUse(dm.m_lookups).tables.end()) return;
    // Rows, key index and column positions go together, since the last two are mere positions
    // within the first. The entry stays in the map and is filled again by readTable.
    it->second.open = false;
    it->second.rows = Result();
    it->second.byKey.clear();
    it->second.columns.clear();
    // GetAFAInfo answers from afaInfoAlap before it looks at the open flag, so closing the table
    // without this would leave the old rates in use.
    if (qstrcmp(def->table, "afa_kulcs") == 0) {
        dmtopic::madeOnFirstUse(dm.m_lookups).afaInfo.clear();
        dmtopic::madeOnFirstUse(dm.m_lookups).afaInfoAlap.clear();
    }
    if (qstrcmp(def->table, "tetel_fajtak") == 0) dmtopic::madeOnFirstUse(dm.m_lookups).fajtaNev.clear();
}

// Refreshes at once the tables that are open; closed ones are left to be read on demand. The loop
// may call readTable because the name is already a key of the map, so nothing is inserted while it
// is being walked. The names come from kLookups, hence the unchecked findLookup.
void ReopenAll(TDM& dm)
{
    for (auto& [name, t] : dmtopic::madeOnFirstUse(dm.m_lookups).tables) {
        if (!t.open) continue;
        // Turned off before the reading: should the query throw, the table counts as closed and
        // its old rows are not served as fresh.
        t.open = false;
        readTable(dm.ZConnection, *findLookup(name), dmtopic::madeOnFirstUse(dm.m_lookups));
    }
}

// With an unknown code info is left exactly as the caller passed it, so the caller should give it
// a known starting state. Several of the look-ups below do the same, while some set kod to 0
// instead.
void InfoLookupService::GetMozgasnemInfo(int kod, TMozgasnemInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "mozgasnem", kod);
    if (!r.found()) return;
    info.nev = toStr(r["lang_0000040e"]);
    info.cel_raktar = toInt(r["cel_raktar"]);
    info.forras_raktar = toInt(r["forras_raktar"]);
    info.sajat = toInt(r["sajat"]);
    info.tipus = toInt(r["tipus"]);
    info.sztorno = toInt(r["sztorno"]);
    info.kapcsolt_mozgas = toInt(r["kapcsolt_mozgas"]);
    info.hasznalatban = toInt(r["hasznalatban"]);
    info.bizonylat_kapcsolat = toInt(r["bizonylat_kapcsolat"]);
    info.raktar_csere_tiltasa = toInt(r["raktar_csere_tiltasa"]);
}

void InfoLookupService::GetRaktarInfo(int kod, TRaktarInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "raktar_nevek", kod);
    if (!r.found()) return;
    info.nev = toStr(r["lang_0000040e"]);
    info.Partner_kod = toInt(r["partner_kod"]);
    // Derived, not stored: a warehouse with a partner code counts as foreign, so partner_kod 12
    // gives 1 and partner_kod 0 gives 0.
    info.idegen = info.Partner_kod != 0 ? 1 : 0;
    info.Raktar_tipus = toInt(r["raktar_tipus"]);
    info.kapcsolt_raktar = toInt(r["kapcsolt_raktar"]);
    // Cleared first, so it is 0 both for a warehouse without a partner and for one whose partner
    // row is not found.
    info.partner_tipus = 0;
    if (info.Partner_kod != 0) {
        // A line asks for its warehouses several times while it is filled:
        // the partner's type is read once per open document.
        static const QString sql = QStringLiteral("SELECT partner_tipus FROM partner WHERE kod = $1::int");
        const QVariantList params{info.Partner_kod};
        const Result p =
            dmcache::seriesConstant(sql, params, [&] { return m_dm.ZConnection.execPrepared(sql, params); });
        if (p.rowCount() > 0) info.partner_tipus = intAt(p, 0, 0);
    }
}

// An unknown code sets kod to 0 and leaves the other fields as they were, so test kod before using
// them.
void InfoLookupService::GetMunkatarsInfo(int kod, TMunkatarsInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "munkatars", kod);
    if (!r.found()) {
        info.kod = 0;
        return;
    }
    info.kod = toInt(r["kod"]);
    info.UserId = toStr(r["userid"]);
    info.Nev = toStr(r["nev"]);
    info.Adoazonosito = toStr(r["adoazonosito"]);
    info.Superuser = toInt(r["superuser"]);
    info.Szuletes_ideje = toDate(r["szuletes_ideje"]);
    info.megjegyzes = toStr(r["megjegyzes"]);
}

// Goes to the database because the in-memory projekt_statusz holds the name but not the two flags.
// The record is reset before the row is tested, so an unknown code gives a default record and
// nothing left over from an earlier call.
void dminfo::GetProjektStatuszInfo(platform::db::Connection& conn, int kod, TProjektStatuszInfo& info)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT kod, lang_0000040e, hasznalatban, projekt_zarva FROM projekt_statusz WHERE kod = $1::int"),
        {kod});
    info = TProjektStatuszInfo{};
    if (r.rowCount() == 0) return;
    info.kod = intAt(r, 0, "kod");
    info.nev = strAt(r, 0, "lang_0000040e");
    info.hasznalatban = intAt(r, 0, "hasznalatban");
    info.projekt_zarva = intAt(r, 0, "projekt_zarva");
}

// Tries three places in turn: the records kept by code for an empty nyelv, those kept by name
// column and code, and at last the table row, from which the record is built and kept. An unknown
// code leaves info untouched and is not remembered.
void InfoLookupService::GetAFAInfo(int kod, const QString& nyelv, TAFAInfo& info)
{
    TDM::InfoLookups& l = dmtopic::madeOnFirstUse(m_dm.m_lookups);
    const bool alap = nyelv.isEmpty();
    // A record kept by code alone was built from the open table: reading
    // the table empties them, closing it too. So one found is of the open
    // table, without looking the table up by name first.
    if (alap) {
        const auto kept = l.afaInfoAlap.constFind(kod);
        if (kept != l.afaInfoAlap.constEnd()) {
            info = *kept;
            return;
        }
    }
    const auto table = l.tables.find(QStringLiteral("afa_kulcs"));
    const bool open = table != l.tables.end() && table->second.open;
    const QString nameColumn = langColumn(nyelv);
    // The space keeps column and code apart: without it a column ending in 1 with code 23 and one
    // ending in 12 with code 3 could give the same key.
    const QString key = nameColumn + u' ' + QString::number(kod);
    if (open) {
        const auto kept = l.afaInfo.constFind(key);
        if (kept != l.afaInfo.constEnd()) {
            info = *kept;
            return;
        }
    }
    // May open the table, which empties both maps, so the new record has to be stored after this
    // call.
    const LookupRow r = lookupRow(m_dm.ZConnection, l, "afa_kulcs", kod);
    if (!r.found()) return;
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r[nameColumn.toLatin1().constData()]);
    info.afakulcs = toDec(r["afakulcs"]);
    info.forditott_adozas = toInt(r["forditott_adozas"]);
    const Decimal hundred(100);
    const Decimal& rate = info.afakulcs;
    // The net part of a gross amount in percent. With a rate of 25 it is (1 - 25 / 125) * 100 =
    // 80, and a rate of 0 gives 100. A rate of -100 would make the divisor zero, so that case
    // gives 0.
    info.netto_arany = (rate + hundred).isZero() ? Decimal() : (Decimal(1) - rate / (rate + hundred)) * hundred;
    // A zero rate is left out of the caption: the name "X" gives "X részösszeg", while at a rate
    // of 27 it gives "X (27%) részösszeg".
    if (rate.isZero())
        info.reszosszeg_felirat = info.nev + QStringLiteral(" részösszeg");
    else
        info.reszosszeg_felirat = info.nev + QStringLiteral(" (") + rate.toString() + QStringLiteral("%)")
                                  + QStringLiteral(" részösszeg");
    // Stored under the full key for any language, and also by code alone when nyelv was empty,
    // which lets the next such call return before it builds a key.
    l.afaInfo.insert(key, info);
    if (alap) l.afaInfoAlap.insert(kod, info);
}

void InfoLookupService::GetMennyisegiEgysegInfo(int kod, const QString& nyelv, TMennyisegiEgysegInfo& info)
{
    const QString nameColumn = langColumn(nyelv);
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "mennyisegi_egyseg", kod);
    if (!r.found()) return;
    info.Kod = toInt(r["kod"]);
    // The temporary byte array lives until the end of this statement, which is enough: the column
    // search copies the name if it has to keep it.
    info.nev = toStr(r[nameColumn.toLatin1().constData()]);
}

// Takes two texts in the asked language, the name and the clause, from two families of columns
// that differ in their prefix. An unknown code sets kod to 0 and leaves the rest alone.
void InfoLookupService::GetFizmodInfo(int kod, const QString& nyelv, TFizmodInfo& info)
{
    const QString nameColumn = langColumn(nyelv);
    const QString clauseColumn = langColumn(nyelv, "zaradek_lang_");
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "fizetesmod", kod);
    if (!r.found()) {
        info.kod = 0;
        return;
    }
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r[nameColumn.toLatin1().constData()]);
    info.halasztott_fizetesu = toInt(r["halasztott_fizetesu"]);
    info.hatarido = toInt(r["hatarido"]);
    info.postakoltseg = toInt(r["postakoltseg"]);
    info.zaradek = toStr(r[clauseColumn.toLatin1().constData()]);
    info.keszpenzes = toInt(r["keszpenzes"]);
    info.bankkartya = toInt(r["bankkartya"]);
}

// Only the name follows nyelv; the other fields are the same in every language. An unknown code is
// told by kod 0, the limits and flags then still being the caller's.
void InfoLookupService::GetSzallitasmodInfo(int kod, const QString& nyelv, TSzallitasmodInfo& info)
{
    const QString nameColumn = langColumn(nyelv);
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "szallitasmod", kod);
    if (!r.found()) {
        info.kod = 0;
        return;
    }
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r[nameColumn.toLatin1().constData()]);
    info.kapcsolt_tetel = toInt(r["kapcsolt_tetel"]);
    info.fizetesmod = toInt(r["fizetesmod"]);
    info.suly_tol = toDec(r["suly_tol"]);
    info.suly_ig = toDec(r["suly_ig"]);
    info.vegosszeg_tol = toDec(r["vegosszeg_tol"]);
    info.vegosszeg_ig = toDec(r["vegosszeg_ig"]);
    info.iranyitoszam_korlatozas = toStr(r["iranyitoszam_korlatozas"]);
    info.atadasi_pont_valaszto = toInt(r["atadasi_pont_valaszto"]);
    info.atadasi_pont_lista = toStr(r["atadasi_pont_lista"]);
    info.hasznalatban = toInt(r["hasznalatban"]);
    info.alapertelmezett = toInt(r["alapertelmezett"]);
}

// Served from the in-memory table, while dminfo::GetEgysegarKod, which goes from name to code,
// asks the database on each call.
void InfoLookupService::GetEgysegarInfo(int kod, TEgysegarInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "egysegarak", kod);
    if (!r.found()) return;
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r["lang_0000040e"]);
    info.automatikus_ertek = toStr(r["automatikus_ertek"]);
    info.alapertelmezett = toInt(r["alapertelmezett"]);
    info.deviza_nev = toStr(r["deviza_nev"]);
    info.csak_olvashato = toInt(r["csak_olvashato"]);
}

// The one look-up here keyed by a name and not by a number. The text must match the stored one
// exactly, letter case and spaces included; otherwise info stays as it was.
void InfoLookupService::GetDevizaInfo(const QString& nev, TDevizaInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "deviza", nev);
    if (!r.found()) return;
    info.nev = toStr(r["nev"]);
    info.megjegyzes = toStr(r["megjegyzes"]);
    info.bizonylat_vegosszeg_kerekites = toInt(r["bizonylat_vegosszeg_kerekites"]);
}

void InfoLookupService::GetUzletkotoInfo(int kod, TUzletkotoInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "uzletkoto", kod);
    if (!r.found()) return;
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r["nev"]);
    info.iranyitoszam = toStr(r["iranyitoszam"]);
    info.Telepules = toStr(r["telepules"]);
    info.Cim = toStr(r["cim"]);
    info.Telefon = toStr(r["telefon"]);
    info.Megjegyzes = toStr(r["megjegyzes"]);
}

void InfoLookupService::GetPartnerCsoportInfo(int kod, TPartnerCsoportInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "partner_csoport", kod);
    if (!r.found()) return;
    info.nev = toStr(r["lang_0000040e"]);
}

void InfoLookupService::GetIso_StatuszInfo(int kod, TIso_StatuszInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "iso_statusz", kod);
    if (!r.found()) return;
    info.nev = toStr(r["lang_0000040e"]);
    info.Engedely = toInt(r["engedely"]);
}

void InfoLookupService::GetPenzeszkozInfo(int kod, TPenzeszkozInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "penzeszkoz_nevek", kod);
    if (!r.found()) return;
    info.kod = toInt(r["kod"]);
    info.nev = toStr(r["lang_0000040e"]);
    info.Megjegyzes = toStr(r["megjegyzes"]);
    info.Tipus = toInt(r["tipus"]);
    info.Azonosito = toStr(r["azonosito"]);
    info.Alapertelmezett = toInt(r["alapertelmezett"]);
    info.Kapcsolt_telephely = toInt(r["kapcsolt_telephely"]);
    info.bank_neve = toStr(r["bank_neve"]);
    info.bank_szamlaszam = toStr(r["bank_szamlaszam"]);
    info.bank_szamlaszam_iban = toStr(r["bank_szamlaszam_iban"]);
    info.bank_swift = toStr(r["bank_swift"]);
    info.deviza_nev = toStr(r["deviza_nev"]);
    info.penztarbiz_kezeles_azonnaliszamla_eseten = toInt(r["penztarbiz_kezeles_azonnaliszamla_eseten"]);
}

// The discount is read as a decimal, netto_limit as a whole number. An unknown code changes
// nothing in info.
void InfoLookupService::GetKedvezmenyInfo(int kod, TKedvezmenyInfo& info)
{
    const LookupRow r = lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "kedvezmeny", kod);
    if (!r.found()) return;
    info.kod = toInt(r["kod"]);
    info.Kedvezmeny = toDec(r["kedvezmeny"]);
    info.nev = toStr(r["lang_0000040e"]);
    info.kotott_fizetesmod = toInt(r["kotott_fizetesmod"]);
    info.fizetesmod = toInt(r["fizetesmod"]);
    info.netto_limit = toInt(r["netto_limit"]);
}

// Always asks the database, as this table is not among the in-memory ones. Fields are read by
// position, so the order in the SELECT must stay kod, nev, linuxname. An unknown code clears all
// three fields.
void dminfo::GetEmailListaInfo(platform::db::Connection& conn, int kod, TEmailListaInfo& info)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT kod, nev, linuxname FROM partner_email_lista WHERE kod = $1::int"), {kod});
    if (r.rowCount() == 0) {
        info.Kod = 0;
        info.nev.clear();
        info.LinuxName.clear();
        return;
    }
    info.Kod = intAt(r, 0, 0);
    info.nev = strAt(r, 0, 1);
    info.LinuxName = strAt(r, 0, 2);
}

// Looks among the kept users first and asks the database when there is no match. The result starts
// from a fresh record, so an unknown user comes back with an empty UserId, which is what callers
// can test.
void InfoLookupService::GetUserInfo(const QString& userId, TUserInfo& info)
{
    info = TUserInfo{};
    auto& users = dmtopic::madeOnFirstUse(m_dm.m_lookups).users;
    for (const TUserInfo& u : users)
        if (u.UserId == userId) info = u; // the last match wins
    // An empty UserId means not found. An unknown id is thus asked from the database on each call,
    // and a user added meanwhile is seen at once.
    if (!info.UserId.isEmpty()) return;

    const Result r = m_dm.ZConnection.execPrepared(
        QStringLiteral("SELECT userid, superuser, nev, kod, hasznalatban FROM munkatars WHERE userid = $1"), {userId});
    if (r.rowCount() > 0) {
        info.UserId = strAt(r, 0, "userid");
        info.superuser = intAt(r, 0, "superuser");
        info.Nev = strAt(r, 0, "nev");
        info.kod = intAt(r, 0, "kod");
        info.hasznalatban = intAt(r, 0, "hasznalatban");
    }
    // Kept for the run; beyond its size the user asked for first goes.
    users.push_back(info);
    while (int(users.size()) > kUserCacheSize) users.pop_front();
}

// Takes the unit flagged as default; if several are flagged, the one with the lowest kod wins, and
// if none is, info is left unchanged. The name comes from the fixed column, not from a chosen
// language.
void InfoLookupService::GetDefaultMennyisegiEgyseg(TMennyisegiEgysegInfo& info)
{
    // The row found for key 0 is thrown away; the call is there to have the table read, without
    // which the rows below would be empty.
    lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "mennyisegi_egyseg", 0); // opens the table
    const Result& rows = dmtopic::madeOnFirstUse(m_dm.m_lookups).tables[QStringLiteral("mennyisegi_egyseg")].rows;
    for (int i = 0; i < rows.rowCount(); ++i) { // ordered by kod
        if (toInt(field(rows, i, "alapertelmezett")) != 1) continue;
        info.Kod = toInt(field(rows, i, "kod"));
        info.nev = toStr(field(rows, i, "lang_0000040e"));
        return;
    }
}

// Remembers misses as well: a code without a row is kept as an empty name, so asking again costs
// no search of the table. The kept names are consulted only while the table is open.
QString InfoLookupService::GetFajtaNev(int kod)
{
    TDM::InfoLookups& l = dmtopic::madeOnFirstUse(m_dm.m_lookups);
    const auto table = l.tables.find(QStringLiteral("tetel_fajtak"));
    if (table != l.tables.end() && table->second.open) {
        const auto kept = l.fajtaNev.constFind(kod);
        if (kept != l.fajtaNev.constEnd()) return *kept;
    }
    const LookupRow r = lookupRow(m_dm.ZConnection, l, "tetel_fajtak", kod);
    const QString nev = r.found() ? toStr(r["lang_0000040e"]) : QString();
    // Comes after lookupRow on purpose, since opening the table there empties this map.
    l.fajtaNev.insert(kod, nev);
    return nev;
}

// The reverse of GetFajtaNev: a plain walk through the rows with an exact comparison. If two
// categories share a name, the lower kod is returned; 0 means no such name.
int InfoLookupService::GetFajtakod(const QString& nev)
{
    lookupRow(m_dm.ZConnection, dmtopic::madeOnFirstUse(m_dm.m_lookups), "tetel_fajtak", 0); // opens the table
    // Taken after the call that opens the table, and by reference, so the rows are not copied.
    const Result& rows = dmtopic::madeOnFirstUse(m_dm.m_lookups).tables[QStringLiteral("tetel_fajtak")].rows;
    for (int i = 0; i < rows.rowCount(); ++i)
        if (toStr(field(rows, i, "lang_0000040e")) == nev) return toInt(field(rows, i, "kod"));
    return 0;
}

namespace {

// Leaves nev untouched when the code has no row, so a caller can put its own fallback text there
// beforehand. The table must be one whose column list includes lang_0000040e.
void nameFromLookup(TDM& dm, TDM::InfoLookups& l, const char* table, int kod, QString& nev)
{
    const LookupRow r = lookupRow(dm.ZConnection, l, table, kod);
    if (r.found()) nev = toStr(r["lang_0000040e"]);
}

} // namespace

void InfoLookupService::GetEsemenyNev(int kod, QString& nev)
{
    nameFromLookup(m_dm, dmtopic::madeOnFirstUse(m_dm.m_lookups), "esemeny", kod, nev);
}

void InfoLookupService::GetProjekt_utemezesNev(int kod, QString& nev)
{
    nameFromLookup(m_dm, dmtopic::madeOnFirstUse(m_dm.m_lookups), "projekt_utemezes", kod, nev);
}

void InfoLookupService::GetProjekt_besorolasNev(int kod, QString& nev)
{
    nameFromLookup(m_dm, dmtopic::madeOnFirstUse(m_dm.m_lookups), "projekt_besorolas", kod, nev);
}

void InfoLookupService::GetProjekt_statuszNev(int kod, QString& nev)
{
    nameFromLookup(m_dm, dmtopic::madeOnFirstUse(m_dm.m_lookups), "projekt_statusz", kod, nev);
}

// Reads the name of a code from a table chosen at run time. A table name cannot be a bound
// parameter, so it has to be one of kNamedTables; any other name throws std::invalid_argument. A
// missing row gives an empty string.
QString dminfo::GetNevViaKod(platform::db::Connection& conn, const QString& tabla, int kod)
{
    const QString t = tabla.trimmed().toLower();
    const char* table = nullptr;
    // What goes into the SQL is the literal from the list and not the caller's text, which serves
    // for comparison alone.
    for (const char* n : kNamedTables)
        if (t == QLatin1String(n)) table = n;
    if (!table) throw std::invalid_argument("GetNevViaKod: not a code table: " + tabla.toStdString());

    const Result r = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE kod = $1::int").arg(QLatin1String(table)),
                                      {kod});
    if (r.rowCount() == 0) return {};
    // Some tables keep the name in lang_0000040e and others in nev, so the first is tried, then
    // the second. This is why the query selects * and the columns are searched in the result.
    int nameCol = r.columnIndex(QStringLiteral("lang_0000040e"));
    if (nameCol < 0) nameCol = r.columnIndex(QStringLiteral("nev"));
    QString name = nameCol < 0 ? QString() : strAt(r, 0, nameCol);
    const int inUse = r.columnIndex(QStringLiteral("hasznalatban"));
    // A code no longer in use is still named, but marked: "X" with hasznalatban 0 becomes "X
    // (megszünt)". Tables without that column never get the mark.
    if (inUse >= 0 && intAt(r, 0, inUse) != 1) name += QStringLiteral(" (megszünt)");
    return name;
}

namespace {

// Returns the first column of the first row, or 0 without a row. Callers therefore cannot tell a
// missing row from a stored 0, which suits codes where 0 stands for none.
int firstInt(platform::db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    const Result r = conn.execPrepared(sql, params);
    return r.rowCount() == 0 ? 0 : intAt(r, 0, 0);
}

} // namespace

// Names need not be unique here: the lowest code is taken, the same choice the formula look-ups
// make.
int dminfo::GetEgysegarKod(platform::db::Connection& conn, const QString& nev)
{
    return firstInt(conn, QStringLiteral("SELECT kod FROM egysegarak WHERE lang_0000040e = $1 ORDER BY kod LIMIT 1"),
                    {nev});
}

// The inner join gives no row, and so 0, both for an unknown partner and for a partner without a
// matching iso_statusz row.
int dminfo::GetISOEngedely(platform::db::Connection& conn, int partnerKod)
{
    return firstInt(conn,
                    QStringLiteral("SELECT i.engedely FROM partner p JOIN iso_statusz i ON i.kod = p.iso_engedely"
                                   " WHERE p.kod = $1::int"),
                    {partnerKod});
}

int dminfo::GetAlapertelmezettAfa(platform::db::Connection& conn)
{
    return firstInt(conn, QStringLiteral("SELECT kod FROM afa_kulcs WHERE alapertelmezett = 1 LIMIT 1"));
}

int dminfo::GetAlapertelmezettFizetesmod(platform::db::Connection& conn)
{
    return firstInt(conn, QStringLiteral("SELECT kod FROM fizetesmod WHERE alapertelmezett = 1 LIMIT 1"));
}

// Type and currency must both match; there is no falling back to the default of another currency,
// the answer is then 0.
int dminfo::GetAlapertelmezettPenzeszkoz(platform::db::Connection& conn, int tipus, const QString& devizaNev)
{
    return firstInt(conn,
                    QStringLiteral("SELECT kod FROM penzeszkoz_nevek WHERE alapertelmezett = 1 AND tipus = $1::int"
                                   " AND deviza_nev = $2 ORDER BY kod LIMIT 1"),
                    {tipus, devizaNev});
}

// count(*) returns a row even for an empty table, so a 0 here really means no users.
int dminfo::GetMunkatarsCount(platform::db::Connection& conn)
{
    return firstInt(conn, QStringLiteral("SELECT count(*) FROM munkatars"));
}

// Returns 1 when the password was stored and 0 when no such user exists; a failing statement is
// not caught here. The password itself is not written, only the result of hashPassword.
int dminfo::SetUserPassword(platform::db::Connection& conn, const QString& userId, const QString& jelszo)
{
    const Result r = conn.exec(QStringLiteral("SELECT kod, userid FROM munkatars WHERE userid = $1"), {userId});
    int kod = -1;
    // The id is compared once more in the program, so the match is exact to the letter whatever
    // comparison the database applies. A kod still at -1 means no match.
    for (int i = 0; i < r.rowCount(); ++i)
        if (strAt(r, i, 1) == userId) kod = intAt(r, i, 0);
    if (kod < 0) return 0;
    // Updates by the kod just found and not by the name. The columns read into memory from
    // munkatars do not include pass, so those copies need no refresh for this change.
    conn.exec(QStringLiteral("UPDATE munkatars SET pass = $1 WHERE kod = $2::int"),
                     {platform::hashPassword(jelszo), kod});
    return 1;
}

// ---- The data module's look-ups are InfoLookupService's ------------------------

InfoLookupService lookupsOf(TDM& dm)
{
    // The service is a short-lived handle made for each call. What it remembers is in m_lookups of
    // the data module, so nothing is lost when the handle goes.
    return InfoLookupService(dm);
}

// This and the following TDM methods pass their arguments on unchanged; what happens to info or
// nev for an unknown code is decided in the InfoLookupService method of the same name.
void TDM::GetMozgasnemInfo(int kod, TMozgasnemInfo& info)
{
    lookupsOf(*this).GetMozgasnemInfo(kod, info);
}

void TDM::GetRaktarInfo(int kod, TRaktarInfo& info)
{
    lookupsOf(*this).GetRaktarInfo(kod, info);
}

void TDM::GetMunkatarsInfo(int kod, TMunkatarsInfo& info)
{
    lookupsOf(*this).GetMunkatarsInfo(kod, info);
}

void TDM::GetAFAInfo(int kod, const QString& nyelv, TAFAInfo& info)
{
    lookupsOf(*this).GetAFAInfo(kod, nyelv, info);
}

void TDM::GetMennyisegiEgysegInfo(int kod, const QString& nyelv, TMennyisegiEgysegInfo& info)
{
    lookupsOf(*this).GetMennyisegiEgysegInfo(kod, nyelv, info);
}

void TDM::GetFizmodInfo(int kod, const QString& nyelv, TFizmodInfo& info)
{
    lookupsOf(*this).GetFizmodInfo(kod, nyelv, info);
}

void TDM::GetSzallitasmodInfo(int kod, const QString& nyelv, TSzallitasmodInfo& info)
{
    lookupsOf(*this).GetSzallitasmodInfo(kod, nyelv, info);
}

void TDM::GetEgysegarInfo(int kod, TEgysegarInfo& info)
{
    lookupsOf(*this).GetEgysegarInfo(kod, info);
}

void TDM::GetDevizaInfo(const QString& nev, TDevizaInfo& info)
{
    lookupsOf(*this).GetDevizaInfo(nev, info);
}

void TDM::GetUzletkotoInfo(int kod, TUzletkotoInfo& info)
{
    lookupsOf(*this).GetUzletkotoInfo(kod, info);
}

void TDM::GetPartnerCsoportInfo(int kod, TPartnerCsoportInfo& info)
{
    lookupsOf(*this).GetPartnerCsoportInfo(kod, info);
}

void TDM::GetIso_StatuszInfo(int kod, TIso_StatuszInfo& info)
{
    lookupsOf(*this).GetIso_StatuszInfo(kod, info);
}

void TDM::GetPenzeszkozInfo(int kod, TPenzeszkozInfo& info)
{
    lookupsOf(*this).GetPenzeszkozInfo(kod, info);
}

void TDM::GetKedvezmenyInfo(int kod, TKedvezmenyInfo& info)
{
    lookupsOf(*this).GetKedvezmenyInfo(kod, info);
}

void TDM::GetUserInfo(const QString& userId, TUserInfo& info)
{
    lookupsOf(*this).GetUserInfo(userId, info);
}

void TDM::GetDefaultMennyisegiEgyseg(TMennyisegiEgysegInfo& info)
{
    lookupsOf(*this).GetDefaultMennyisegiEgyseg(info);
}

QString TDM::GetFajtaNev(int kod)
{
    return lookupsOf(*this).GetFajtaNev(kod);
}

int TDM::GetFajtakod(const QString& nev)
{
    return lookupsOf(*this).GetFajtakod(nev);
}

void TDM::GetEsemenyNev(int kod, QString& nev)
{
    lookupsOf(*this).GetEsemenyNev(kod, nev);
}

void TDM::GetProjekt_utemezesNev(int kod, QString& nev)
{
    lookupsOf(*this).GetProjekt_utemezesNev(kod, nev);
}

void TDM::GetProjekt_besorolasNev(int kod, QString& nev)
{
    lookupsOf(*this).GetProjekt_besorolasNev(kod, nev);
}

void TDM::GetProjekt_statuszNev(int kod, QString& nev)
{
    lookupsOf(*this).GetProjekt_statuszNev(kod, nev);
}
