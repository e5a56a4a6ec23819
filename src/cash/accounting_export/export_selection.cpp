/*
 * Reads from the database what the accounting export writes: customer documents, supplier
 * invoices, partners, payment methods and the firm's code. The document statements join each
 * header with its lines and let rateSums() add one sum per VAT group, so one row comes back per
 * document. ExportDocuments keeps that result, finds the column positions once in its constructor
 * and turns a row into an ExportDocument only when at() is called. Its Kind says which columns the
 * statement has, so the statement, the constructor and at() must change together. Partners are all
 * read at once, with their texts passed through Windows-1250.
 */
#include "cash/accounting_export/export_selection.h"

#include <QtCore/QHash>

#include "data/ini_funct_codepage.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace cash {

namespace {

using platform::Decimal;
using platform::db::Result;

// Position of a rate in kExportRates, which is also its position in the netto and afa arrays; -1
// for a rate not in the list.
int rateIndex(int rate)
{
    for (size_t i = 0; i < kExportRates.size(); ++i)
        if (kExportRates[i] == rate) return int(i);
    return -1;
}

// A statement's columns by name, each looked up once: the result's own
// look-up compares every column's name each time, and a pass reads some
// forty columns of tens of thousands of rows.
class Columns {
public:
    explicit Columns(const Result& r) : m_r(r) {}
    int operator()(const QString& name) const
    {
        auto it = m_index.constFind(name);
        if (it == m_index.cend()) it = m_index.insert(name, m_r.requireColumn(name));
        return *it;
    }

private:
    // Only a reference is kept, so the result must outlive this object.
    const Result& m_r;
    // Mutable because the const look-up fills it on the first use of a name.
    mutable QHash<QString, int> m_index;
};

// SUM with a FILTER that no line passes gives NULL, not 0, so a document without lines of some
// rate relies on this.
Decimal dec(const Result& r, int row, int col) { return r.isNull(row, col) ? Decimal(0) : r.asDecimal(row, col); }
int num(const Result& r, int row, int col) { return r.isNull(row, col) ? 0 : int(r.asInteger(row, col)); }
// Looks the column up by name on each call, which suits small results; loops over many rows use
// stored positions or Columns.
int num(const Result& r, int row, const QString& col) { return num(r, row, r.requireColumn(col)); }

// The period's column: one of three, never from outside.
QString dateColumn(ExportDateField f)
{
    // A column name cannot be bound as a parameter, so it goes into the SQL text itself; this
    // switch limits it to fixed names.
    switch (f) {
    case ExportDateField::Kelte: return QStringLiteral("kelte");
    case ExportDateField::FizHatarido: return QStringLiteral("fiz_hatarido");
    case ExportDateField::TeljDatum: break;
    }
    return QStringLiteral("telj_datum");
}

QVariantList codeList(const QList<int>& codes)
{
    QVariantList out;
    for (int c : codes) out << c;
    return out;
}

// The sums by VAT group over the lines `line` joined with the keys `ak`.
QString rateSums(const QString& net, const QString& vat)
{
    QString s;
    // The first arg() fills %1 and %2 together, the second puts the rate into the three places of
    // %3 in each line. Rate 27 gives the columns netto27 and afa27, the names the ExportDocuments
    // constructor asks for.
    for (int rate : kExportRates)
        s += QStringLiteral(",\n  SUM(%1) FILTER (WHERE ak.afakulcs = %3 AND ak.mentes = 0) AS netto%3"
                            ",\n  SUM(%2) FILTER (WHERE ak.afakulcs = %3 AND ak.mentes = 0) AS afa%3")
                 .arg(net, vat)
                 .arg(rate);
    // The first four groups exclude each other through their flags. netto_fad does not look at
    // those flags, so a zero-rate reverse-charge line can be counted both there and in one of the
    // four; adding all five could count it twice. No VAT sums are needed, as the rate is 0.
    s += QStringLiteral(
             ",\n  SUM(%1) FILTER (WHERE ak.afakulcs = 0 AND ak.mentes = 1 AND ak.eus_tagorszagbeli_ertekesiteshez = 0"
             " AND ak.harmadik_orszagbeli_ertekesiteshez_am = 0) AS netto_"
             ",\n  SUM(%1) FILTER (WHERE ak.afakulcs = 0 AND ak.mentes = 0 AND ak.eus_tagorszagbeli_ertekesiteshez = 0"
             " AND ak.harmadik_orszagbeli_ertekesiteshez_am = 0) AS netto0"
             ",\n  SUM(%1) FILTER (WHERE ak.afakulcs = 0 AND ak.mentes = 0 AND ak.eus_tagorszagbeli_ertekesiteshez = 1"
             " AND ak.harmadik_orszagbeli_ertekesiteshez_am = 0) AS netto_eus"
             ",\n  SUM(%1) FILTER (WHERE ak.afakulcs = 0 AND ak.mentes = 0 AND ak.eus_tagorszagbeli_ertekesiteshez = 0"
             " AND ak.harmadik_orszagbeli_ertekesiteshez_am = 1) AS netto_3o"
             ",\n  SUM(%1) FILTER (WHERE ak.afakulcs = 0 AND ak.forditott_adozas = 1) AS netto_fad")
             .arg(net);
    return s;
}

} // namespace

// The rate must be one of kExportRates: for any other, rateIndex() gives -1, which becomes a huge
// index outside the array.
const Decimal& ExportDocument::nettoAt(int rate) const { return netto[size_t(rateIndex(rate))]; }
const Decimal& ExportDocument::afaAt(int rate) const { return afa[size_t(rateIndex(rate))]; }

std::vector<PaymentMethodLine> PaymentMethodLines(platform::db::Connection& conn)
{
    // The first two columns are read by position below, so their order in the SELECT matters.
    const Result r = conn.exec(QStringLiteral("SELECT kod, lang_0000040e, alapertelmezett FROM fizetesmod"));
    std::vector<PaymentMethodLine> out;
    for (int i = 0; i < r.rowCount(); ++i)
        // Row 0 is the register's empty "none" row: no payment method to tick.
        if (r.asInteger(i, 0) != 0)
            out.push_back({int(r.asInteger(i, 0)), r.asString(i, 1), num(r, i, QStringLiteral("alapertelmezett")) == 1});
    return out;
}

QString TensoftKod(platform::db::Connection& conn)
{
    // A NULL code and a missing owner row both come back as an empty text.
    const Result r = conn.exec(QStringLiteral("SELECT COALESCE(tensoft_kod::text, '') FROM tulajdonos LIMIT 1"));
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

SpecialPaymentMethods FindSpecialPaymentMethods(platform::db::Connection& conn)
{
    // The order is the meaning: the place of a statement here is the position SpecialPosition()
    // returns. The array type must not have more entries than there are statements, since the loop
    // below runs to its size.
    static const char* const statements[6] = {
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 0) AND (keszpenzes = 1) LIMIT 1",
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 1) AND (keszpenzes = 0) LIMIT 1",
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 1) AND (keszpenzes = 1) AND "
        "(UPPER(lang_0000040e) LIKE '%UTÁNVÉT%') LIMIT 1",
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 1) AND (keszpenzes = 1) AND "
        "(UPPER(lang_0000040e) LIKE '%CSEKK%') LIMIT 1",
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 0) AND (keszpenzes = 0) AND "
        "(UPPER(lang_0000040e) LIKE '%BANKKÁRTYA%') LIMIT 1",
        "SELECT kod FROM fizetesmod WHERE (halasztott_fizetesu = 1) AND (keszpenzes = 0) AND "
        "(UPPER(lang_0000040e) LIKE '%CSOP%') LIMIT 1",
    };
    SpecialPaymentMethods out;
    for (size_t i = 0; i < out.size(); ++i) {
        // The name patterns contain accented letters, so the bytes must be decoded as UTF-8 for
        // LIKE to match.
        const Result r = conn.exec(QString::fromUtf8(statements[i]));
        // With no matching method the entry stays unset, and SpecialPosition() skips it.
        if (r.rowCount() > 0 && !r.isNull(0, 0)) out[i] = int(r.asInteger(0, 0));
    }
    return out;
}

// The lowest matching position wins. A deferred non-cash method with CSOP in its name may be found
// by both statement 1 and statement 5; it then gets 1. The result 0 means either the first method
// or no match, so callers cannot tell these apart.
int SpecialPosition(const SpecialPaymentMethods& special, int kod)
{
    for (size_t i = 0; i < special.size(); ++i)
        if (special[i] && *special[i] == kod) return int(i);
    return 0;
}

// Only builds the text and its parameters; CustomerDocuments() runs them. `withPayments` adds to
// the statement in three places, the columns, the join and the GROUP BY, and these must stay in
// step.
ExportStatement CustomerStatement(const ExportSettings& s, const QList<int>& kinds, bool withPayments)
{
    const QString col = QStringLiteral("rmf.") + dateColumn(s.dateField);
    QString sql = QStringLiteral(
        "SELECT rmf.kod, rmf.partner_kod, rmf.bizonylatszam, rmf.bizonylat_fajta, rmf.fizetesmod_kod,\n"
        "  rmf.deviza_nev, rmf.deviza_arfolyam, rmf.folyamatos, rmf.telj_datum, rmf.kelte, rmf.fiz_hatarido,\n"
        "  rmf.sztornozott_bizonylat_kod, rmf.sztornozo_bizonylat_kod,\n"
        "  rmf.brutto_arbevetel_vegosszeg AS vegosszeg, pn.tipus AS penzeszkoz_tipus,\n"
        "  fm.halasztott_fizetesu,\n"
        "  COUNT(rm.kod) FILTER (WHERE rm.tetel_tipus = 10) AS eloleg_tetelek_szama");
    // The lines are summed as net and gross, so the VAT is their difference: 1270 gross and 1000
    // net give 270.
    sql += rateSums(QStringLiteral("rm.netto_arbevetel"), QStringLiteral("rm.brutto_arbevetel - rm.netto_arbevetel"));
    if (withPayments)
        sql += QStringLiteral(",\n  pay.fizetve, pay.penztar_bizonylat, pay.datum AS fizetes_datum");
    sql += QStringLiteral(
        "\nFROM raktar_mozgas_fej rmf\n"
        "LEFT JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod\n"
        "LEFT JOIN afa_kulcs ak ON ak.kod = rm.afakulcs\n"
        "LEFT JOIN penzeszkoz_nevek pn ON pn.kod = rmf.penzeszkoz_kod AND rmf.penzeszkoz_kod <> 0\n"
        "LEFT JOIN fizetesmod fm ON fm.kod = rmf.fizetesmod_kod\n");
    // The payments are summed to a single row per document before joining. Joined directly, two
    // payments and three lines would make six rows, and the VAT sums would double. fizetve adds up
    // all payments, while the receipt and the date come from the latest one with a positive
    // amount, the higher kod deciding on equal dates; without such a payment both are NULL.
    if (withPayments)
        sql += QStringLiteral(
            "LEFT JOIN LATERAL (SELECT SUM(pi.osszeg) AS fizetve,\n"
            "    (ARRAY_AGG(pi.penztar_bizonylat ORDER BY pi.datum DESC, pi.kod DESC) FILTER (WHERE pi.osszeg > 0))[1]"
            " AS penztar_bizonylat,\n"
            "    (ARRAY_AGG(pi.datum ORDER BY pi.datum DESC, pi.kod DESC) FILTER (WHERE pi.osszeg > 0))[1] AS datum\n"
            "  FROM penzeszkoz_iktato pi WHERE pi.raktar_mozgas_fej_kod = rmf.kod) pay ON true\n");
    // Both ends of the period are included. arg() fills only %1 and leaves the $ parameters for
    // the database.
    sql += QStringLiteral("WHERE rmf.bizonylat_fajta = ANY($1) AND rmf.c_userid NOT IN ('imported1', 'Imported')\n"
                          "  AND (%1 >= $2 AND %1 <= $3)\n"
                          "  AND rmf.fizetesmod_kod = ANY($4)\n")
               .arg(col);
    // These two filters are independent. With s.sztornozo off, documents with a nonzero
    // sztornozo_bizonylat_kod are gone, so no customer record can get the "S" mark in
    // FeladasRecord().
    if (!s.sztorno) sql += QStringLiteral("  AND (rmf.sztornozott_bizonylat_kod = 0)\n");
    if (!s.sztornozo) sql += QStringLiteral("  AND (rmf.sztornozo_bizonylat_kod = 0)\n");
    // The type and the deferred flag come from joined tables, so they must be grouped by as well;
    // each document has one of them, so this does not split its row.
    sql += QStringLiteral("GROUP BY rmf.kod, pn.tipus, fm.halasztott_fizetesu");
    if (withPayments) sql += QStringLiteral(", pay.fizetve, pay.penztar_bizonylat, pay.datum");
    // The kod settles the order of documents with equal numbers, so repeated exports list them
    // alike.
    sql += QStringLiteral("\nORDER BY rmf.bizonylatszam, rmf.kod");
    // The values must stand in the order of $1 to $4 above.
    return {sql, {codeList(kinds), s.datum1, s.datum2, codeList(s.fizetesmodok)}};
}

ExportDocuments CustomerDocuments(platform::db::Connection& conn, const ExportSettings& s, const QList<int>& kinds,
                                  bool withPayments)
{
    const ExportStatement st = CustomerStatement(s, kinds, withPayments);
    // The kind has to follow `withPayments`: the constructor requires the payment columns only for
    // CustomerWithPayments, and only then does the statement select them.
    return ExportDocuments(conn.exec(st.sql, st.params), withPayments ? ExportDocuments::Kind::CustomerWithPayments
                                                                      : ExportDocuments::Kind::Customer);
}

ExportDocuments SupplierInvoices(platform::db::Connection& conn, const ExportSettings& s)
{
    const QString col = QStringLiteral("szsz.") + dateColumn(s.dateField);
    QString sql = QStringLiteral(
        "SELECT szsz.kod, szsz.partner_kod, szsz.fizetesmod_kod, szsz.deviza_nev, szsz.bizonylatszam,\n"
        "  szsz.telj_datum, szsz.kelte, szsz.fiz_hatarido, szsz.brutto_vegosszeg AS vegosszeg,\n"
        "  pn.tipus AS penzeszkoz_tipus, fm.halasztott_fizetesu");
    // Supplier lines store their VAT amount, so it is summed directly instead of being taken as
    // gross minus net.
    sql += rateSums(QStringLiteral("t.netto_vegosszeg"), QStringLiteral("t.afa_vegosszeg"));
    sql += QStringLiteral("\nFROM szallitoi_szamlak szsz\n"
                          "LEFT JOIN szallitoi_szamlak_tetel t ON t.fej_kod = szsz.kod\n"
                          "LEFT JOIN afa_kulcs ak ON ak.kod = t.afakulcs_kod\n"
                          "LEFT JOIN penzeszkoz_nevek pn ON pn.kod = szsz.penzeszkoz_kod AND szsz.penzeszkoz_kod <> 0\n"
                          "LEFT JOIN fizetesmod fm ON fm.kod = szsz.fizetesmod_kod\n"
                          "WHERE szsz.kod <> 0 AND (%1 >= $1 AND %1 <= $2) AND szsz.fizetesmod_kod = ANY($3)\n"
                          "GROUP BY szsz.kod, pn.tipus, fm.halasztott_fizetesu\nORDER BY szsz.kod")
               .arg(col);
    // The numbering differs from the customer statement: there is no list of kinds, so the period
    // starts at $1.
    return ExportDocuments(conn.exec(sql, {s.datum1, s.datum2, codeList(s.fizetesmodok)}),
                           ExportDocuments::Kind::Supplier);
}

ExportDocuments::ExportDocuments(Result rows, Kind kind) : m_rows(std::move(rows)), m_kind(kind)
{
    // Bound to the member, because `rows` has already been moved from.
    const Result& r = m_rows;
    const auto col = [&r](const QString& name) { return r.requireColumn(name); };
    m_c.kod = col(QStringLiteral("kod"));
    m_c.partner_kod = col(QStringLiteral("partner_kod"));
    m_c.bizonylatszam = col(QStringLiteral("bizonylatszam"));
    m_c.fizetesmod_kod = col(QStringLiteral("fizetesmod_kod"));
    m_c.deviza_nev = col(QStringLiteral("deviza_nev"));
    m_c.telj_datum = col(QStringLiteral("telj_datum"));
    m_c.kelte = col(QStringLiteral("kelte"));
    m_c.fiz_hatarido = col(QStringLiteral("fiz_hatarido"));
    m_c.vegosszeg = col(QStringLiteral("vegosszeg"));
    m_c.penzeszkoz_tipus = col(QStringLiteral("penzeszkoz_tipus"));
    m_c.halasztott_fizetesu = col(QStringLiteral("halasztott_fizetesu"));
    // The names are made from the same kExportRates as in rateSums(), so a rate added to the list
    // needs no change here.
    for (size_t i = 0; i < kExportRates.size(); ++i) {
        m_c.netto[i] = col(QStringLiteral("netto%1").arg(kExportRates[i]));
        m_c.afa[i] = col(QStringLiteral("afa%1").arg(kExportRates[i]));
    }
    m_c.netto_ = col(QStringLiteral("netto_"));
    m_c.netto0 = col(QStringLiteral("netto0"));
    m_c.netto_fad = col(QStringLiteral("netto_fad"));
    // The supplier statement has no cancellation, advance or exchange-rate columns, so asking for
    // them must be avoided. rateSums() does add netto_eus and netto_3o, but they are not read for
    // suppliers, whose traits leave those fields zero.
    if (m_kind == Kind::Supplier) return;
    m_c.bizonylat_fajta = col(QStringLiteral("bizonylat_fajta"));
    m_c.deviza_arfolyam = col(QStringLiteral("deviza_arfolyam"));
    m_c.folyamatos = col(QStringLiteral("folyamatos"));
    m_c.sztornozott_bizonylat_kod = col(QStringLiteral("sztornozott_bizonylat_kod"));
    m_c.sztornozo_bizonylat_kod = col(QStringLiteral("sztornozo_bizonylat_kod"));
    m_c.eloleg_tetelek_szama = col(QStringLiteral("eloleg_tetelek_szama"));
    m_c.netto_eus = col(QStringLiteral("netto_eus"));
    m_c.netto_3o = col(QStringLiteral("netto_3o"));
    if (m_kind != Kind::CustomerWithPayments) return;
    m_c.fizetve = col(QStringLiteral("fizetve"));
    m_c.penztar_bizonylat = col(QStringLiteral("penztar_bizonylat"));
    m_c.fizetes_datum = col(QStringLiteral("fizetes_datum"));
}

// Reads the one column, so a caller can learn the partner without converting the whole row.
int ExportDocuments::partnerKod(int i) const { return num(m_rows, i, m_c.partner_kod); }

// Builds a new document from row `i` on each call; a caller that needs it several times should
// keep it. The early returns mirror those of the constructor, because positions it did not look up
// must not be used.
ExportDocument ExportDocuments::at(int i) const
{
    const Result& r = m_rows;
    ExportDocument d;
    d.kod = num(r, i, m_c.kod);
    d.partner_kod = num(r, i, m_c.partner_kod);
    d.bizonylatszam = r.asString(i, m_c.bizonylatszam);
    d.fizetesmod_kod = num(r, i, m_c.fizetesmod_kod);
    d.deviza_nev = r.asString(i, m_c.deviza_nev);
    d.telj_datum = r.asDate(i, m_c.telj_datum);
    d.kelte = r.asDate(i, m_c.kelte);
    d.fiz_hatarido = r.asDate(i, m_c.fiz_hatarido);
    d.vegosszeg = dec(r, i, m_c.vegosszeg);
    d.penzeszkoz_tipus = num(r, i, m_c.penzeszkoz_tipus);
    d.halasztott_fizetesu = num(r, i, m_c.halasztott_fizetesu);
    for (size_t k = 0; k < kExportRates.size(); ++k) {
        d.netto[k] = dec(r, i, m_c.netto[k]);
        d.afa[k] = dec(r, i, m_c.afa[k]);
    }
    d.netto_ = dec(r, i, m_c.netto_);
    d.netto0 = dec(r, i, m_c.netto0);
    d.netto_fad = dec(r, i, m_c.netto_fad);
    // The remaining members keep the defaults of ExportDocument.
    if (m_kind == Kind::Supplier) return d;
    d.bizonylat_fajta = num(r, i, m_c.bizonylat_fajta);
    d.deviza_arfolyam = dec(r, i, m_c.deviza_arfolyam);
    d.folyamatos = num(r, i, m_c.folyamatos);
    d.sztornozott_bizonylat_kod = num(r, i, m_c.sztornozott_bizonylat_kod);
    d.sztornozo_bizonylat_kod = num(r, i, m_c.sztornozo_bizonylat_kod);
    d.eloleg_tetelek_szama = num(r, i, m_c.eloleg_tetelek_szama);
    d.netto_eus = dec(r, i, m_c.netto_eus);
    d.netto_3o = dec(r, i, m_c.netto_3o);
    if (m_kind != Kind::CustomerWithPayments) return d;
    d.fizetve = dec(r, i, m_c.fizetve);
    d.penztar_bizonylat = r.asString(i, m_c.penztar_bizonylat);
    d.fizetes_datum = r.asDate(i, m_c.fizetes_datum);
    return d;
}

std::vector<ExportPartner> ExportPartners(platform::db::Connection& conn)
{
    // The EU flag is tested first, so a partner with both flags set becomes 'E'. The CASE always
    // yields one letter, which the at(0) below depends on.
    const Result r = conn.exec(QStringLiteral(
        "SELECT kod, partner_tipus, kata_adoalany, penzforgalmi_afas_adoalany,\n"
        "  CASE WHEN afa_mentes_forgalom_eu = 1 THEN 'E' WHEN afa_mentes_forgalom = 1 THEN 'K' ELSE 'B' END AS eunato,\n"
        "  nev, iszam, telepules, felir, cim, adoszam, bank_neve1, bankszamla1, telefon, adoszam_eu\n"
        "FROM partner ORDER BY kod"));
    std::vector<ExportPartner> out;
    out.reserve(size_t(r.rowCount()));
    const Columns c(r);
    // The receiving programs read Windows-1250: what it cannot hold is lost
    // here, as it would be on their side.
    const auto cp = [&](int row, const char* col, QByteArray* bytes = nullptr) {
        // The text is converted to Windows-1250 and back, so the fields hold just what survives
        // that code page. Where a caller passes `bytes`, the encoded form is kept too and matches
        // the text exactly.
        const QByteArray b = IniFunct::ToCp1250(r.asString(row, c(QString::fromLatin1(col))));
        if (bytes) *bytes = b;
        return IniFunct::FromCp1250(b);
    };
    for (int i = 0; i < r.rowCount(); ++i) {
        ExportPartner p;
        p.kod = num(r, i, c(QStringLiteral("kod")));
        p.partner_tipus = num(r, i, c(QStringLiteral("partner_tipus")));
        p.kata_adoalany = num(r, i, c(QStringLiteral("kata_adoalany")));
        p.penzforgalmi_afas_adoalany = num(r, i, c(QStringLiteral("penzforgalmi_afas_adoalany")));
        p.eunato = r.asString(i, c(QStringLiteral("eunato"))).at(0);
        p.nev = cp(i, "nev", &p.nev1250);
        p.iszam = cp(i, "iszam", &p.iszam1250);
        p.telepules = cp(i, "telepules", &p.telepules1250);
        p.felir = cp(i, "felir");
        p.cim = cp(i, "cim", &p.cim1250);
        p.adoszam = cp(i, "adoszam", &p.adoszam1250);
        p.bank_neve1 = cp(i, "bank_neve1");
        p.bankszamla1 = cp(i, "bankszamla1");
        p.telefon = cp(i, "telefon");
        p.adoszam_eu = cp(i, "adoszam_eu");
        out.push_back(std::move(p));
    }
    return out;
}

void SaveTensoftKod(platform::db::Connection& conn, const QString& kod)
{
    // There is no WHERE, so each row of tulajdonos gets the code, and TensoftKod() reads the same
    // one whichever row its LIMIT 1 picks.
    conn.exec(QStringLiteral("UPDATE tulajdonos SET tensoft_kod = $1"), {kod});
}

} // namespace cash
