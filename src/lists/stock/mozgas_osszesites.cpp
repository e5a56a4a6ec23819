/*
 * Totals the stock movement lines of the ticked warehouses into groups and puts the result on a
 * printable report. One function builds the SQL as a chain of WITH steps: signed lines first, then
 * a retail price per item and date, then sums under the chosen grouping key. The list object opens
 * that statement, and while rows are read it rounds the exact sums and copies the one picked by
 * the valuation mode into the column the report prints. The request therefore has to be stored
 * before the query opens, since the calculated fields look into it. The filter line is worded from
 * the same request.
 */
#include "lists/stock/mozgas_osszesites.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace lists {

using platform::Decimal;

QString nincsRaktarUzenet() { return analyses::nincsRaktarUzenet(); }

// The position of each caption is the value of lista, and run() takes the report title by that
// index, so the order must follow the branches of the statement. Level names may be fewer than
// six: with two names given, i = 2 yields "Fajta 3. szerinti összesítés".
QStringList osszesitesFajtaFeliratok(const QStringList& fajtaSzintNevek)
{
    QStringList l{QStringLiteral("Tételenkénti")};
    for (int i = 0; i < 6; ++i)
        l << fajtaSzintNevek.value(i, QStringLiteral("Fajta %1.").arg(i + 1)) + QStringLiteral(" szerinti összesítés");
    l << QStringLiteral("Partnerenkénti") << QStringLiteral("Főkönyviszámonkénti") << QStringLiteral("Mozgásnemenkénti");
    return l;
}

// Indexed by datumFajta, in the same order as the column array in the statement and the labels in
// the filter line; change all three together. The captions of mozgasDatumFeliratok() run the other
// way round, so the two lists are not interchangeable.
const QStringList& osszesitesDatumFeliratok()
{
    static const QStringList l = {QStringLiteral("Bizonylat kelte"), QStringLiteral("Teljesítés dátuma"),
                                  QStringLiteral("Készlet vált. dátuma")};
    return l;
}

// The index is ertekelesmod and has to match the field order in the ertekek array of the
// constructor.
const QStringList& osszesitesErtekelesFeliratok()
{
    static const QStringList l = {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                  QStringLiteral("Kiskereskedelmi áron")};
    return l;
}

// Each line adds its quantity when lab.t is ticked and subtracts it when lab.s is. A transfer of 5
// pieces between two ticked warehouses gives 5 - 5 = 0, and its cost cancels as well; with only
// the lab.s side ticked it gives -5, and at a source average price of 200 the atlag value is
// -1000.
SqlSzoveg mozgasOsszesitesStatement(const MozgasOsszesitesKeres& k)
{
    SqlSzoveg s;
    // Unticked rows are in k.raktarak too, so the flag decides what is bound. run() has already
    // refused a request without a tick.
    QVariantList raktarak;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) raktarak << r.kod;
    s.bind(QStringLiteral("raktarak"), raktarak);
    s.bind(QStringLiteral("datum1"), k.datum1);
    s.bind(QStringLiteral("datum2"), k.datum2);
    static const char* const datumok[] = {"f.kelte", "f.telj_datum", "f.datum"};
    // The column name comes from this fixed array, and a datumFajta outside 0..2 falls back to
    // f.kelte, which keeps the index within bounds.
    const char* datum = datumok[(k.datumFajta >= 0 && k.datumFajta < 3) ? k.datumFajta : 0];
    // A NULL factor turns every product it multiplies into NULL, so without the price right both
    // cost columns still exist, with a numeric type, but carry no amount into the sums or the
    // report.
    const QString koltseg = k.beszerzesiAr ? QString() : QStringLiteral("CAST(NULL AS numeric) * ");
    // One row per line: what comes in to W less what leaves it; a receipt
    // from outside at its own net value whatever its sign; the revenue of the
    // line once, also when a transfer inside W takes both roles.
    s.add(QStringLiteral(
              "WITH vonalak AS (SELECT rm.tetel_kod, f.partner_kod, f.mozgasnem_kod, f.datum,\n"
              "  CASE WHEN lab.t = ANY(:raktarak) THEN rm.mennyiseg ELSE 0 END\n"
              "    - CASE WHEN lab.s = ANY(:raktarak) THEN rm.mennyiseg ELSE 0 END AS mennyiseg,\n"
              "  COALESCE(rm.netto_arbevetel_huf, 0) AS netto_arbevetel_huf,\n"
              "  COALESCE(rm.brutto_arbevetel_huf, 0) AS brutto_arbevetel_huf,\n"
              "  %1(CASE WHEN lab.t = ANY(:raktarak) THEN CASE WHEN lab.s = 0 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
              "        ELSE COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg END ELSE 0 END\n"
              "    - CASE WHEN lab.s = ANY(:raktarak) THEN COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg ELSE 0 END)"
              " AS atlag,\n"
              "  %1(CASE WHEN lab.t = ANY(:raktarak) THEN CASE WHEN lab.s = 0 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
              "        ELSE COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg END ELSE 0 END\n"
              "    - CASE WHEN lab.s = ANY(:raktarak) THEN COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg ELSE 0 END)"
              " AS fifo\n"
              "FROM raktar_mozgas rm\n"
              "JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
              "LEFT JOIN mozgasnem mn ON mn.kod = f.mozgasnem_kod\n"
              "JOIN tetel ON tetel.kod = rm.tetel_kod\n"
              "JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg\n"
              "JOIN afa_kulcs afa ON afa.kod = tetel.afa_kulcs\n")
              .arg(koltseg)
          + StockAtDate::labak() + u'\n'
          + QStringLiteral("WHERE rm.csak_fobizonylat_tetel = 0 AND %1 BETWEEN CAST(:datum1 AS date) AND CAST(:datum2 AS date)\n"
                           "  AND (lab.t = ANY(:raktarak) OR lab.s = ANY(:raktarak))")
                .arg(QLatin1String(datum)));
    // Zero means no restriction. The condition and its value are added together, so a parameter is
    // bound only when the text names it. All these conditions extend the WHERE of vonalak and must
    // come before its closing bracket.
    if (k.tetelKod != 0) {
        s.add(QStringLiteral("  AND rm.tetel_kod = :tetel_kod"));
        s.bind(QStringLiteral("tetel_kod"), k.tetelKod);
    }
    if (k.mozgasnemKod != 0) {
        s.add(QStringLiteral("  AND f.mozgasnem_kod = :mozgasnem_kod"));
        s.bind(QStringLiteral("mozgasnem_kod"), k.mozgasnemKod);
    }
    // An empty list means every partner, including lines whose header has none; once a partner is
    // given, lines without one no longer match.
    if (!k.partnerKodok.isEmpty()) {
        QVariantList p;
        for (int kod : k.partnerKodok) p << kod;
        s.add(QStringLiteral("  AND f.partner_kod = ANY(:partnerek)"));
        s.bind(QStringLiteral("partnerek"), p);
    }
    tetelFeltetelek(s, {k.engkot, k.teteltipus, k.akcios, k.fajtaSzuro, k.fajtaKod, k.fajtaNev});
    s.add(QStringLiteral("),"));
    // the retail price once per item and stock-change date
    s.add(QStringLiteral("arak AS (SELECT v.tetel_kod, v.datum, get_kiskerar(v.datum, v.tetel_kod) AS ar\n"
                         "  FROM (SELECT DISTINCT tetel_kod, datum FROM vonalak) v),"));
    const int lista = (k.lista >= 0 && k.lista < 10) ? k.lista : 0;
    // These four pieces fill %1 to %4 of csoportok: key, caption, extra text and the join they
    // need. Numeric keys are cast to text so that the kod column has one type in all ten lists.
    QString kulcs, csoport, egyeb, joinok;
    if (lista == 0) {
        kulcs = QStringLiteral("CAST(tetel.kod AS text)");
        csoport = QStringLiteral("tetel.lang_0000040e");
        egyeb = QStringLiteral("concat_ws(' ', NULLIF(tetel.sor2, ''), NULLIF(tetel.sor3, ''), NULLIF(tetel.sor4, ''))");
        joinok = QStringLiteral("JOIN tetel ON tetel.kod = v.tetel_kod");
    } else if (lista <= 6) {
        kulcs = QStringLiteral("CAST(fk.kod AS text)");
        csoport = QStringLiteral("fk.lang_0000040e");
        egyeb = QStringLiteral("fk.besorolas");
        // The level number completes the column name: lista 3 joins on tetel.fajta3. As an inner
        // join it totals only items whose column finds a row in tetel_fajtak.
        joinok = QStringLiteral("JOIN tetel ON tetel.kod = v.tetel_kod JOIN tetel_fajtak fk ON fk.kod = tetel.fajta%1").arg(lista);
    } else if (lista == 7) {
        kulcs = QStringLiteral("CAST(v.partner_kod AS text)");
        csoport = QStringLiteral("p.nev");
        egyeb = QStringLiteral("concat_ws(' ', NULLIF(p.iszam, ''), NULLIF(p.telepules, ''), NULLIF(p.cim, ''))");
        // The outer join keeps lines without a partner; they add up in one group with a NULL key
        // and caption.
        joinok = QStringLiteral("LEFT JOIN partner p ON p.kod = v.partner_kod");
    } else if (lista == 8) {
        kulcs = QStringLiteral("tetel.kapcsolt_fokonyviszam");
        csoport = QStringLiteral("tetel.kapcsolt_fokonyviszam");
        // The name is looked up after grouping, so a typed NULL holds the place of the column and
        // the groups depend on the account number alone.
        egyeb = QStringLiteral("CAST(NULL AS text)");
        joinok = QStringLiteral("JOIN tetel ON tetel.kod = v.tetel_kod");
    } else {
        kulcs = QStringLiteral("CAST(v.mozgasnem_kod AS text)");
        csoport = QStringLiteral("mn.lang_0000040e");
        egyeb = QStringLiteral("mn.lang_0000040e");
        joinok = QStringLiteral("LEFT JOIN mozgasnem mn ON mn.kod = v.mozgasnem_kod");
    }
    // arak has exactly one row per item and date, so the join cannot multiply lines. IS NOT
    // DISTINCT FROM also pairs two NULL dates, which a plain equals sign would drop. A missing
    // retail price counts as 0 instead of making the product NULL.
    s.add(QStringLiteral("csoportok AS (SELECT %1 AS kod, %2 AS csoport, %3 AS egyeb, sum(v.mennyiseg) AS mennyiseg,\n"
                         "  sum(v.netto_arbevetel_huf) AS netto_arbevetel_huf, sum(v.brutto_arbevetel_huf) AS brutto_arbevetel_huf,\n"
                         "  sum(v.atlag) AS atlagar_pontos, sum(v.fifo) AS fifo_pontos,\n"
                         "  sum(v.mennyiseg * COALESCE(a.ar, 0)) AS kiskerar_pontos\n"
                         "FROM vonalak v JOIN arak a ON a.tetel_kod = v.tetel_kod AND a.datum IS NOT DISTINCT FROM v.datum\n"
                         "%4\n"
                         "GROUP BY 1, 2, 3)")
              .arg(kulcs, csoport, egyeb, joinok));
    if (lista == 8)
        // the account's name from its lowest row, without a group per row
        s.add(QStringLiteral("SELECT c.kod, c.csoport, fn.nev AS egyeb, c.mennyiseg, c.netto_arbevetel_huf, c.brutto_arbevetel_huf,\n"
                             "  c.atlagar_pontos, c.fifo_pontos, c.kiskerar_pontos\n"
                             "FROM csoportok c LEFT JOIN LATERAL (SELECT fk.nev FROM fokonyviszamok fk\n"
                             "  WHERE fk.fokonyviszam = c.kod ORDER BY fk.kod LIMIT 1) fn ON true"));
    else
        s.add(QStringLiteral("SELECT * FROM csoportok c"));
    // Both final SELECTs must keep the alias c for this line. The key as second term gives groups
    // with the same caption a fixed order.
    s.add(QStringLiteral("ORDER BY c.csoport, c.kod"));
    return s;
}

// Optional filters appear only when set, by the same tests the statement uses for them. The names
// are taken from the request as they stand, so the caller must keep them in step with the codes.
QString mozgasOsszesitesSzuroSor(const MozgasOsszesitesKeres& k)
{
    auto add = [](const QString& l, const QString& t) { return IniFunct::AddFilterLabelText(l, t); };
    static const char* const datumok[] = {"Bizonylat kelte: ", "Teljesítés dátuma: ", "Készlet változás dátuma: "};
    QString l = add({}, datumSzakaszSzoveg(datumok, k.datumFajta, k.datum1, k.datum2));
    QStringList nevek;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) nevek << r.nev;
    l = add(l, QStringLiteral("Raktár: ") + nevek.join(QStringLiteral(", ")));
    if (k.mozgasnemKod != 0) l = add(l, QStringLiteral("Mozgásnem: ") + k.mozgasnemNev);
    if (k.tetelKod != 0) l = add(l, QStringLiteral("Tétel: ") + k.tetelNev);
    if (!k.partnerKodok.isEmpty()) l = add(l, QStringLiteral("Partner: ") + k.partnerNevek.join(QStringLiteral(", ")));
    if (k.fajtaSzuro) l = add(l, fajtaSzuroSzoveg(k.fajtaNev));
    return l;
}

MozgasOsszesites::MozgasOsszesites(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelekZReadOnlyQuery"))
    , m_conn(conn)
{
    using platform::db::FieldType;
    for (const char* n : {"atlagar", "fifo_ar", "kiskerar_osszeg", "osszeg"})
        m_query.addCalculatedField(QLatin1String(n), FieldType::Decimal);
    // Reads m_keres at the time a row is calculated, not when the list is built, so the valuation
    // mode in force is the one run() stored last.
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) {
        // whole numbers, halves to the even neighbour; no cost without the right
        const auto egesz = [&d](const char* mezo, const char* cel) {
            // Rounding is applied to the sum of the group, not to its lines: three lines of 0.4
            // make 1.2 and show as 1, where rounding each line would give 0. A NULL sum stays NULL
            // rather than becoming 0.
            platform::db::Field& f = d.fieldByName(QLatin1String(mezo));
            if (f.isNull()) d.fieldByName(QLatin1String(cel)).setNull();
            else d.fieldByName(QLatin1String(cel)).setAsDecimal(egeszre(f.asDecimal()));
        };
        egesz("atlagar_pontos", "atlagar");
        egesz("fifo_pontos", "fifo_ar");
        egesz("kiskerar_pontos", "kiskerar_osszeg");
        static const char* const ertekek[] = {"atlagar", "fifo_ar", "kiskerar_osszeg"};
        const int mod = (m_keres.ertekelesmod >= 0 && m_keres.ertekelesmod < 3) ? m_keres.ertekelesmod : 0;
        // Copies an already rounded field, so it has to follow the three egesz calls above; a NULL
        // cost is passed on as NULL.
        d.fieldByName(QStringLiteral("osszeg")).setValue(d.fieldByName(QLatin1String(ertekek[mod])).value());
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Raktármozgás összesítő");
    const QString m = analyses::osszegMaszk();
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Csoport"), QStringLiteral("csoport")),
                  {2, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), m, false, true},
                  analyses::szamOszlop(3, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel_huf")),
                  analyses::szamOszlop(4, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel_huf")),
                  analyses::szamOszlop(5, QStringLiteral("Nyilvántartási ár"), QStringLiteral("osszeg")),
                  analyses::szovegOszlop(6, QStringLiteral("Egyéb adat"), QStringLiteral("egyeb"))};
    m_report = analyses::listaReport(l);
    m_report->setName(QStringLiteral("QuickRep1"));
    m_report->title = l.cim;
}

MozgasOsszesites::~MozgasOsszesites() = default;

QString MozgasOsszesites::run(const MozgasOsszesitesKeres& k)
{
    bool van = false;
    for (const JeloltSor& r : k.raktarak) van = van || r.jelolt;
    // Refusing before m_keres is overwritten leaves the previous request and its opened query as
    // they were.
    if (!van) return nincsRaktarUzenet();
    m_keres = k;
    // Both cost columns are NULL without the price right, so the value column is switched to
    // retail, the one valuation that still has amounts.
    if (!m_keres.beszerzesiAr) m_keres.ertekelesmod = 2;
    analyses::lekerdezesNyit(m_query, mozgasOsszesitesStatement(m_keres),
                             QStringLiteral("raktarmozgas_osszesites_listaForm_TetelekZReadOnlyQuery.sql"));
    analyses::setFejSzovegek(*m_report, osszesitesFajtaFeliratok(m_keres.fajtaSzintNevek).value(m_keres.lista),
                             mozgasOsszesitesSzuroSor(m_keres));
    if (platform::report::Control* o = m_report->control(QStringLiteral("QRLabel_Tulajdonos")); o && m_conn)
        o->caption = IniFunct::GetTulajdonosLine(*m_conn);
    return {};
}

} // namespace lists
