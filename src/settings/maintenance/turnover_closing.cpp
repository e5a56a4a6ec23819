/*
 * Builds the turnover closing's two lists, one of documents and one of items, from SQL statement
 * through dataset to printable report. The free functions turn the chosen options into a period,
 * document kinds, statements with bound parameters, and the filter line printed on the report.
 * TurnoverClosing owns the two queries and fills in their calculated names and its cash and card
 * parts row by row. For documents the order is openDocuments, then documentTotals, whose result
 * documentsReport needs; for items it is openItems, then itemsReport. Each report is built on its
 * first request and reused, so whatever depends on the options is set again on later calls.
 */
#include "settings/maintenance/turnover_closing.h"

#include <array>

#include <QtGui/QColor>

#include "analyses/kod_nevek.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/document_kinds.h"
#include "data/filter_period.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace settings {

using platform::Decimal;
using platform::db::FieldType;

namespace {

// Joined with a query's object name and ".sql" when a list is opened, so the tail of that string
// has to match the names set in the constructor.
const QString kSqlPrefix = QStringLiteral("Forgalom_zarasForm_");

QVariantList asList(const QList<int>& v)
{
    // Turns the codes into variants so that a whole list travels as one parameter of ANY(...),
    // whatever its length; the SQL text needs no placeholder per code.
    QVariantList out;
    for (int i : v) out << i;
    return out;
}

// The VAT-exemption conditions, by choice; from this fixed list only.
QString vatCondition(int choice)
{
    // The number is a position in TurnoverVatChoices: 1 gives the "_eu = 1" condition. Each
    // fragment begins with "and", so it may only follow an existing condition. Choice 0, like a
    // number outside the list, gives an empty string and so no filter.
    switch (choice) {
    case 1: return QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom_eu = 1");
    case 2: return QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom_eu = 0");
    case 3: return QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom = 1");
    case 4: return QStringLiteral("     and raktar_mozgas_fej.afa_mentes_forgalom = 0");
    default: return QString();
    }
}

// The ticked movement kinds with the kinds linked to them.
QList<int> movementKindsWithLinks(TDM& dm, const QList<int>& kinds)
{
    // Links are followed one step only: with 3 and 5 ticked, 3 linked to 7 and 5 linked to 3, the
    // result is 3, 5, 7. If 7 had a link of its own, it would not be fetched.
    QList<int> out = kinds;
    if (kinds.isEmpty()) return out;
    // The outer QVariant wraps the list into a single value; it is the one parameter behind $1.
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT kapcsolt_mozgas FROM mozgasnem WHERE kod = ANY($1) AND kapcsolt_mozgas <> 0"),
        {QVariant(asList(kinds))});
    for (int i = 0; i < r.rowCount(); ++i) {
        const int k = int(r.asInteger(i, 0));
        // Two kinds may link to the same one, or to one already ticked; the check keeps each
        // linked kind from being added twice.
        if (!out.contains(k)) out << k;
    }
    return out;
}

QString ownerTaxNumber(TDM& dm)
{
    // The owner with the lowest code counts. With no owner row the result is an empty string,
    // which the caller passes on to the switches as it is.
    const platform::db::Result r
        = mainConnectionOf(dm).exec(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    return r.rowCount() ? r.asString(0, 0).trimmed() : QString();
}

// The payment methods the owner's closing lists instead of its warehouses.
const QList<int> kOwnerPaymentMethods{101, 104};

} // namespace

// Both ends belong to the period, since the statements compare with >= and <=. A whole month or
// year therefore ends on its last day, not on the first day of the next.
DatePeriod TurnoverPeriodOf(const TurnoverOptions& o)
{
    switch (o.period) {
    case TurnoverPeriod::Havi: {
        const QDate first(o.honapEv, o.honap, 1);
        // The first day is already counted, hence the minus one: for February 2024 it adds 28 days
        // to the 1st and arrives at the 29th.
        return {first, first.addDays(first.daysInMonth() - 1)};
    }
    case TurnoverPeriod::Eves: return {QDate(o.ev, 1, 1), QDate(o.ev, 12, 31)};
    case TurnoverPeriod::Szabadon: return {o.tol, o.ig};
    // The daily choice leaves the switch and shares the final return, which gives one day as both
    // start and end.
    case TurnoverPeriod::Napi: break;
    }
    return {o.nap, o.nap};
}

const QStringList& TurnoverKindCaptions()
{
    // The position of a caption is the item number that TurnoverKindsOfItem maps and
    // TurnoverFilterLine prints, so a caption moved or inserted here needs the same change in that
    // switch.
    static const QStringList captions{QStringLiteral("Egyéb raktárbizonylathoz kapcsolódó árbevétel"),
                                      QStringLiteral("Bizományba adás"),
                                      QStringLiteral("Nyugta kísérők"),
                                      QStringLiteral("Szállító levelek"),
                                      QStringLiteral("Számlák"),
                                      QStringLiteral("Proforma számla"),
                                      QStringLiteral("Előlegszámla"),
                                      QStringLiteral("Export számla")};
    return captions;
}

QList<int> TurnoverKindsOfItem(int item)
{
    using namespace kinds::Fajta;
    // Item 0 stands for two document kinds, the others for one. An unknown number yields an empty
    // list and so adds nothing to the selection.
    switch (item) {
    case 0: return {RaktariBevet, RaktariKiadas};
    case 1: return {BizomanybaAdas};
    case 2: return {Nyugta};
    case 3: return {Szallito};
    case 4: return {Szamla};
    case 5: return {ProformaSzamla};
    case 6: return {ElolegSzamla};
    case 7: return {ExportSzamla};
    default: return {};
    }
}

QList<int> TurnoverKinds(const QList<int>& items, bool itemsList)
{
    // Sorting a copy makes the result independent of the order of ticking: items 4 and 2 give
    // Nyugta, then Szamla, just as 2 and 4 do.
    QList<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    QList<int> out;
    for (int i : sorted) out << TurnoverKindsOfItem(i);
    // Nothing ticked: the list's own kinds, whatever an earlier listing had.
    if (out.isEmpty()) {
        // An empty list bound to ANY would match no document, so a default is put in: Szamla alone
        // for documents, Szamla and Nyugta for items.
        out << kinds::Fajta::Szamla;
        if (itemsList) out << kinds::Fajta::Nyugta;
    }
    return out;
}

const QStringList& TurnoverVatChoices()
{
    // The position is the value of afaMentes: entry 0 sets no condition, and 1 to 4 pair with the
    // cases of vatCondition. The two have to keep the same order.
    static const QStringList choices{
        QStringLiteral("Minden bizonylat"),
        QStringLiteral("Csak a \"Rend. ország elv\" alapján áfamentesen kiállított bizonylatok"),
        QStringLiteral("Csak a NEM \"Rend. ország elv\" alapján kiállított bizonylatok"),
        QStringLiteral("Csak a \"Külföldön teljesített termékértékesítés, szolgáltatás esete\" alapján áfamentesen "
                       "kiállított bizonylatok"),
        QStringLiteral("Csak a NEM \"Külföldön teljesített termékértékesítés, szolgáltatás esete\" alapján "
                       "áfamentesen kiállított bizonylatok")};
    return choices;
}

QString TurnoverNoWarehouseMessage() { return QStringLiteral("A listához meg kell adni egy raktárat!"); }

TurnoverWarehouseList TurnoverWarehouses(TDM& dm)
{
    const analyses::SajatRaktar sajat = analyses::sajatRaktar(mainConnectionOf(dm));
    // A missing link is read as 0, so that the comparison below works on plain numbers. Code 0 and
    // warehouses not in use are left out.
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT kod, lang_0000040e, coalesce(kapcsolt_raktar, 0) AS kapcsolt_raktar FROM raktar_nevek "
                       "WHERE (kod <> 0) AND (hasznalatban = 1) ORDER BY raktar_tipus, lang_0000040e"));
    TurnoverWarehouseList out;
    // Only passed on to the caller; the rows are not narrowed by it.
    out.locked = sajat.kotott != 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        analyses::JeloltSor row;
        row.kod = int(r.asInteger(i, QStringLiteral("kod")));
        row.nev = r.asString(i, QStringLiteral("lang_0000040e"));
        row.kapcsolt = int(r.asInteger(i, QStringLiteral("kapcsolt_raktar")));
        // Ticks the own warehouse and those linked to it: with own code 5, warehouse 5 and each
        // one whose link is 5. With own code 0 the second half still applies, so the warehouses
        // without a link, stored or read as 0, start ticked.
        row.jelolt = (sajat.kod != 0 && row.kod == sajat.kod) || row.kapcsolt == sajat.kod;
        out.rows << row;
    }
    return out;
}

QList<analyses::JeloltSor> TurnoverMovementKinds(TDM& dm) { return analyses::aktivMozgasnemek(mainConnectionOf(dm), false); }

QStringList TurnoverNameLineCaptions(TDM& dm) { return analyses::analizisBeallitasok(mainConnectionOf(dm)).tetelNevsorok; }

// Collects the text line by line and binds by name. An optional condition adds its text and its
// parameter in the same branch, so that no placeholder stays without a value and no value without
// a placeholder.
TurnoverStatement TurnoverDocumentsStatement(TDM& dm, const TurnoverOptions& o)
{
    const DatePeriod p = TurnoverPeriodOf(o);
    // A column name cannot be a bound parameter, so it is put into the text; it can only be one of
    // these two literals.
    const QString datum = o.teljesitesDatum ? QStringLiteral("telj_datum") : QStringLiteral("kelte");
    TurnoverStatement s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.kod, raktar_mozgas_fej.bizonylat_fajta,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.mozgasnem_nev,"));
    // Takes the cancellation mark off, so that "X [SZTORNO]" and "X" fall under the same name.
    // calcDocument builds the kind's group name from this column, which puts a cancellation into
    // the same subtotal as the documents it belongs with.
    s.add(QStringLiteral("       REPLACE(bizonylatszoveg_fej.mozgasnem_nev, ' [SZTORNO]', '') as alap_mozgasnem_nev,"));
    s.add(QStringLiteral("       fizetesmod.lang_0000040e as fizetesmod, fizetesmod.halasztott_fizetesu, fizetesmod.bankkartya,"));
    s.add(QStringLiteral("       raktar_mozgas_fej.datum, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.deviza_nev,"));
    s.add(QStringLiteral("       partner.nev as partner_nev, bizonylatszoveg_fej.partner_adoszam,"));
    // The grouping includes the header's code, so a row stands for one document and max() just
    // picks its value. A sum here would count an amount again if a join returned the header more
    // than once.
    s.add(QStringLiteral("       max(raktar_mozgas_fej.bizonylatszam) as bizonylatszam, max(raktar_mozgas_fej.kelte) as kelte,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.telj_datum) as telj_datum, max(raktar_mozgas_fej.fiz_hatarido) as fiz_hatarido,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.partner_kod) as partner_kod,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.afa_arbevetel_vegosszeg_huf) as afa_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.netto_arbevetel_vegosszeg) as netto_arbevetel_vegosszeg,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) as brutto_arbevetel_vegosszeg,"));
    s.add(QStringLiteral("       max(raktar_mozgas_fej.forras_raktar_kod) as forras_raktar_kod"));
    s.add(QStringLiteral("  FROM raktar_mozgas_fej, fizetesmod, partner, bizonylatszoveg_fej"));
    s.add(QStringLiteral("     WHERE"));
    s.add(QStringLiteral("     fizetesmod.kod = raktar_mozgas_fej.fizetesmod_kod"));
    s.add(QStringLiteral("     and partner.kod = raktar_mozgas_fej.partner_kod and bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("     and raktar_mozgas_fej.%1 >= :datum1").arg(datum));
    s.add(QStringLiteral("     and raktar_mozgas_fej.%1 <= :datum2").arg(datum));
    s.add(QStringLiteral("      and (raktar_mozgas_fej.bizonylat_fajta = ANY(:fajtak))"));
    // May add an empty line; otherwise the fragment continues the WHERE with its own "and".
    s.add(vatCondition(o.afaMentes));
    // For an owner with this switch the payment methods replace the warehouse condition
    // altogether, and the chosen warehouses do not reach the statement.
    if (owners::ownerSwitches(ownerTaxNumber(dm)).turnoverClosingByPaymentMethods) {
        s.add(QStringLiteral(" and raktar_mozgas_fej.fizetesmod_kod = ANY(:fizetesmodok)"));
        s.bind(QStringLiteral("fizetesmodok"), asList(kOwnerPaymentMethods));
    } else {
        s.add(QStringLiteral("             and (raktar_mozgas_fej.forras_raktar_kod = ANY(:raktarak))"));
        s.bind(QStringLiteral("raktarak"), asList(o.raktarak));
    }
    // No ticked movement kind means no condition, hence documents of every movement kind; an empty
    // list in ANY would have matched nothing.
    if (!o.mozgasnemek.isEmpty()) {
        s.add(QStringLiteral("             and (raktar_mozgas_fej.mozgasnem_kod = ANY(:mozgasnemek))"));
        s.bind(QStringLiteral("mozgasnemek"), asList(movementKindsWithLinks(dm, o.mozgasnemek)));
    }
    s.add(QStringLiteral("  GROUP BY raktar_mozgas_fej.kod, raktar_mozgas_fej.forras_raktar_kod, raktar_mozgas_fej.bizonylat_fajta,"
                         " bizonylatszoveg_fej.mozgasnem_nev, fizetesmod.lang_0000040e, fizetesmod.halasztott_fizetesu,"
                         " fizetesmod.bankkartya, raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.datum,"
                         " raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.raktar_mozgas_bizonylat, partner.nev,"
                         " bizonylatszoveg_fej.partner_adoszam"));
    // The order has to follow the report's groups (warehouse, then kind with movement kind and
    // payment method, then currency), because a group breaks whenever its value changes. The 4 is
    // the position of alap_mozgasnem_nev in the select list, so a column inserted before it would
    // shift the sort. The partner goes inside the currency and before the date, which makes each
    // partner's documents there adjacent.
    s.add(QStringLiteral("   ORDER BY raktar_mozgas_fej.forras_raktar_kod, raktar_mozgas_fej.bizonylat_fajta, 4,"
                         " fizetesmod.lang_0000040e, raktar_mozgas_fej.deviza_nev, %1raktar_mozgas_fej.datum,"
                         " raktar_mozgas_fej.bizonylatszam")
              .arg(o.partnerSorrend ? QStringLiteral("partner.nev, ") : QString()));
    s.bind(QStringLiteral("datum1"), p.tol);
    s.bind(QStringLiteral("datum2"), p.ig);
    // The false asks for the documents' default, Szamla alone, when no item is ticked.
    s.bind(QStringLiteral("fajtak"), asList(TurnoverKinds(o.fajtaTetelek, false)));
    return s;
}

// One row for each item within a warehouse and document kind, with quantities and revenue summed
// over the movement lines. Unlike the documents' statement, it takes the period from datum
// whatever teljesitesDatum says, and the warehouse from the line instead of the header.
TurnoverStatement TurnoverItemsStatement(TDM& dm, const TurnoverOptions& o)
{
    const DatePeriod p = TurnoverPeriodOf(o);
    TurnoverStatement s;
    s.add(QStringLiteral("SELECT raktar_mozgas.forras_raktar_kod, raktar_mozgas_fej.bizonylat_fajta, tetel.kod,"));
    s.add(QStringLiteral("       max(tetel.lang_0000040e) as lang_0000040e, max(tetel.sor2) as sor2, max(tetel.sor3) as sor3,"
                         " max(tetel.sor4) as sor4,"));
    s.add(QStringLiteral("       sum(raktar_mozgas.mennyiseg) as mennyiseg, sum(raktar_mozgas.netto_arbevetel_huf) as netto_arbevetel_huf,"
                         " sum(raktar_mozgas.brutto_arbevetel_huf) as brutto_arbevetel_huf,"));
    // Stock comes from a subquery, because joining tetel_raktar would multiply the summed movement
    // lines. It does not depend on the period or the document kind: an item with 12 in stock that
    // was both invoiced and sold on a receipt shows 12 in both rows.
    s.add(QStringLiteral("       (SELECT sum(tr.keszlet) FROM tetel_raktar tr WHERE tr.tetel_kod = tetel.kod"
                         " AND tr.raktar_kod = raktar_mozgas.forras_raktar_kod) as keszlet"));
    s.add(QStringLiteral("  FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("  JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("  JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod"));
    s.add(QStringLiteral(" WHERE raktar_mozgas_fej.datum >= :datum1"));
    s.add(QStringLiteral("   AND raktar_mozgas_fej.datum <= :datum2"));
    s.add(QStringLiteral("      and (raktar_mozgas_fej.bizonylat_fajta = ANY(:fajtak))"));
    // Leaves out the lines of documents whose net total is zero, so their quantities are missing
    // from the sums too.
    s.add(QStringLiteral("   AND raktar_mozgas_fej.netto_arbevetel_vegosszeg <> 0"));
    s.add(QStringLiteral("             and (raktar_mozgas.forras_raktar_kod = ANY(:raktarak))"));
    if (!o.mozgasnemek.isEmpty()) {
        s.add(QStringLiteral("             and (raktar_mozgas_fej.mozgasnem_kod = ANY(:mozgasnemek))"));
        s.bind(QStringLiteral("mozgasnemek"), asList(movementKindsWithLinks(dm, o.mozgasnemek)));
    }
    s.add(vatCondition(o.afaMentes));
    s.add(QStringLiteral("GROUP BY raktar_mozgas.forras_raktar_kod, raktar_mozgas_fej.bizonylat_fajta, tetel.kod, tetel.lang_0000040e"));
    // Warehouse and kind come first because the report groups by them in that order; the item's
    // name only arranges the rows inside.
    s.add(QStringLiteral("ORDER BY raktar_mozgas.forras_raktar_kod, raktar_mozgas_fej.bizonylat_fajta, tetel.lang_0000040e"));
    s.bind(QStringLiteral("datum1"), p.tol);
    s.bind(QStringLiteral("datum2"), p.ig);
    // The true adds Nyugta to the default when no item is ticked.
    s.bind(QStringLiteral("fajtak"), asList(TurnoverKinds(o.fajtaTetelek, true)));
    s.bind(QStringLiteral("raktarak"), asList(o.raktarak));
    return s;
}

// Builds the text from the same options as the statements, each part added to the line so far by
// AddFilterLabelText. The period comes from TurnoverPeriodOf, so the printed dates are those the
// query used.
QString TurnoverFilterLine(const TurnoverOptions& o)
{
    const DatePeriod p = TurnoverPeriodOf(o);
    QString line = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Dátum: ") + IniFunct::FilterPeriodText(p.tol, p.ig));
    if (!o.raktarNevek.isEmpty())
        line = IniFunct::AddFilterLabelText(line, QStringLiteral("Raktár: ") + o.raktarNevek.join(QStringLiteral(", ")));
    // The names appear only when the selection is narrower than the full set: 3 ticked out of 10
    // are listed, 10 out of 10 are not. Linked kinds that the statement adds are not named here.
    if (o.mozgasnemek.size() < o.mozgasnemekSzama)
        line = IniFunct::AddFilterLabelText(line, QStringLiteral("Mozgásnemek: ")
                                                      + o.mozgasnemNevek.join(QStringLiteral(", ")));
    // Sorted like in TurnoverKinds, so the captions follow the order of the list on screen and not
    // that of ticking.
    QList<int> items = o.fajtaTetelek;
    std::sort(items.begin(), items.end());
    for (int i : items)
        line = IniFunct::AddFilterLabelText(line, QStringLiteral("[") + TurnoverKindCaptions().value(i)
                                                      + QStringLiteral("]"));
    // Printed for choice 0 as well, so the line states that no exemption filter was set. value()
    // gives an empty string for a number outside the list.
    line = IniFunct::AddFilterLabelText(line, QStringLiteral("[") + TurnoverVatChoices().value(o.afaMentes)
                                                  + QStringLiteral("]"));
    return line;
}

// The fields the documents' calculation reads and writes, found by name once.
struct TurnoverClosing::DocumentFields {
    using Field = platform::db::Field;
    // Keeps plain pointers to fields that belong to the dataset, so they are usable only while the
    // dataset keeps those field objects. Finding them once spares some seventeen lookups by name
    // on each row.
    explicit DocumentFields(platform::db::Dataset& q)
    {
        const auto f = [&q](const char* name) { return &q.fieldByName(QString::fromLatin1(name)); };
        fajtaNev = f("Bizonylat_fajta_nev");
        raktarNev = f("raktar_nev");
        fajta = f("bizonylat_fajta");
        mozgasnem = f("alap_mozgasnem_nev");
        fizetesmod = f("fizetesmod");
        raktar = f("forras_raktar_kod");
        halasztott = f("halasztott_fizetesu");
        bankkartya = f("bankkartya");
        const char* vegosszegek[] = {"netto_arbevetel_vegosszeg_huf", "brutto_arbevetel_vegosszeg_huf",
                                     "afa_arbevetel_vegosszeg_huf"};
        const char* kartyaMezok[] = {"netto_arbevetel_vo_huf_bankk", "brutto_arbevetel_vo_huf_bankk",
                                     "afa_arbevetel_vo_huf_bankk"};
        const char* kpMezok[] = {"netto_arbevetel_vo_huf_kp", "brutto_arbevetel_vo_huf_kp", "afa_arbevetel_vo_huf_kp"};
        // One index serves the three arrays: 0 is net, 1 gross, 2 VAT. The name lists above must
        // keep that order, or calcDocument would copy an amount into the wrong part.
        for (size_t i = 0; i < 3; ++i) {
            vegosszeg[i] = f(vegosszegek[i]);
            kartya[i] = f(kartyaMezok[i]);
            kp[i] = f(kpMezok[i]);
        }
    }
    // Owned by the dataset, not by this struct. fajtaNev and raktarNev are written by
    // calcDocument, the other six only read.
    Field *fajtaNev, *raktarNev, *fajta, *mozgasnem, *fizetesmod, *raktar, *halasztott, *bankkartya;
    std::array<Field*, 3> vegosszeg{}, kartya{}, kp{};
};

TurnoverClosing::TurnoverClosing(TDM& dm)
    : m_dm(dm)
    , m_documents(std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm)))
    , m_items(std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm)))
{
    // The same name stands in the .sql string that openDocuments passes on.
    m_documents->setObjectName(QStringLiteral("SzamlakZReadOnlyQuery"));
    m_items->setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    TZReadOnlyQuery& d = *m_documents;
    // The calculated fields are declared here, before the first open, so that they exist when the
    // rows are calculated and when the reports refer to them by name.
    d.addCalculatedField(QStringLiteral("Bizonylat_fajta_nev"), FieldType::String);
    d.addCalculatedField(QStringLiteral("raktar_nev"), FieldType::String);
    for (const char* name : {"netto_arbevetel_vo_huf_bankk", "brutto_arbevetel_vo_huf_bankk", "afa_arbevetel_vo_huf_bankk",
                             "netto_arbevetel_vo_huf_kp", "brutto_arbevetel_vo_huf_kp", "afa_arbevetel_vo_huf_kp"})
        d.addCalculatedField(QString::fromLatin1(name), FieldType::Decimal);
    // The handler captures this, so the object must stay at its address as long as its queries
    // live.
    d.events().onCalcFields = [this](platform::db::Dataset& q) { calcDocument(q); };
    m_items->addCalculatedField(QStringLiteral("Bizonylat_fajta_nev"), FieldType::String);
    m_items->addCalculatedField(QStringLiteral("raktar_nev"), FieldType::String);
    m_items->events().onCalcFields = [this](platform::db::Dataset& q) { calcItem(q); };
}

// A warehouse's name, asked once per open list (a long list names the
// same few warehouses on every row).
const QString& TurnoverClosing::raktarNev(int kod)
{
    // Returns a reference into the cache, and a later call may insert into it. Use the name at
    // once, as the calculations do when they pass it to setAsString.
    auto it = m_raktarNevek.constFind(kod);
    if (it == m_raktarNevek.cend()) {
        TRaktarInfo raktar;
        lookupsOf(m_dm).GetRaktarInfo(kod, raktar);
        it = m_raktarNevek.insert(kod, raktar.nev);
    }
    return *it;
}

// A kind's name, made once.
const QString& TurnoverClosing::fajtaNev(int kind)
{
    // Not emptied when a list is opened, unlike the warehouse names, since these come from the
    // kind's number alone and not from the connection.
    auto it = m_fajtaNevek.constFind(kind);
    if (it == m_fajtaNevek.cend()) it = m_fajtaNevek.insert(kind, IniFunct::GetBizonylatFajtaNev(kind));
    return *it;
}

void TurnoverClosing::calcDocument(platform::db::Dataset& q)
{
    // Done at the first calculated row and not in the constructor, where no statement has been
    // opened yet and its columns are not there to be found.
    if (!m_documentFields) m_documentFields = std::make_unique<DocumentFields>(q);
    const DocumentFields& m = *m_documentFields;
    // Kind K, movement kind M and payment method P give "K - mn.:M (P)". The documents' report
    // groups by this text, so a change to its make-up also changes which documents share a
    // subtotal.
    m.fajtaNev->setAsString(fajtaNev(int(m.fajta->asInteger())) + QStringLiteral(" - mn.:") + m.mozgasnem->asString()
                            + QStringLiteral(" (") + m.fizetesmod->asString() + QStringLiteral(")"));
    m.raktarNev->setAsString(raktarNev(int(m.raktar->asInteger())));
    // Deferred payments count in neither part; the part a document is not
    // paid in is zero (one value shared by every row).
    static const QVariant zero = QVariant::fromValue(Decimal());
    // Card needs an immediate payment: a gross of 1270 with bankkartya 1 goes to the card part,
    // with 0 to cash, and with a deferred method to neither, whatever bankkartya says. Cash and
    // card together can thus be less than the total.
    const bool resze = m.halasztott->asInteger() == 0;
    const bool kartya = resze && m.bankkartya->asInteger() != 0;
    const bool kp = resze && !kartya;
    // Both parts are written on every row, zero included, so that the sums in the footers and in
    // documentTotals always find a value.
    for (size_t i = 0; i < 3; ++i) {
        if (kartya) m.kartya[i]->setAsDecimal(m.vegosszeg[i]->asDecimal());
        else m.kartya[i]->setValue(zero);
        if (kp) m.kp[i]->setAsDecimal(m.vegosszeg[i]->asDecimal());
        else m.kp[i]->setValue(zero);
    }
}

void TurnoverClosing::calcItem(platform::db::Dataset& q)
{
    // Only the two names are calculated here; the items have no payment parts, and the kind's name
    // comes without movement kind or payment method.
    q.fieldByName(QStringLiteral("Bizonylat_fajta_nev"))
        .setAsString(fajtaNev(int(q.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger())));
    q.fieldByName(QStringLiteral("raktar_nev"))
        .setAsString(raktarNev(int(q.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger())));
}

// Defined here because DocumentFields is complete only in this source file, and the smart pointer
// holding it needs the full type to delete it.
TurnoverClosing::~TurnoverClosing() = default;

void TurnoverClosing::openDocuments(const TurnoverOptions& o)
{
    // Checked before anything is touched, so a refused call leaves the list opened earlier as it
    // was. It applies even where the statement goes by payment methods instead of warehouses.
    if (o.raktarak.isEmpty()) throw platform::UserError(TurnoverNoWarehouseMessage());
    // Names are read anew for each opening, so a warehouse renamed in the meantime shows its new
    // name. This has to precede the open, which may already calculate rows.
    m_raktarNevek.clear();
    analyses::lekerdezesNyit(*m_documents, TurnoverDocumentsStatement(m_dm, o), kSqlPrefix + QStringLiteral("SzamlakZReadOnlyQuery.sql"));
}

void TurnoverClosing::openItems(const TurnoverOptions& o)
{
    if (o.raktarak.isEmpty()) throw platform::UserError(TurnoverNoWarehouseMessage());
    // The cache is shared by the two queries; emptying it for one only costs the other a repeated
    // lookup.
    m_raktarNevek.clear();
    analyses::lekerdezesNyit(*m_items, TurnoverItemsStatement(m_dm, o), kSqlPrefix + QStringLiteral("TetelekZReadOnlyQuery.sql"));
}

bool TurnoverClosing::detailShown(const TurnoverOptions& o, int kind)
{
    // Totals-only wins over the setting for receipts. Otherwise only Nyugta depends on
    // nyugtakTetelesen, and other kinds print their rows. Both the detail band and the row count
    // in documentTotals ask here, which keeps them in agreement.
    if (o.csakOsszegek) return false;
    return kind != kinds::Fajta::Nyugta || o.nyugtakTetelesen;
}

namespace {

using namespace platform::report;
using analyses::ListaReportLeiras;
using analyses::szamOszlop;
using analyses::szovegOszlop;

// A caption on a footer, at its left, read when the band prints.
void footerCaption(Band& b, const QString& name, double top, std::function<QString()> text)
{
    Control& c = b.addControl(ControlKind::ExprMemo, name, {});
    c.setPixelGeometry(0, top, 330, 16);
    c.font = reportFont(8, true);
    // Evaluated at printing, after the function that built the report has returned, so a caption
    // may capture only what lives as long as the report.
    c.expression = std::move(text);
}

// Running sums of `fields` under the columns of `like` (the detail's fields
// of the same tags), one line at `top`.
void footerSums(Band& b, const Report& r, const QString& prefix, double top, const QList<QPair<int, QString>>& fields)
{
    for (const auto& [tag, field] : fields) {
        // The name is prefix plus column tag, such as QRExpr_GFkp6, so each line of sums needs a
        // prefix of its own within the report.
        Control& s = b.addControl(ControlKind::Sum, prefix + QString::number(tag), {});
        s.field = field;
        s.mask = analyses::osszegMaszk();
        s.tag = tag;
        s.font = reportFont(8, true);
        s.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        // Takes left edge and width from the detail's control of the same tag, which puts the sum
        // exactly under its column. Those are already in millimetres; only top and height are
        // converted from pixels. The detail has to exist first, otherwise the sum gets no
        // position.
        if (const Control* d = r.control(QStringLiteral("QRDBText%1").arg(tag)))
            s.geometry = QRectF(d->geometry.left(), pxToMm(top), d->geometry.width(), pxToMm(16));
    }
}

// The numbers are the column tags given in documentsReport: 6 net, 7 gross, 11 VAT, all in HUF.
const QList<QPair<int, QString>> kHufSums{{6, QStringLiteral("netto_arbevetel_vegosszeg_huf")},
                                          {7, QStringLiteral("brutto_arbevetel_vegosszeg_huf")},
                                          {11, QStringLiteral("afa_arbevetel_vegosszeg_huf")}};
// Same tags as the full sums but other fields, so the cash part stands under the column it is a
// part of.
const QList<QPair<int, QString>> kCashSums{{6, QStringLiteral("netto_arbevetel_vo_huf_kp")},
                                           {7, QStringLiteral("brutto_arbevetel_vo_huf_kp")},
                                           {11, QStringLiteral("afa_arbevetel_vo_huf_kp")}};
const QList<QPair<int, QString>> kCardSums{{6, QStringLiteral("netto_arbevetel_vo_huf_bankk")},
                                           {7, QStringLiteral("brutto_arbevetel_vo_huf_bankk")},
                                           {11, QStringLiteral("afa_arbevetel_vo_huf_bankk")}};
// Amounts in the document's own currency. They are summed only in the currency and partner
// footers, where a run holds a single currency; across currencies the sum would mean nothing.
const QList<QPair<int, QString>> kCurrencySums{{8, QStringLiteral("netto_arbevetel_vegosszeg")},
                                               {9, QStringLiteral("brutto_arbevetel_vegosszeg")}};

const QString kCashCaption = QStringLiteral("- ebből azonnali fizetésű bizonylatok összege (kp):");
const QString kCardCaption = QStringLiteral("- Ebből bankkártyával fizetett bizonylatok összege:");

// Both lists: the columns grouped by warehouse under the warehouse's name.
ListaReportLeiras raktaronkentLista(const QString& cim, std::vector<analyses::ListaOszlop> oszlopok)
{
    ListaReportLeiras l;
    l.cim = cim;
    l.oszlopok = std::move(oszlopok);
    // Groups by code while the header prints the name, so two warehouses with the same name still
    // get separate subtotals.
    l.csoportMezo = QStringLiteral("forras_raktar_kod");
    l.csoportFej = QStringLiteral("QRGroup_raktar");
    l.csoportLab = QStringLiteral("QRBand_raktar_lab");
    l.csoportFejMezo = QStringLiteral("raktar_nev");
    l.csoportFejTag = 1;
    return l;
}

// The group of a document kind (by `mezo`), its name in bold over its rows.
Band& fajtaCsoport(Report& r, const QString& mezo)
{
    // The documents group by the composed name, the items by the kind's number. The caller
    // receives the header band and reaches the footer through its groupFooter to add the
    // subtotals.
    Band& kh = r.addGroup(mezo, QStringLiteral("QRGroup_fajta"), pxToMm(18), QStringLiteral("QRBand_fajta_lab"),
                          pxToMm(20));
    Control& kn = kh.addDataText(QStringLiteral("QRDBText_fajta"), QStringLiteral("Bizonylat_fajta_nev"), {});
    kn.setPixelGeometry(0, 0, 500, 16);
    kn.font = reportFont(8, true);
    return kh;
}

void fejSzovegek(Report& r, const TurnoverOptions& o)
{
    // Called on each request and not only when the report is built, because the filter line
    // changes with the options.
    analyses::setFejSzovegek(r, QStringLiteral("/ a lista a bizonylatok fajtája és azok keltének sorrendjében készült /"),
                             TurnoverFilterLine(o));
}

} // namespace

// Expects the documents to be open and t to come from documentTotals over the same rows. The
// returned report stays owned by this object, and the next call changes it.
Report& TurnoverClosing::documentsReport(const TurnoverOptions& o, const TurnoverTotals& t)
{
    // Kept as a copy because the bands ask for the options while printing, when o may no longer
    // exist. The handlers are attached once, so a later call also reaches them through this
    // member.
    m_options = o;
    TZReadOnlyQuery& d = *m_documents;
    // Refers to the query itself, a member, and not to anything local, so the captions can copy
    // this lambda and use it after the function returns.
    const auto text = [&d](const char* f) { return d.fieldByName(QString::fromLatin1(f)).asString(); };
    if (!m_documentsReport) {
        const ListaReportLeiras l = raktaronkentLista(
            QStringLiteral("Bizonylatok listája"),
            {szovegOszlop(1, QStringLiteral("Bizonylat száma"), QStringLiteral("bizonylatszam")),
             szovegOszlop(2, QStringLiteral("Számla kelte"), QStringLiteral("kelte")),
             szovegOszlop(3, QStringLiteral("Telj. dátum"), QStringLiteral("telj_datum")),
             szovegOszlop(4, QStringLiteral("Fiz. határidő"), QStringLiteral("fiz_hatarido")),
             szovegOszlop(5, QStringLiteral("Partner"), QStringLiteral("partner_nev")),
             szamOszlop(6, QStringLiteral("Nettó (HUF)"), QStringLiteral("netto_arbevetel_vegosszeg_huf")),
             szamOszlop(7, QStringLiteral("Bruttó (HUF)"), QStringLiteral("brutto_arbevetel_vegosszeg_huf")),
             szamOszlop(8, QStringLiteral("Nettó"), QStringLiteral("netto_arbevetel_vegosszeg"), false),
             szamOszlop(9, QStringLiteral("Bruttó"), QStringLiteral("brutto_arbevetel_vegosszeg"), false),
             szovegOszlop(10, QStringLiteral("Adószám"), QStringLiteral("partner_adoszam")),
             szamOszlop(11, QStringLiteral("Áfa (HUF)"), QStringLiteral("afa_arbevetel_vegosszeg_huf"))});
        m_documentsReport = analyses::listaReport(l);
        Report& r = *m_documentsReport;
        // The warehouse's footer: its total, then its cash and card parts.
        Band& wf = *r.band(l.csoportLab);
        // Room for three lines of 16 pixels at 2, 20 and 38: the last one ends at 54.
        wf.height = pxToMm(58);
        footerCaption(wf, QStringLiteral("QRExpr_raktar_cim"), 2,
                      [text] { return text("raktar_nev") + QStringLiteral(" raktár / telephely részösszeg:"); });
        footerCaption(wf, QStringLiteral("QRLabel_raktar_kp"), 20, [] { return kCashCaption; });
        footerSums(wf, r, QStringLiteral("QRExpr_GFkp"), 20, kCashSums);
        footerCaption(wf, QStringLiteral("QRLabel_raktar_bankk"), 38, [] { return kCardCaption; });
        footerSums(wf, r, QStringLiteral("QRExpr_GFbankk"), 38, kCardSums);
        // The kind with its movement kind and payment method.
        Band& kh = fajtaCsoport(r, QStringLiteral("Bizonylat_fajta_nev"));
        footerCaption(*kh.groupFooter, QStringLiteral("QRExpr_fajta_cim"), 2,
                      [text] { return text("Bizonylat_fajta_nev") + QStringLiteral(" részösszeg:"); });
        // HUF only, since one kind may contain documents in several currencies.
        footerSums(*kh.groupFooter, r, QStringLiteral("QRExpr_FF"), 2, kHufSums);
        // The currency.
        Band& ch = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup_deviza"), pxToMm(4),
                              QStringLiteral("QRBand_deviza_lab"), pxToMm(20));
        footerCaption(*ch.groupFooter, QStringLiteral("QRExpr_deviza_cim"), 2,
                      [text] { return text("deviza_nev") + QStringLiteral(" részösszeg:"); });
        footerSums(*ch.groupFooter, r, QStringLiteral("QRExpr_DF"), 2, kHufSums + kCurrencySums);
        // The partner: after the last document of each partner's run.
        Band& detail = *r.band(l.detailBand);
        // The partner's subtotal hangs on the detail as its child, and the detail is suppressed
        // when only totals are wanted; the flag keeps the child printing then.
        detail.childrenWhenSuppressed = true;
        detail.beforePrint = [this, &d](Band&, bool& print) {
            print = detailShown(m_options, int(d.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger()));
        };
        Band& pf = r.addChild(detail, QStringLiteral("ChildBand_partner"), pxToMm(20));
        footerCaption(pf, QStringLiteral("QRExpr_partner_cim"), 2,
                      [text] { return text("partner_nev") + QStringLiteral(" részösszeg:"); });
        footerSums(pf, r, QStringLiteral("QRExpr_PF"), 2, kHufSums + kCurrencySums);
        // Decided by the document's code, looked up in the set of run ends that is collected below
        // before printing starts.
        pf.beforePrint = [this, &d](Band&, bool& print) {
            print = m_options.partnerReszosszeg
                    && m_partnerEnds.contains(d.fieldByName(QStringLiteral("kod")).asInteger());
        };
        // The summary's cash and card lines.
        Band& sum = *r.band(l.summaryBand);
        // Same layout as the warehouse's footer: cash at 20, card at 38, below the summary's own
        // first line.
        sum.height = pxToMm(58);
        footerCaption(sum, QStringLiteral("QRLabel_kp"), 20, [] { return kCashCaption; });
        footerSums(sum, r, QStringLiteral("QRExpr_Sumkp"), 20, kCashSums);
        footerCaption(sum, QStringLiteral("QRLabel_bankk"), 38, [] { return kCardCaption; });
        footerSums(sum, r, QStringLiteral("QRExpr_Sumbankk"), 38, kCardSums);
    }
    Report& r = *m_documentsReport;
    fejSzovegek(r, o);
    // Counts document kinds, not ticked items: item 0 alone gives two kinds and so switches the
    // group on. Header and footer are switched together, and on every call, since the report is
    // reused.
    const bool kinds = TurnoverKinds(o.fajtaTetelek, false).size() > 1;
    for (const char* b : {"QRGroup_fajta", "QRBand_fajta_lab"}) r.band(QString::fromLatin1(b))->enabled = kinds;
    for (const char* b : {"QRGroup_deviza", "QRBand_deviza_lab"})
        r.band(QString::fromLatin1(b))->enabled = t.devizaCsoport;
    // The documents that end a partner's run within its currency, kind and
    // warehouse.
    m_partnerEnds.clear();
    QString previous;
    qlonglong previousKod = 0;
    // A row's run is known to be over only when the next row differs, so the previous code is
    // recorded then. Codes 11 and 12 of partner A, 13 of B and 14 of A again give 12, 13 and 14:
    // without partner order, A gets a subtotal for each run.
    for (d.first(); !d.eof(); d.next()) {
        // Built from the fields the report groups by, plus the partner, so a run also ends where a
        // group does. The separator keeps 1 and 23 apart from 12 and 3.
        const QString key = text("forras_raktar_kod") + QLatin1Char('|') + text("Bizonylat_fajta_nev")
                            + QLatin1Char('|') + text("deviza_nev") + QLatin1Char('|') + text("partner_kod");
        // Code 0 means that no row has been seen yet, which relies on documents having nonzero
        // codes.
        if (previousKod != 0 && key != previous) m_partnerEnds << previousKod;
        previous = key;
        previousKod = d.fieldByName(QStringLiteral("kod")).asInteger();
    }
    // The last row has no successor to close its run. On an empty list nothing is added.
    if (previousKod != 0) m_partnerEnds << previousKod;
    // The scan has left the query at its end; printing has to start from the first row.
    d.first();
    return r;
}

Report& TurnoverClosing::itemsReport(const TurnoverOptions& o, const QStringList& nameLines)
{
    // Built once and kept. No band here reads the options while printing, so they need not be
    // stored as for the documents.
    if (!m_itemsReport) {
        const ListaReportLeiras l = raktaronkentLista(
            QStringLiteral("Tételek listája"),
            {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
             szovegOszlop(2, QStringLiteral("Sor 2."), QStringLiteral("sor2")),
             szovegOszlop(3, QStringLiteral("Sor 3."), QStringLiteral("sor3")),
             szovegOszlop(4, QStringLiteral("Sor 4."), QStringLiteral("sor4")),
             szamOszlop(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false),
             szamOszlop(6, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel_huf")),
             szamOszlop(7, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel_huf")),
             szamOszlop(8, QStringLiteral("Készlet"), QStringLiteral("keszlet"), false)});
        m_itemsReport = analyses::listaReport(l);
        Report& r = *m_itemsReport;
        footerCaption(*r.band(l.csoportLab), QStringLiteral("QRLabel_raktar_cim"), 2,
                      [] { return QStringLiteral("Raktár / telephely részösszeg:"); });
        Band& kh = fajtaCsoport(r, QStringLiteral("bizonylat_fajta"));
        footerCaption(*kh.groupFooter, QStringLiteral("QRLabel_fajta_cim"), 2, [] { return QStringLiteral("Részösszeg:"); });
        // Only the two revenue columns are added up here; quantities of different items and
        // repeated stock figures get no subtotal for the kind.
        footerSums(*kh.groupFooter, r, QStringLiteral("QRExpr_FF"), 2,
                   {{6, QStringLiteral("netto_arbevetel_huf")}, {7, QStringLiteral("brutto_arbevetel_huf")}});
    }
    Report& r = *m_itemsReport;
    fejSzovegek(r, o);
    // Entries 0 to 2 go to the headings QRLabel2 to QRLabel4, the item's second to fourth name
    // lines. An empty or absent entry leaves the heading as it is.
    for (int i = 0; i < 3; ++i)
        if (!nameLines.value(i).isEmpty()) r.relabel(QStringLiteral("QRLabel%1").arg(i + 2), nameLines.value(i));
    return r;
}

// Walks the open list once, reading the calculated parts as well, so it must follow openDocuments.
// On an empty list the result is what TurnoverTotals starts with.
TurnoverTotals TurnoverClosing::documentTotals(const TurnoverOptions& o)
{
    TurnoverTotals t;
    TZReadOnlyQuery& d = *m_documents;
    const auto f = [&d](const char* name) -> platform::db::Field& { return d.fieldByName(QString::fromLatin1(name)); };
    for (d.first(); !d.eof(); d.next()) {
        ++t.dokumentumok;
        if (detailShown(o, int(f("bizonylat_fajta").asInteger()))) ++t.reszletSorok;
        // One document in another currency is enough to turn on the currency group for the whole
        // report.
        if (f("deviza_nev").asString() != QStringLiteral("HUF")) t.devizaCsoport = true;
        // With gross amounts of 1000 in cash, 2000 by card and 5000 deferred, osszes gets 8000,
        // keszpenz 1000 and bankkartya 2000; the deferred 5000 shows only in the first.
        t.osszes.add(f("netto_arbevetel_vegosszeg_huf").asDecimal(), f("brutto_arbevetel_vegosszeg_huf").asDecimal(),
                     f("afa_arbevetel_vegosszeg_huf").asDecimal());
        t.keszpenz.add(f("netto_arbevetel_vo_huf_kp").asDecimal(), f("brutto_arbevetel_vo_huf_kp").asDecimal(),
                       f("afa_arbevetel_vo_huf_kp").asDecimal());
        t.bankkartya.add(f("netto_arbevetel_vo_huf_bankk").asDecimal(), f("brutto_arbevetel_vo_huf_bankk").asDecimal(),
                         f("afa_arbevetel_vo_huf_bankk").asDecimal());
    }
    d.first();
    return t;
}

} // namespace settings
