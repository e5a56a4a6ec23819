/*
 * Exports the selected invoices in the tax authority's audit format. RunAuditExport drives it:
 * BuildAuditExport puts the chosen conditions into a statement template, runs it, cuts the sorted
 * rows into one invoice per header key and adds the VAT groups from a second statement; the
 * document is then turned into XML, saved and noted in the audit log. The conditions land on line
 * positions that the templates leave blank, so templates and positions must change together. A
 * failed save throws, and then no log entry is made.
 */
#include "tax/audit_export.h"

#include <QtCore/QHash>
#include <QtCore/QSaveFile>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_identifiers.h"
#include "data/numbering_service.h"
#include "data/temp_folder.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/result.h"

namespace tax {

namespace {

// Positions in the statement templates that PrepareAuditQuery and PrepareRangeLines write into.
// The text of AuditLinesTemplate has to end before the first of them, and its ORDER BY has to come
// after the last condition.
constexpr int kKindLine = 14;
constexpr int kFromLine = 20;
constexpr int kToLine = 21;
constexpr int kImportedLine = 22;
constexpr int kLastLine = 28;

QStringList padded(QStringList lines, const QString& order)
{
    while (lines.size() < kLastLine) lines << QString();
    // The list has been filled up to 28 entries, so the order becomes the entry with index
    // kLastLine, behind the condition lines.
    lines << order;
    return lines;
}

QString text(const platform::db::Result& r, int row, int col) { return r.isNull(row, col) ? QString() : r.asString(row, col); }

// The value, or `placeholder` when it is empty.
QString orPlaceholder(const QString& value, const QString& placeholder)
{
    return value.isEmpty() ? placeholder : value;
}

// The invoice types of the file.
constexpr int kSzamla = 1;     // an invoice
constexpr int kModosito = 3;   // a correcting or credit invoice
constexpr int kSztorno = 4;    // a cancelling invoice
constexpr int kOkirat = 6;     // a document treated as an invoice: it only changes dates

// A text of the file's kind: no blanks around it and at most 100 characters.
QString fileText(const QString& value) { return value.trimmed().left(100).trimmed(); }

std::optional<QString> optionalText(const QString& value)
{
    const QString t = fileText(value);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// No currency counts as forint and the case is ignored, so an empty text, huf and HUF are domestic
// while EUR is foreign.
bool foreignCurrency(const QString& currency)
{
    const QString c = currency.trimmed();
    return !c.isEmpty() && c.compare(QLatin1String("HUF"), Qt::CaseInsensitive) != 0;
}

// Reads the currency already stored in the invoice, so it gives the right answer only after
// nem_kotelezo.penznem has been filled.
bool foreignCurrency(const TXMLSzamla_tipus& s) { return s.nem_kotelezo.penznem && foreignCurrency(*s.nem_kotelezo.penznem); }

std::optional<platform::Decimal> decimalValue(const platform::db::Result& r, int row, int col)
{
    if (r.isNull(row, col)) return std::nullopt;
    return r.asDecimal(row, col);
}

void dumpStatement(const platform::db::Query& q)
{
    IniFunct::WriteTempText(QStringLiteral("NAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm_") + q.name()
                                + QStringLiteral(".sql"),
                            q.sql().text().toUtf8(), true);
}

platform::db::Result run(platform::db::Connection& conn, const platform::db::Query& q)
{
    QVariantList values;
    // boundSql also fills `values`, so it runs in a statement of its own and is finished before
    // exec reads them.
    const QString sql = q.boundSql(&values);
    return conn.exec(sql, values);
}

// Reads the issuer from the owner with the lowest key. Without an owner row the struct comes back
// with its defaults. Optional members stay unset where the column is null or empty, and the flags
// count as set only for the value 1.
TXMLSzamlakibocsato_tipus issuer(platform::db::Connection& conn)
{
    TXMLSzamlakibocsato_tipus k;
    const platform::db::Result t = conn.exec(QStringLiteral(
        "SELECT adoszam, adoszam_eu, kisadozo, nev1, iszam, telepules, utca, egyeni_vallalkozo, "
        "ev_nyilv_tart_szam, ev_neve, szvt_tv_szerinti_telj FROM tulajdonos ORDER BY kod LIMIT 1"));
    if (t.rowCount() == 0) return k;
    const auto mezo = [&](const char* col) { return text(t, 0, t.requireColumn(QString::fromLatin1(col))); };
    const auto nonEmpty = [&](const char* col) -> std::optional<QString> {
        const QString v = mezo(col);
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    };
    const auto egy = [&](const char* col) {
        const QString c = QString::fromLatin1(col);
        return !t.isNull(0, c) && t.asInteger(0, c) == 1;
    };
    k.adoszam = mezo("adoszam");
    k.kozadoszam = nonEmpty("adoszam_eu");
    k.kisadozo = egy("kisadozo");
    k.nev = mezo("nev1");
    k.cim = {mezo("iszam"), mezo("telepules"), mezo("utca")};
    k.egyeni_vallalkozo = egy("egyeni_vallalkozo");
    k.ev_nyilv_tart_szam = nonEmpty("ev_nyilv_tart_szam");
    k.ev_neve = nonEmpty("ev_neve");
    return k;
}

// The VAT groups of every invoice, each invoice's ordered by its key, read
// by one statement for all the exported headers (`keys`, one per invoice).
// The groups' VAT is in forint, as on the lines.
void addVatGroups(platform::db::Connection& conn, const std::vector<qlonglong>& keys,
                  std::vector<TXMLSzamla_tipus>& invoices)
{
    if (keys.empty()) return;
    // Leads from a header key back to the invoice's place in the vector, because the groups come
    // back in key order while the invoices stand in document-number order.
    QHash<qlonglong, size_t> byKey;
    byKey.reserve(qsizetype(keys.size()));
    // One array literal such as {12,15,19} carries all the keys as a single parameter, so the
    // statement's text stays the same for any number of invoices.
    QByteArray list = "{";
    for (size_t i = 0; i < keys.size(); ++i) {
        byKey.insert(keys[i], i);
        if (i > 0) list += ',';
        list += QByteArray::number(keys[i]);
    }
    list += '}';
    // Grouping by the rate's key leaves one rate per group, and max() only satisfies the GROUP BY.
    // The forint VAT comes from the line's stored forint amounts, else from the invoice's exchange
    // rate: net 100 and gross 127 at a rate of 400 give 27 * 400 = 10800.
    const platform::db::Result vat = conn.exec(
        QStringLiteral("SELECT rm.fej_kod, rm.afakulcs, max(ak.afakulcs) AS afa, sum(rm.brutto_arbevetel) AS brutto_arbevetel, "
                       "sum(rm.netto_arbevetel) AS netto_arbevetel, "
                       "sum(COALESCE(rm.brutto_arbevetel_huf - rm.netto_arbevetel_huf, "
                       "(rm.brutto_arbevetel - rm.netto_arbevetel) * rmf.deviza_arfolyam)) AS afa_arbevetel_huf, "
                       "sum(rm.brutto_arbevetel - rm.netto_arbevetel) AS afa_arbevetel "
                       "FROM raktar_mozgas rm JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod "
                       "LEFT JOIN afa_kulcs ak ON ak.kod = rm.afakulcs "
                       "WHERE rm.fej_kod = ANY (CAST($1 AS integer[])) "
                       "GROUP BY rm.fej_kod, rm.afakulcs ORDER BY rm.fej_kod, rm.afakulcs"),
        {QString::fromLatin1(list)});
    const int cFej = vat.requireColumn(QStringLiteral("fej_kod"));
    const int cAfa = vat.requireColumn(QStringLiteral("afa"));
    const int cBrutto = vat.requireColumn(QStringLiteral("brutto_arbevetel"));
    const int cNetto = vat.requireColumn(QStringLiteral("netto_arbevetel"));
    const int cAfaHuf = vat.requireColumn(QStringLiteral("afa_arbevetel_huf"));
    const int cAfaDeviza = vat.requireColumn(QStringLiteral("afa_arbevetel"));
    for (int v = 0; v < vat.rowCount(); ++v) {
        const auto it = byKey.constFind(vat.asInteger(v, cFej));
        if (it == byKey.constEnd()) continue;
        TXMLSzamla_tipus& s = invoices[*it];
        // A document that only changes dates has no amounts.
        if (s.fejlec.szlatipus == kOkirat) continue;
        TXMLAfarovat_tipus a;
        a.nettoar = decimal_tipus(vat.value(v, cNetto));
        a.adokulcs = decimal_tipus(vat.value(v, cAfa));
        // Only the VAT switches to forint; the group's net and gross stay in the invoice's
        // currency. The invoice must already have its type and currency here, so the groups can be
        // added only after the row loop has filled them.
        a.adoertek = decimal_tipus(vat.value(v, foreignCurrency(s) ? cAfaHuf : cAfaDeviza));
        a.bruttoar = decimal_tipus(vat.value(v, cBrutto));
        s.osszesites.afarovat.push_back(std::move(a));
    }
}

bool cashAccounting(platform::db::Connection& conn)
{
    const platform::db::Result t =
        conn.exec(QStringLiteral("SELECT szvt_tv_szerinti_telj FROM tulajdonos ORDER BY kod LIMIT 1"));
    return t.rowCount() > 0 && !t.isNull(0, 0) && t.asInteger(0, 0) == 1;
}

} // namespace

// The kinds offered for selection; AuditDefaults preselects 5, 16 and 18 and leaves out 14. The
// list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<AuditKind>& AuditKinds()
{
    static const std::vector<AuditKind> kinds{
        {5, "Számlás eladás"}, {14, "Felvásárlási jegy"}, {16, "Előlegszámla"}, {18, "Export számla"}};
    return kinds;
}

int AuditDefaultSite(TDM& dm)
{
    QString site;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT kizarolagos_raktar_kod FROM _setup GROUP BY kizarolagos_raktar_kod "
                                                       "ORDER BY count(*) LIMIT 1"),
                        site);
    bool ok = false;
    const int v = site.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Prepares both ranges, although byNumber = false makes only the month's dates count at first. The
// numbers, made for kind 5 from 1 and 9999999 in today's year, are ready for a switch to selection
// by number.
AuditSelection AuditDefaults(TDM& dm, const QDate& today)
{
    AuditSelection s;
    s.from = IniFunct::MonthStart(today);
    s.to = IniFunct::MonthEnd(today);
    QString perSite;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT szamla_sorszam_telephelyenkent_elkulonitve FROM _setup_main LIMIT 1"),
                        perSite);
    const bool apart = perSite.trimmed() == u"1";
    // The site matters only where invoices are numbered separately per site; otherwise 0 is passed
    // and its setup table is not read.
    const int site = apart ? AuditDefaultSite(dm) : 0;
    s.number1 = numberingOf(dm).AddNewBizszam_calc(5, 1, true, true, apart, site, today.year());
    s.number2 = numberingOf(dm).AddNewBizszam_calc(5, 9999999, true, true, apart, site, today.year());
    s.kinds = {5, 16, 18};
    s.byNumber = false;
    return s;
}

QString AuditNoKindMessage() { return QStringLiteral("Legalább egy bizonylatfajtát jelöljön ki!"); }

// Gives one row per document line, with the header's columns repeated on each. The fourteen
// entries take indexes 0 to 13, and several joins and columns share an entry to keep it so: a
// fifteenth would take index 14, the number of the kind condition. The sort keeps the rows of one
// header together, which the cutting in BuildAuditExport requires.
QStringList AuditLinesTemplate()
{
    return padded(
        {
            QStringLiteral("SELECT rmf.kod, rmf.bizonylatszam, rmf.telj_datum, rmf.fiz_hatarido, rmf.kelte,"),
            QStringLiteral("       rmf.netto_arbevetel_vegosszeg, rmf.afa_arbevetel_vegosszeg, rmf.brutto_arbevetel_vegosszeg,"),
            QStringLiteral("       rmf.deviza_nev, rmf.sztornozott_bizonylat,"),
            QStringLiteral("       bszf.partner_nev, bszf.partner_iszam, bszf.partner_telepules, bszf.partner_cim,"),
            QStringLiteral("       bszf.partner_adoszam, bszf.partner_adoszam_eu, bszf.fizetesmod_nev,"),
            QStringLiteral("       bsz.nev_teljes AS nev, bsz.tetel_azonosito_kod, bsz.mee, rm.kod AS sor_kod,"),
            QStringLiteral("       rm.mennyiseg, rm.netto_egysegar, rm.netto_arbevetel, rm.brutto_arbevetel,"),
            // After the line's rate: the cash rounding, the forint VAT of the
            // header and of the line (at the invoice's rate where the line
            // has no forint amounts), and the printed numbers of the
            // cancelled or modified invoice and of the corrected one.
            QStringLiteral("       (rm.brutto_arbevetel - rm.netto_arbevetel) AS afa_arbevetel, ak.afakulcs,"
                           " rmf.kerekites,"
                           " COALESCE(rmf.afa_arbevetel_vegosszeg_huf, rmf.afa_arbevetel_vegosszeg * rmf.deviza_arfolyam)"
                           " AS afa_arbevetel_vegosszeg_huf,"
                           " COALESCE(rm.brutto_arbevetel_huf - rm.netto_arbevetel_huf,"
                           " (rm.brutto_arbevetel - rm.netto_arbevetel) * rmf.deviza_arfolyam) AS afa_arbevetel_huf,"
                           " eredeti.bizonylatszam AS eredeti_szam, forras.bizonylatszam AS forras_szam,"
                           " forras.bizonylat_fajta AS forras_fajta"),
            QStringLiteral("  FROM raktar_mozgas_fej rmf"),
            // Every counted header is exported: a header without lines or
            // printed texts still gets its invoice, with placeholders.
            QStringLiteral("  LEFT JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"),
            QStringLiteral("  LEFT JOIN bizonylatszoveg bsz ON bsz.sor_kod = rm.kod"),
            QStringLiteral("  LEFT JOIN bizonylatszoveg_fej bszf ON bszf.fej_kod = rmf.kod"),
            QStringLiteral("  LEFT JOIN afa_kulcs ak ON ak.kod = rm.afakulcs"),
            QStringLiteral("  LEFT JOIN raktar_mozgas_fej eredeti ON eredeti.kod = NULLIF(rmf.sztornozott_bizonylat_kod, 0)"
                           "  LEFT JOIN raktar_mozgas_fej forras ON forras.kod = NULLIF(rmf.forras_bizonylat_kod, 0)"),
        },
        // Cut by the header's key: two documents of one number stay two.
        QStringLiteral("ORDER BY rmf.bizonylatszam, rmf.kod, rm.kod"));
}

// Uses the same alias rmf and is filled up to the same 29 entries, so PrepareAuditQuery can put
// its conditions into either statement.
QStringList AuditCountTemplate()
{
    QStringList lines{QStringLiteral("SELECT COUNT(*) as db"), QStringLiteral("  FROM raktar_mozgas_fej rmf")};
    while (lines.size() <= kLastLine) lines << QString();
    return lines;
}

// Passes the kinds as one array parameter, {5,16,18} for the defaults, and writes the WHERE. The
// range lines begin with AND and so depend on it. An empty list of kinds would match no document;
// BuildAuditExport refuses it before coming here.
void PrepareAuditQuery(platform::db::Query& q, const AuditSelection& s)
{
    auto& sql = q.sql();
    QStringList list;
    for (int k : s.kinds) list << QString::number(k);
    q.setParam(QStringLiteral("fajtak"), u'{' + list.join(u',') + u'}');
    sql.setLine(kKindLine, QStringLiteral("   WHERE ((rmf.bizonylat_fajta = ANY (CAST(:fajtak AS integer[]))))"));
    PrepareRangeLines(q, s);
}

// Both ends belong to the range. Only the parameters of the chosen range are set, because only
// their names occur in the lines written here.
void PrepareRangeLines(platform::db::Query& q, const AuditSelection& s)
{
    auto& sql = q.sql();
    if (s.byNumber) {
        sql.setLine(kFromLine, QStringLiteral("     AND rmf.bizonylatszam >= :szam1"));
        sql.setLine(kToLine, QStringLiteral("     AND rmf.bizonylatszam <= :szam2"));
        q.setParam(QStringLiteral("szam1"), s.number1);
        q.setParam(QStringLiteral("szam2"), s.number2);
    } else {
        sql.setLine(kFromLine, QStringLiteral("     AND rmf.kelte >= :datum1"));
        sql.setLine(kToLine, QStringLiteral("     AND rmf.kelte <= :datum2"));
        q.setParam(QStringLiteral("datum1"), s.from);
        q.setParam(QStringLiteral("datum2"), s.to);
    }
    // Migrated documents are never exported (an empty stamp is no migration).
    sql.setLine(kImportedLine, QStringLiteral("  and (not(upper(coalesce(rmf.c_userid, '')) = 'IMPORTED'))"));
}

TXMLSzamlak_tipus BuildAuditExport(TDM& dm, const AuditSelection& sel, const QDate& today,
                                   const AuditProgress& progress)
{
    // Checked before any statement is prepared, so a selection without kinds ends with a message
    // and not with an empty file.
    if (sel.kinds.empty()) throw platform::UserError(AuditNoKindMessage());
    const auto step = [&](const QString& heading, int pos, int max) {
        if (progress) progress(heading, pos, max);
    };
    platform::db::Connection& conn = mainConnectionOf(dm);
    step(QStringLiteral("Adatok előkészítése"), 1, 5);

    platform::db::Query lines(&conn);
    lines.setName(QStringLiteral("SzamlaZQuery"));
    lines.sql().setLines(AuditLinesTemplate());
    PrepareAuditQuery(lines, sel);
    dumpStatement(lines);
    platform::db::Query count(&conn);
    count.setName(QStringLiteral("Szamla_cntZQuery"));
    count.sql().setLines(AuditCountTemplate());
    PrepareAuditQuery(count, sel);
    dumpStatement(count);

    // Every selected header has at least one row of the line statement (its
    // joins are outer ones), so the headers counted are the invoices cut from
    // it: the count's statement is written out with the other but not run.
    const platform::db::Result r = run(conn, lines);
    step(QStringLiteral("Adatok előkészítése"), 2, 5);

    // Indexes are looked up by name once, before the loop, so the order of the SELECT list is
    // free. Columns with vegosszeg in their name are totals of the header; the shorter names are
    // amounts of the line.
    const auto col = [&](const char* name) { return r.requireColumn(QLatin1String(name)); };
    const int cKod = col("kod"), cSzam = col("bizonylatszam"), cTelj = col("telj_datum"), cFiz = col("fiz_hatarido"),
              cKelte = col("kelte"), cNetto = col("netto_arbevetel_vegosszeg"),
              cAfa = col("afa_arbevetel_vegosszeg"), cBrutto = col("brutto_arbevetel_vegosszeg"),
              cDeviza = col("deviza_nev"), cSztorno = col("sztornozott_bizonylat"), cPNev = col("partner_nev"),
              cPIszam = col("partner_iszam"), cPTel = col("partner_telepules"), cPCim = col("partner_cim"),
              cPAdo = col("partner_adoszam"), cPAdoEu = col("partner_adoszam_eu"), cFizMod = col("fizetesmod_nev"),
              cNev = col("nev"), cBesor = col("tetel_azonosito_kod"), cMee = col("mee"), cSor = col("sor_kod"),
              cMenny = col("mennyiseg"), cEgysar = col("netto_egysegar"), cLNetto = col("netto_arbevetel"),
              cLBrutto = col("brutto_arbevetel"), cLAfa = col("afa_arbevetel"), cKulcs = col("afakulcs"),
              cKerekites = col("kerekites"), cAfaHuf = col("afa_arbevetel_vegosszeg_huf"),
              cLAfaHuf = col("afa_arbevetel_huf"), cEredeti = col("eredeti_szam"), cForras = col("forras_szam"),
              cForrasFajta = col("forras_fajta");

    TXMLSzamlak_tipus doc;
    doc.export_datuma = DateText(today);
    const int rows = r.rowCount();
    // A selection by number has no date range of its own, so the dates are those of the first and
    // last row in number order. An empty result leaves them empty.
    if (sel.byNumber) {
        doc.kezdo_ido = rows > 0 && !r.isNull(0, cKelte) ? DateText(r.asDate(0, cKelte)) : QString();
        doc.zaro_ido = rows > 0 && !r.isNull(rows - 1, cKelte) ? DateText(r.asDate(rows - 1, cKelte)) : QString();
    } else {
        doc.kezdo_ido = DateText(sel.from);
        doc.zaro_ido = DateText(sel.to);
    }
    doc.kezdo_szla_szam = rows > 0 ? text(r, 0, cSzam) : QString();
    doc.zaro_szla_szam = rows > 0 ? text(r, rows - 1, cSzam) : QString();

    const TXMLSzamlakibocsato_tipus kibocsato = issuer(conn);
    const bool penzforgelsz = cashAccounting(conn);
    const QString heading = QStringLiteral("Számlák másolása a NAV adatformátumba...");
    const auto date = [&](int row, int column) { return r.isNull(row, column) ? QString() : DateText(r.asDate(row, column)); };

    std::vector<qlonglong> keys; // the header key of each invoice, in file order
    int row = 0;
    // Each turn makes one invoice, and the inner loop over its lines moves `row` on to the next
    // header. That loop advances at least once, since the first row has the very key being
    // compared, so even a header without lines cannot stall it.
    while (row < rows) {
        // Counts rows, not invoices, so the position jumps by an invoice's number of lines. The
        // outer test saves building the text when there is no callback.
        if (progress) step(heading + u'\r' + QString::number(row + 1) + u'/' + QString::number(rows), row + 1, rows);
        const qlonglong kod = r.asInteger(row, cKod);
        // The outer join gives a header without lines one row whose line key is null. This has to
        // be read here, before the loop below moves `row` on.
        const bool hasLines = !r.isNull(row, cSor);
        TXMLSzamla_tipus s;
        s.fejlec.szlasorszam = text(r, row, cSzam);
        // What the document is and which invoice it refers to, by the number
        // printed on that invoice. A cancelling or date-changing document
        // names its original by key; one stored without the key keeps the
        // number it carries.
        const QString sztorno = text(r, row, cSztorno);
        const QString eredeti = text(r, row, cEredeti);
        QString hivatkozas;
        if (!eredeti.isEmpty() || !sztorno.isEmpty()) {
            hivatkozas = eredeti.isEmpty() ? sztorno : eredeti;
            s.fejlec.szlatipus = hasLines ? kSztorno : kOkirat;
        } else if (!r.isNull(row, cForrasFajta) && kinds::has(int(r.asInteger(row, cForrasFajta)), kinds::KindTrait::Invoice)
                   && !text(r, row, cForras).isEmpty()) {
            hivatkozas = text(r, row, cForras);
            s.fejlec.szlatipus = kModosito;
        } else {
            s.fejlec.szlatipus = kSzamla;
        }
        s.fejlec.szladatum = date(row, cKelte);
        // Without a fulfilment date the invoice was fulfilled when issued.
        s.fejlec.teljdatum = r.isNull(row, cTelj) ? s.fejlec.szladatum : date(row, cTelj);
        s.szamlakibocsato = kibocsato;
        const QString adoszam = text(r, row, cPAdo);
        // Only a number for which CheckAdoszam returns 0 is exported; otherwise the customer's tax
        // number stays unset.
        if (!adoszam.isEmpty() && IniFunct::CheckAdoszam(adoszam) == 0) s.vevo.adoszam = adoszam;
        const QString adoszamEu = text(r, row, cPAdoEu).trimmed();
        if (!adoszamEu.isEmpty()) s.vevo.kozadoszam = adoszamEu;
        s.vevo.nev = fileText(text(r, row, cPNev));
        s.vevo.cim = {text(r, row, cPIszam).trimmed(), fileText(text(r, row, cPTel)), fileText(text(r, row, cPCim))};
        s.nem_kotelezo.fiz_hatarido = optionalText(date(row, cFiz));
        s.nem_kotelezo.fiz_mod = optionalText(text(r, row, cFizMod));
        s.nem_kotelezo.penznem = optionalText(text(r, row, cDeviza));
        const bool foreign = foreignCurrency(s);
        if (s.fejlec.szlatipus == kOkirat) {
            // It changes dates only: every total is zero, whatever was stored.
            s.osszesites.vegosszeg = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        } else {
            // The gross is net + VAT; a cash payment's rounding is a matter
            // of the payment, not of the invoice's amounts.
            const platform::Decimal netto = decimalValue(r, row, cNetto).value_or(platform::Decimal(0));
            // The stored gross contains the rounding, so it is taken off: net 1001 and VAT 270
            // paid as 1270 have a kerekites of -1, and 1270 - (-1) = 1271 is exported.
            const platform::Decimal brutto = decimalValue(r, row, cBrutto).value_or(platform::Decimal(0))
                                             - decimalValue(r, row, cKerekites).value_or(platform::Decimal(0));
            s.osszesites.vegosszeg.nettoarossz = decimal_tipus(std::optional<platform::Decimal>(netto));
            s.osszesites.vegosszeg.afaertekossz = decimal_tipus(decimalValue(r, row, foreign ? cAfaHuf : cAfa));
            s.osszesites.vegosszeg.bruttoarossz = decimal_tipus(std::optional<platform::Decimal>(brutto));
        }
        // The lines of this header: the rows up to the next header's key.
        for (; row < rows && r.asInteger(row, cKod) == kod; ++row) {
            if (r.isNull(row, cSor)) continue; // a header without lines
            TXMLTermek_szolgaltatas_tetelek_tipus t;
            t.termeknev = orPlaceholder(fileText(text(r, row, cNev)), QStringLiteral("???"));
            t.besorszam = orPlaceholder(fileText(text(r, row, cBesor)), QStringLiteral("?"));
            // A quantity of three decimals is written to two; the net stands
            // as the invoice printed it.
            t.menny = decimal_tipus(r.value(row, cMenny));
            t.mertekegys = orPlaceholder(fileText(text(r, row, cMee)), QStringLiteral("?"));
            t.nettoar = decimal_tipus(r.value(row, cLNetto));
            t.nettoegysar = decimal_tipus(r.value(row, cEgysar));
            // The rate comes by LEFT JOIN and can be missing; an empty text then leaves adokulcs
            // unset instead of storing an empty rate.
            const QString kulcs = RateText(r.value(row, cKulcs));
            if (!kulcs.isEmpty()) t.adokulcs = kulcs;
            t.adoertek = decimal_tipus(r.value(row, foreign ? cLAfaHuf : cLAfa));
            t.bruttoar = decimal_tipus(r.value(row, cLBrutto));
            s.termek_szolgaltatas_tetelek.push_back(std::move(t));
        }
        // The list is empty here only for a header without lines. For type 6 the added line names
        // the invoice whose data changes; the other types get a neutral name.
        if (s.termek_szolgaltatas_tetelek.empty()) {
            // Every invoice of the file has a line: a document without lines
            // gets one that says what it is, with no amounts.
            TXMLTermek_szolgaltatas_tetelek_tipus t;
            t.termeknev = s.fejlec.szlatipus == kOkirat
                ? fileText(QStringLiteral("A(z) %1 számú számla adatainak módosítása").arg(hivatkozas))
                : QStringLiteral("Tétel nélküli bizonylat");
            t.besorszam = QStringLiteral("?");
            t.menny = QStringLiteral("0");
            t.mertekegys = QStringLiteral("db");
            t.nettoar = QStringLiteral("0");
            t.adoertek = QStringLiteral("0");
            t.bruttoar = QStringLiteral("0");
            s.termek_szolgaltatas_tetelek.push_back(std::move(t));
        }
        // Types 3, 4 and 6 carry a reference; for type 1 hivatkozas has stayed empty and no
        // element is added.
        if (!hivatkozas.isEmpty()) s.modosito_szla.push_back({fileText(hivatkozas)});
        s.zaradekok.penzforgelsz = penzforgelsz;
        doc.szamla.push_back(std::move(s));
        // keys[i] must belong to doc.szamla[i], because addVatGroups finds the invoice by that
        // index. The two vectors grow together here, so an invoice skipped or added in one alone
        // would give its VAT groups to another.
        keys.push_back(kod);
    }
    doc.export_szla_db = QString::number(doc.szamla.size());
    addVatGroups(conn, keys, doc.szamla);
    return doc;
}

// QSaveFile replaces the target only in commit(), so a failure leaves an earlier export of that
// name whole. The file's own error text is added to the message for the user.
void SaveAuditFile(const QByteArray& xml, const QString& fileName)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + fileName + QStringLiteral("\n")
                                  + f.errorString());
}

QString AuditDoneMessage(const QString& fileName)
{
    return QStringLiteral("A fájl elkészült, itt található: ") + fileName;
}

// The order of the steps matters: building may throw before a file exists, and saving may throw
// before the log is written, so a log entry stands for a completed file. The document is kept to
// the end because the entry gives its count of invoices.
QString RunAuditExport(TDM& dm, const AuditSelection& selection, const QDate& today, const QString& fileName,
                       const AuditProgress& progress)
{
    const TXMLSzamlak_tipus doc = BuildAuditExport(dm, selection, today, progress);
    SaveAuditFile(WriteSzamlak(doc), fileName);
    auditOf(dm).AddLogItem(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"),
                  QStringLiteral("%1 számla, fájl: %2").arg(doc.szamla.size()).arg(fileName));
    return AuditDoneMessage(fileName);
}

} // namespace tax
