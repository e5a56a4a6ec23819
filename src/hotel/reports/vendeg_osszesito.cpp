/*
 * Produces two booking summaries and the filter lines printed with them. vendegOsszesito reads one
 * row per booking and guest category, gives each category a number at its first appearance, and
 * turns the rows into one record per booking with an array slot per category. The totals of guest
 * nights grow while reading; those of guests are added up in a second pass. forgalomOsszesito is a
 * plain list of bookings by arrival date. Both take the same filter, with its parameters in the
 * same order.
 */
#include "hotel/reports/vendeg_osszesito.h"

#include <map>

#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"

namespace hotel {

namespace {

// The inner part has one row per guest entry of a room-night within the period, numbered by
// arrival, booking, night, room and entry. The outer part groups them by booking and category: one
// room with 2 guests on the first night and 3 on the second gives vej 5 and fo 3. MIN(rn) puts the
// groups in order of first appearance, which the category numbers rely on. osszes_ej counts all
// room-nights of the booking, also those outside the period. The document joins are left joins, so
// a booking without one stays in.
const QString kSql = QStringLiteral(
    "WITH r AS ("
    " SELECT f.kod, e.szemely_fajta_kod AS fajta, COALESCE(e.fo, 0) AS fo,"
    "        row_number() OVER (ORDER BY f.erkezes_datum, f.kod, sz.datum, sz.szobak_kod, e.kod) AS rn"
    "   FROM _57_foglalas_fej f"
    "   JOIN _57_foglalas_szobak sz ON sz.fej_kod = f.kod AND sz.datum >= $1::date AND sz.datum <= $2::date"
    "   JOIN _57_foglalas_szobak_szemelyek e ON e.foglalas_szobak_kod = sz.kod"
    "  WHERE f.kod > 0 AND ($3::integer = 0 OR f.partner_kod = $3::integer)"
    "    AND ($4::integer = 0 OR f.fej_kod IN (SELECT i.forras_bizonylat_kod FROM raktar_mozgas_fej i"
    "         WHERE i.forras_bizonylat_fajta = $5::integer AND i.sztornozo_bizonylat_kod = 0 AND i.sztornozott_bizonylat_kod = 0)))"
    " SELECT r.kod, r.fajta, SUM(r.fo) AS vej, MAX(r.fo) AS fo, MIN(r.rn) AS elso,"
    "        COALESCE(f.statusz_kod, 0) AS statusz_kod, f.erkezes_datum, rm.bizonylatszam, b.partner_nev, b.partner_telepules,"
    "        b.partner_cim, b.partner_orszag, COALESCE(rm.brutto_arbevetel_vegosszeg, 0) AS brutto_arbevetel_vegosszeg,"
    "        sf.nev, COALESCE(sf.ifa_koteles, 0) AS ifa_koteles,"
    "        (SELECT count(*) FROM _57_foglalas_szobak x WHERE x.fej_kod = r.kod) AS osszes_ej"
    "   FROM r JOIN _57_foglalas_fej f ON f.kod = r.kod"
    "   LEFT JOIN raktar_mozgas_fej rm ON rm.kod = f.fej_kod AND rm.bizonylat_fajta = $5::integer"
    "   LEFT JOIN bizonylatszoveg_fej b ON b.fej_kod = rm.kod"
    "   JOIN _57_szemely_fajta sf ON sf.kod = r.fajta"
    "  GROUP BY r.kod, r.fajta, f.statusz_kod, f.erkezes_datum, rm.bizonylatszam, b.partner_nev, b.partner_telepules,"
    "        b.partner_cim, b.partner_orszag, rm.brutto_arbevetel_vegosszeg, sf.nev, sf.ifa_koteles"
    "  ORDER BY MIN(r.rn)");

} // namespace

VendegOsszesito vendegOsszesito(platform::db::Connection& conn, const VendegOsszesitoSzuro& szuro)
{
    // The values bind to $1 to $5 by position. Partner code 0 switches the partner condition off,
    // and the flag is passed as 1 or 0 because the SQL compares $4 with 0. $5 is used twice: as
    // the kind of the booking's own document and as the source kind of the invoices looked for.
    const auto r = conn.execPrepared(kSql, {szuro.datum1, szuro.datum2, szuro.partnerKod, szuro.csakSzamlazott ? 1 : 0,
                                                      ::kinds::Fajta::HotelFoglalas});
    VendegOsszesito out;
    std::map<int, int> szam;    // category code -> number - 1
    // Positions are kept rather than pointers, since the vector may move its elements as it grows.
    std::map<int, size_t> sorok; // booking -> row
    // Rows come in the order their categories and bookings first appear.
    for (int i = 0; i < r.rowCount(); ++i) {
        // A null reads as 0 here and as an empty string in t, so bookings without a document need
        // no special case.
        const auto n = [&](const char* c) { return r.isNull(i, QLatin1String(c)) ? 0 : int(r.asInteger(i, QLatin1String(c))); };
        const auto t = [&](const char* c) { return r.isNull(i, QLatin1String(c)) ? QString() : r.asString(i, QLatin1String(c)); };
        const int fajta = n("fajta");
        if (!szam.count(fajta)) {
            // The test comes before the new category is added: the 20th is still accepted, the
            // 21st throws, and the caller gets no partial summary.
            if (int(out.kategoriak.size()) == kMaxVendegKategoria)
                throw platform::UserError(QStringLiteral("Az időszakban %1-nál több vendégfajta szerepel, az összesítő nem készíthető el."
                                                         " Szűkítse az időszakot!")
                                              .arg(kMaxVendegKategoria),
                                          QStringLiteral("Összesítő táblázat"));
            // The size is taken before push_back, so the first category gets 0, the second 1, and
            // the number is also its index in kategoriak.
            szam[fajta] = int(out.kategoriak.size());
            out.kategoriak.push_back({fajta, t("nev"), n("ifa_koteles") == 1});
        }
        const int kod = n("kod");
        // The booking's own data is taken once, from its first row; later rows of the same booking
        // add only category figures.
        if (!sorok.count(kod)) {
            VendegOsszesitoSor s;
            s.kod = kod;
            s.statusz_kod = n("statusz_kod");
            s.erkezes_datum = r.isNull(i, QStringLiteral("erkezes_datum")) ? QDate() : r.asDate(i, QStringLiteral("erkezes_datum"));
            s.bizonylatszam = t("bizonylatszam");
            s.partner_nev = t("partner_nev");
            s.partner_telepules = t("partner_telepules");
            s.partner_cim = t("partner_cim");
            s.partner_orszag = t("partner_orszag");
            // No null test is needed, as the SQL already turns a missing total into 0.
            s.brutto_arbevetel_vegosszeg = r.asDecimal(i, QStringLiteral("brutto_arbevetel_vegosszeg"));
            s.Osszes_ej = n("osszes_ej");
            sorok[kod] = out.sorok.size();
            out.sorok.push_back(s);
        }
        // The reference is taken after the possible push_back above, which could have invalidated
        // it.
        VendegOsszesitoSor& s = out.sorok[sorok[kod]];
        const int p = szam[fajta];
        // How many categories there will be isn't known yet, so the arrays get the full 20 slots,
        // with new ones at 0. Repeating this for a later row of the booking changes nothing.
        s.s.resize(kMaxVendegKategoria);
        s.ej.resize(kMaxVendegKategoria);
        const int vej = n("vej");
        // Nights are added up while guests keep the highest value. With vej 5 and fo 3, s[p] grows
        // by 5, ej[p] becomes at least 3, and Osszes_fo grows by 5.
        s.s[p] += vej;
        s.ej[p] = std::max(s.ej[p], n("fo"));
        s.Osszes_fo += vej;
        // Each row's nights go to exactly one side, so the liable and non-liable nights together
        // make Osszes_fo.
        if (out.kategoriak[p].ifaKoteles) s.IFA_koteles_fo += vej;
        else s.NEM_IFA_koteles_fo += vej;
    }
    // Now the number of categories is final, and the arrays are cut to it: with 3 categories, 20
    // slots become 3. Nothing is lost, because no index reached beyond the last category.
    for (VendegOsszesitoSor& s : out.sorok) {
        s.s.resize(out.kategoriak.size());
        s.ej.resize(out.kategoriak.size());
        for (size_t p = 0; p < out.kategoriak.size(); ++p) {
            // The guest total adds up the peak of each category, even if the peaks fall on
            // different nights: at most 2 of one and 3 of another give 5.
            s.Osszes_vendeg += s.ej[p];
            if (out.kategoriak[p].ifaKoteles) s.IFA_koteles_vendeg += s.ej[p];
        }
    }
    // The list stays in arrival order.
    std::stable_sort(out.sorok.begin(), out.sorok.end(),
                     [](const VendegOsszesitoSor& a, const VendegOsszesitoSor& b) { return a.erkezes_datum < b.erkezes_datum; });
    // Bookings with the same arrival date have kept the order in which the statement first
    // returned them, since the sort is stable.
    return out;
}

namespace {

// A summary's filter line: the period after `cimke`, then the partner.
QString szuroSor(const QString& cimke, const VendegOsszesitoSzuro& szuro, const QString& partnerNev)
{
    const auto nap = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    QString s = IniFunct::AddFilterLabelText(QString(), cimke + nap(szuro.datum1) + QStringLiteral(" - ") + nap(szuro.datum2));
    // Code 0 stands for all partners, so no partner part is printed. The name comes from the
    // caller and isn't checked against the code.
    if (szuro.partnerKod != 0) s = IniFunct::AddFilterLabelText(s, QStringLiteral("Partner: ") + partnerNev);
    return s;
}

} // namespace

QString vendegOsszesitoSzuroSor(const VendegOsszesitoSzuro& szuro, const QString& partnerNev)
{
    return szuroSor(QStringLiteral("Időszak: "), szuro, partnerNev);
}

} // namespace hotel

namespace hotel {

// The period applies to the arrival date here, not to the room-nights: a booking that arrived the
// day before datum1 is left out, even if its guests stay on into the period.
std::vector<ForgalomSor> forgalomOsszesito(platform::db::Connection& conn, const VendegOsszesitoSzuro& szuro)
{
    // A booking without a matching document stays in the list with empty texts and a total of 0.
    // With $4 set, it must be the source of at least one document whose two sztorno codes are both
    // 0. Ordering by date and then code makes a later sort unnecessary.
    const auto r = conn.execPrepared(
        QStringLiteral(
            "SELECT f.erkezes_datum, rm.bizonylatszam, b.partner_nev, b.partner_telepules, b.partner_cim, b.partner_orszag,"
            "       COALESCE(rm.brutto_arbevetel_vegosszeg, 0) AS brutto_arbevetel_vegosszeg"
            "  FROM _57_foglalas_fej f"
            "  LEFT JOIN raktar_mozgas_fej rm ON rm.kod = f.fej_kod AND rm.bizonylat_fajta = $5::integer"
            "  LEFT JOIN bizonylatszoveg_fej b ON b.fej_kod = rm.kod"
            " WHERE f.erkezes_datum >= $1::date AND f.erkezes_datum <= $2::date"
            "   AND ($3::integer = 0 OR f.partner_kod = $3::integer)"
            "   AND ($4::integer = 0 OR f.fej_kod IN (SELECT i.forras_bizonylat_kod FROM raktar_mozgas_fej i"
            "        WHERE i.forras_bizonylat_fajta = $5::integer AND i.sztornozo_bizonylat_kod = 0 AND i.sztornozott_bizonylat_kod = 0))"
            " ORDER BY f.erkezes_datum, f.kod"),
        {szuro.datum1, szuro.datum2, szuro.partnerKod, szuro.csakSzamlazott ? 1 : 0, ::kinds::Fajta::HotelFoglalas});
    std::vector<ForgalomSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto t = [&](const char* c) { return r.isNull(i, QLatin1String(c)) ? QString() : r.asString(i, QLatin1String(c)); };
        // The values must follow the field order of ForgalomSor. Five neighbouring fields are
        // strings, so a swap among them would still compile.
        out.push_back({r.isNull(i, QStringLiteral("erkezes_datum")) ? QDate() : r.asDate(i, QStringLiteral("erkezes_datum")),
                       t("bizonylatszam"), t("partner_nev"), t("partner_telepules"), t("partner_cim"), t("partner_orszag"),
                       r.asDecimal(i, QStringLiteral("brutto_arbevetel_vegosszeg"))});
    }
    return out;
}

QString forgalomSzuroSor(const VendegOsszesitoSzuro& szuro, const QString& partnerNev)
{
    // The label differs from that of the guest summary because the same two dates select by
    // arrival here.
    return szuroSor(QStringLiteral("Megkezdett nap időszaka: "), szuro, partnerNev);
}

} // namespace hotel
