#include "lists/stock/keszlet_datumra.h"

#include "analyses/sales/ertekesites_szuro.h"
#include "data/filter_period.h"

namespace lists {

using platform::Decimal;

QList<int> raktarKodok(const KeszletKeres& k)
{
    QList<int> out;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) out << r.kod;
    return out;
}

namespace {

QVariantList raktarParam(const KeszletKeres& k)
{
    QVariantList l;
    for (int kod : raktarKodok(k)) l << kod;
    return l;
}

// The legs of a line as the stock triggers take them: the direction of its
// document (kind and movement type), the source leg for issues and transfers,
// the target leg for receipts and transfers, none when both are the same
// warehouse. `rm`, `f` and `mn` are the line, its header and movement type.
const char* const kLabak =
    "CROSS JOIN LATERAL (SELECT bizonylat_keszlet_irany(f.bizonylat_fajta, mn.tipus) AS ir) i\n"
    "CROSS JOIN LATERAL (SELECT CASE WHEN i.ir IN (2, 3) THEN COALESCE(rm.forras_raktar_kod, 0) ELSE 0 END AS s0,\n"
    "                           CASE WHEN i.ir IN (1, 3) THEN COALESCE(rm.cel_raktar_kod, 0) ELSE 0 END AS t0) l0\n"
    "CROSS JOIN LATERAL (SELECT CASE WHEN l0.s0 <> 0 AND l0.s0 = l0.t0 THEN 0 ELSE l0.s0 END AS s,\n"
    "                           CASE WHEN l0.s0 <> 0 AND l0.s0 = l0.t0 THEN 0 ELSE l0.t0 END AS t) lab";

// The set-based retail prices at D: the default HUF price kind's last logged
// price up to D, else its current price (what get_kiskerar reads per item).
const char* const kKiskerForras =
    "kisker_fajta AS (SELECT e.kod FROM egysegarak e WHERE e.alapertelmezett = 1 AND e.deviza_nev = 'HUF'\n"
    "                  ORDER BY e.kod LIMIT 1),\n"
    "kisker_naplo AS (SELECT DISTINCT ON (n.tetel_kod) n.tetel_kod, n.egysegar, n.egysegar_brutto\n"
    "                   FROM tetel_egysegar_naplo n JOIN kisker_fajta kf ON kf.kod = n.egysegar_kod\n"
    "                  WHERE n.datum < CAST(:datum AS date) + 1\n"
    "                  ORDER BY n.tetel_kod, n.datum DESC, n.kod DESC)";
// The same per item as a table of its own.
const char* const kKiskerArTabla =
    "kisker_ar AS (SELECT te.tetel_kod,\n"
    "                     CASE WHEN kn.tetel_kod IS NOT NULL THEN kn.egysegar_brutto ELSE te.egysegar_brutto END AS brutto,\n"
    "                     CASE WHEN kn.tetel_kod IS NOT NULL THEN kn.egysegar ELSE te.egysegar END AS netto\n"
    "                FROM tetel_egysegar te JOIN kisker_fajta kf ON kf.kod = te.egysegar_kod\n"
    "                LEFT JOIN kisker_naplo kn ON kn.tetel_kod = te.tetel_kod\n"
    "              UNION ALL\n"
    "              SELECT kn.tetel_kod, kn.egysegar_brutto, kn.egysegar FROM kisker_naplo kn\n"
    "               WHERE NOT EXISTS (SELECT 1 FROM tetel_egysegar te JOIN kisker_fajta kf ON kf.kod = te.egysegar_kod\n"
    "                                  WHERE te.tetel_kod = kn.tetel_kod))";

// The warehouse rows of the items over W. An item has one row per
// warehouse, so over a single warehouse the rows are read as they are,
// without grouping them.
QString raktaronCte(const KeszletKeres& k)
{
    if (raktarKodok(k).size() == 1)
        return QStringLiteral(
            "raktaron AS (SELECT tetel_kod, COALESCE(minimum_keszlet, 0) AS minimum,\n"
            "                    COALESCE(maximum_keszlet, 0) AS maximum, rendelt, foglalt\n"
            "               FROM tetel_raktar WHERE raktar_kod = ANY(:raktarak))");
    return QStringLiteral(
        "raktaron AS (SELECT tetel_kod, sum(COALESCE(minimum_keszlet, 0)) AS minimum,\n"
        "                    sum(COALESCE(maximum_keszlet, 0)) AS maximum, sum(rendelt) AS rendelt, sum(foglalt) AS foglalt\n"
        "               FROM tetel_raktar WHERE raktar_kod = ANY(:raktarak) GROUP BY tetel_kod)");
}

// The window's filters on the item (the row set's own conditions included).
void tetelSzurok(SqlSzoveg& s, const KeszletKeres& k)
{
    // services never carry stock
    s.add(QStringLiteral("WHERE tetel.tetel_tipus <> 0"));
    tetelFeltetelek(s, {k.engkot, k.teteltipus, 0, k.fajtaSzuro, k.fajtaKod, k.fajtaNev});
    if (k.partnerKod != 0) {
        s.add(QStringLiteral("AND tetel.jellemzo_beszallito = :jellemzo_beszallito"));
        s.bind(QStringLiteral("jellemzo_beszallito"), k.partnerKod);
    }
    if (!k.fokonyviszam.isEmpty()) {
        s.add(QStringLiteral("AND tetel.kapcsolt_fokonyviszam = :fokonyviszam"));
        s.bind(QStringLiteral("fokonyviszam"), k.fokonyviszam);
    }
    static const char* const statuszok[] = {"AND tetel.hasznalatban = 0", "AND tetel.hasznalatban IN (1, 2, 3)",
                                            "AND tetel.hasznalatban = 1", "AND tetel.hasznalatban = 2",
                                            "AND tetel.hasznalatban = 3", "AND tetel.hasznalatban >= 0"};
    s.add(QLatin1String(statuszok[(k.statusz >= 0 && k.statusz < 6) ? k.statusz : 1]));
}

void kozosParameterek(SqlSzoveg& s, const KeszletKeres& k)
{
    s.bind(QStringLiteral("raktarak"), raktarParam(k));
    s.bind(QStringLiteral("datum"), k.datum);
}

// The item rows with their stock at D, before the list's own grouping. What
// is kept per item (the warehouse rows over W, the stock and its values, the
// retail prices) is put together by item code first, narrow, and only then
// joined to the item and its names.
void tetelSorok(SqlSzoveg& s, const KeszletKeres& k, bool osszesito)
{
    s.add(QStringLiteral("WITH mozgas AS (") + StockAtDate::mozgasCte() + QStringLiteral("),"));
    s.add(QLatin1String(kKiskerForras) + QStringLiteral(","));
    s.add(raktaronCte(k) + QStringLiteral(","));
    // Without the purchase-price right no cost leaves the database.
    const auto koltseg = [&](const char* kifejezes) {
        return k.beszerzesiAr ? QLatin1String(kifejezes) : QLatin1String("CAST(NULL AS numeric)");
    };
    s.add(QStringLiteral(
              "sorok AS (SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.szoveges_kod,\n"
              "  tetel.vonalkod AS \"Vonalkod\", tetel.csomagolasi_egyseg, %1 AS utolsobeszerzesiar, tetel.tetel_tipus,\n"
              "  tetel.kapcsolt_fokonyviszam, tetel.fajta1, tetel.fajta2, tetel.fajta3, tetel.fajta4, tetel.fajta5, tetel.fajta6,\n"
              "  f1.lang_0000040e AS fajta1_nev, f2.lang_0000040e AS fajta2_nev, f3.lang_0000040e AS fajta3_nev,\n"
              "  f4.lang_0000040e AS fajta4_nev, f5.lang_0000040e AS fajta5_nev, f6.lang_0000040e AS fajta6_nev,\n"
              "  mee.lang_0000040e AS mee, afa.afakulcs, e.minimum, e.maximum, e.rendelt, e.foglalt,\n"
              "  e.keszlet, %2 AS atlagar_osszeg, %3 AS fifo_osszeg,\n"
              "  %4 AS utolsobeszerzesiar_osszeg,\n"
              "  e.kiskerar_brutto, e.kiskerar,\n"
              "  e.minimum - CASE WHEN :rendelt_beszamit = 1 THEN e.rendelt ELSE 0 END\n"
              "    + CASE WHEN :foglalt_beszamit = 1 THEN e.foglalt ELSE 0 END - e.keszlet AS szukseglet\n"
              "FROM (SELECT tr.tetel_kod, tr.minimum, tr.maximum, tr.rendelt, tr.foglalt,\n"
              "             COALESCE(m.keszlet, 0) AS keszlet, COALESCE(m.atlagar_osszeg, 0) AS atlagar_osszeg,\n"
              "             COALESCE(m.fifo_osszeg, 0) AS fifo_osszeg,\n"
              "             CASE WHEN kn.tetel_kod IS NOT NULL THEN kn.egysegar_brutto ELSE te.egysegar_brutto END AS kiskerar_brutto,\n"
              "             CASE WHEN kn.tetel_kod IS NOT NULL THEN kn.egysegar ELSE te.egysegar END AS kiskerar\n"
              "        FROM raktaron tr\n"
              "        LEFT JOIN mozgas m ON m.tetel_kod = tr.tetel_kod\n"
              "        LEFT JOIN kisker_naplo kn ON kn.tetel_kod = tr.tetel_kod\n"
              "        LEFT JOIN (tetel_egysegar te JOIN kisker_fajta kf ON kf.kod = te.egysegar_kod)\n"
              "          ON te.tetel_kod = tr.tetel_kod) e\n"
              "JOIN tetel ON tetel.kod = e.tetel_kod\n"
              "JOIN tetel_fajtak f1 ON f1.kod = tetel.fajta1 JOIN tetel_fajtak f2 ON f2.kod = tetel.fajta2\n"
              "JOIN tetel_fajtak f3 ON f3.kod = tetel.fajta3 JOIN tetel_fajtak f4 ON f4.kod = tetel.fajta4\n"
              "JOIN tetel_fajtak f5 ON f5.kod = tetel.fajta5 JOIN tetel_fajtak f6 ON f6.kod = tetel.fajta6\n"
              "JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg\n"
              "JOIN afa_kulcs afa ON afa.kod = tetel.afa_kulcs")
              .arg(koltseg("tetel.utolsobeszerzesiar"), koltseg("e.atlagar_osszeg"), koltseg("e.fifo_osszeg"),
                   koltseg("tetel.utolsobeszerzesiar * e.keszlet")));
    s.bind(QStringLiteral("rendelt_beszamit"), k.rendelt ? 1 : 0);
    s.bind(QStringLiteral("foglalt_beszamit"), k.foglalt ? 1 : 0);
    tetelSzurok(s, k);
    // Completeness: the item lists keep items with stock other than 0, or
    // with none; the summaries count items with stock other than 0, or above 0.
    if (!osszesito) {
        if (k.teljesseg == 0) s.add(QStringLiteral("AND e.keszlet <> 0"));
        else if (k.teljesseg == 1) s.add(QStringLiteral("AND e.keszlet <= 0"));
    } else {
        if (k.teljesseg == 0) s.add(QStringLiteral("AND e.keszlet <> 0"));
        else if (k.teljesseg == 1) s.add(QStringLiteral("AND e.keszlet > 0"));
    }
    s.add(QStringLiteral(")"));
    kozosParameterek(s, k);
}

// The exact sums of a summary group; groups netting to zero stock drop out.
const char* const kCsoportOsszegek =
    "sum(sorok.keszlet) AS keszlet_osszeg, sum(sorok.atlagar_osszeg) AS atlagar_osszeg,\n"
    "  sum(sorok.fifo_osszeg) AS fifo_osszeg, sum(sorok.keszlet * COALESCE(sorok.kiskerar_brutto, 0)) AS kiskerar_osszeg";

} // namespace

void tetelFeltetelek(SqlSzoveg& s, const TetelSzuro& sz)
{
    if (sz.engkot == 1 || sz.engkot == 2) {
        s.add(QStringLiteral("  AND tetel.engedely_koteles = :engedely_koteles"));
        s.bind(QStringLiteral("engedely_koteles"), sz.engkot == 1 ? 1 : 0);
    }
    if (sz.teteltipus >= 1) {
        s.add(QStringLiteral("  AND tetel.tetel_tipus = :tetel_tipus"));
        s.bind(QStringLiteral("tetel_tipus"), sz.teteltipus - 1);
    }
    if (sz.fajtaSzuro) analyses::fajtaFeltetelek(s, sz.fajtaKod, sz.fajtaNev, QStringLiteral("  AND tetel.fajta%1 = :fajta%1"));
    if (sz.akcios == 1 || sz.akcios == 2) {
        s.add(QStringLiteral("  AND tetel.akcios = :akcios"));
        s.bind(QStringLiteral("akcios"), sz.akcios == 1 ? 1 : 0);
    }
}

QString StockAtDate::labak() { return QLatin1String(kLabak); }

QString StockAtDate::kiskerArCte() { return QLatin1String(kKiskerForras) + QStringLiteral(",\n") + QLatin1String(kKiskerArTabla); }

QString StockAtDate::mozgasCte(Valtozat v)
{
    // A receipt from outside: its own net value, except (stock variant) a
    // negative one that is no storno, which leaves at the cost it is held at.
    const QString kulsoAtlag = v == Valtozat::Keszlet
        ? QStringLiteral("CASE WHEN COALESCE(sor.netto_osszeg_huf, 0) >= 0 OR f.sztornozott_bizonylat_kod <> 0 "
                         "THEN COALESCE(sor.netto_osszeg_huf, 0) ELSE COALESCE(sor.forras_raktar_atlagar, 0) * sor.mennyiseg END")
        : QStringLiteral("COALESCE(sor.netto_osszeg_huf, 0)");
    const QString kulsoFifo = v == Valtozat::Keszlet
        ? QStringLiteral("CASE WHEN COALESCE(sor.netto_osszeg_huf, 0) >= 0 OR f.sztornozott_bizonylat_kod <> 0 "
                         "THEN COALESCE(sor.netto_osszeg_huf, 0) ELSE COALESCE(sor.forras_raktar_fifo_ar, 0) * sor.mennyiseg END")
        : QStringLiteral("COALESCE(sor.netto_osszeg_huf, 0)");
    // The legs as the stock triggers take them: the document's direction per
    // header, then per line `be` when it brings stock into W, `ki` when it
    // takes stock out of W (both for a transfer inside W, which nets to
    // zero), neither for a transfer within one warehouse, and `kulso` when
    // it comes from outside the firm. One row per item: what comes in to W
    // less what leaves W. No fence stands between the lines, their headers
    // and the sums (the direction function is parallel safe), so the server
    // may split the pass over the lines, their join to the headers and the
    // per-item sums among workers: at scale the lines touching W are joined
    // to the headers in one hashed pass; for a date long ago, with few
    // headers, the lines of those headers are looked up by index.
    return QStringLiteral(
               "SELECT sor.tetel_kod,\n"
               "  sum(CASE WHEN l.be THEN sor.mennyiseg ELSE 0 END - CASE WHEN l.ki THEN sor.mennyiseg ELSE 0 END) AS keszlet,\n"
               "  sum(CASE WHEN l.be THEN CASE WHEN l.kulso THEN %1\n"
               "           ELSE COALESCE(sor.forras_raktar_atlagar, 0) * sor.mennyiseg END ELSE 0 END\n"
               "      - CASE WHEN l.ki THEN COALESCE(sor.forras_raktar_atlagar, 0) * sor.mennyiseg ELSE 0 END) AS atlagar_osszeg,\n"
               "  sum(CASE WHEN l.be THEN CASE WHEN l.kulso THEN %2\n"
               "           ELSE COALESCE(sor.forras_raktar_fifo_ar, 0) * sor.mennyiseg END ELSE 0 END\n"
               "      - CASE WHEN l.ki THEN COALESCE(sor.forras_raktar_fifo_ar, 0) * sor.mennyiseg ELSE 0 END) AS fifo_osszeg\n"
               "FROM (SELECT rm.tetel_kod, rm.fej_kod, rm.mennyiseg, rm.netto_osszeg_huf, rm.forras_raktar_atlagar,\n"
               "             rm.forras_raktar_fifo_ar, rm.forras_raktar_kod, rm.cel_raktar_kod\n"
               "        FROM raktar_mozgas rm\n"
               "       WHERE rm.csak_fobizonylat_tetel = 0 AND rm.mennyiseg <> 0\n"
               "         AND (rm.cel_raktar_kod = ANY(:raktarak) OR rm.forras_raktar_kod = ANY(:raktarak))) sor\n"
               "JOIN (SELECT f.kod, f.sztornozott_bizonylat_kod, bizonylat_keszlet_irany(f.bizonylat_fajta, mn.tipus) AS ir\n"
               "        FROM raktar_mozgas_fej f LEFT JOIN mozgasnem mn ON mn.kod = f.mozgasnem_kod\n"
               "       WHERE f.datum <= CAST(:datum AS date)) f ON f.kod = sor.fej_kod\n"
               "CROSS JOIN LATERAL (SELECT f.ir IN (1, 3) AND sor.cel_raktar_kod = ANY(:raktarak)\n"
               "                             AND (f.ir <> 3 OR sor.forras_raktar_kod IS DISTINCT FROM sor.cel_raktar_kod) AS be,\n"
               "                           f.ir IN (2, 3) AND sor.forras_raktar_kod = ANY(:raktarak)\n"
               "                             AND (f.ir <> 3 OR sor.forras_raktar_kod IS DISTINCT FROM sor.cel_raktar_kod) AS ki,\n"
               "                           NOT (f.ir IN (2, 3) AND COALESCE(sor.forras_raktar_kod, 0) <> 0) AS kulso) l\n"
               "WHERE f.ir <> 0 AND (l.be OR l.ki)\n"
               "GROUP BY sor.tetel_kod")
        .arg(kulsoAtlag, kulsoFifo);
}

SqlSzoveg StockAtDate::tetelek(const KeszletKeres& k)
{
    SqlSzoveg s;
    tetelSorok(s, k, false);
    // only what the list shows, values and prints (the summaries' keys stay home)
    s.add(QStringLiteral(
        "SELECT kod, lang_0000040e, sor2, sor3, sor4, szoveges_kod, \"Vonalkod\", csomagolasi_egyseg, utolsobeszerzesiar,\n"
        "  fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, fajta6_nev, mee, afakulcs,\n"
        "  minimum, maximum, rendelt, foglalt, keszlet, atlagar_osszeg, fifo_osszeg, utolsobeszerzesiar_osszeg,\n"
        "  kiskerar_brutto, kiskerar, szukseglet\n"
        "FROM sorok"));
    static const char* const orders[] = {"ORDER BY lang_0000040e, sor2, sor3, sor4, kod", "ORDER BY sor2, lang_0000040e, kod",
                                         "ORDER BY sor3, lang_0000040e, kod", "ORDER BY sor4, lang_0000040e, kod"};
    s.add(QLatin1String(orders[(k.sorrend >= 0 && k.sorrend < 4) ? k.sorrend : 0]));
    return s;
}

SqlSzoveg StockAtDate::fokonyviSzamonkent(const KeszletKeres& k)
{
    SqlSzoveg s;
    tetelSorok(s, k, true);
    // An account named twice in fokonyviszamok gives its lowest row's name,
    // not two groups.
    s.add(QStringLiteral("SELECT sorok.kapcsolt_fokonyviszam, COALESCE(fsz.nev, '') AS nev,\n  ")
          + QLatin1String(kCsoportOsszegek));
    s.add(QStringLiteral("FROM sorok LEFT JOIN LATERAL (SELECT fk.nev FROM fokonyviszamok fk\n"
                         "  WHERE fk.fokonyviszam = sorok.kapcsolt_fokonyviszam ORDER BY fk.kod LIMIT 1) fsz ON true"));
    s.add(QStringLiteral("GROUP BY sorok.kapcsolt_fokonyviszam, fsz.nev"));
    s.add(QStringLiteral("HAVING sum(sorok.keszlet) <> 0"));
    s.add(QStringLiteral("ORDER BY sorok.kapcsolt_fokonyviszam, nev"));
    return s;
}

SqlSzoveg StockAtDate::fajtankent(const KeszletKeres& k)
{
    SqlSzoveg s;
    tetelSorok(s, k, true);
    const int szint = (k.fajtaSzint >= 1 && k.fajtaSzint <= 6) ? k.fajtaSzint : 1;
    s.add(QStringLiteral("SELECT cs.kod, cs.lang_0000040e,\n  ") + QLatin1String(kCsoportOsszegek));
    s.add(QStringLiteral("FROM sorok JOIN tetel_fajtak cs ON cs.kod = sorok.fajta%1").arg(szint));
    s.add(QStringLiteral("GROUP BY cs.kod, cs.lang_0000040e"));
    s.add(QStringLiteral("HAVING sum(sorok.keszlet) <> 0"));
    s.add(QStringLiteral("ORDER BY cs.kod, cs.lang_0000040e"));
    return s;
}

SqlSzoveg StockAtDate::egyediek(const KeszletKeres& k)
{
    SqlSzoveg s;
    s.add(QStringLiteral(
        "SELECT u.tetel_kod, u.egyedi_azonosito_kod, te.egyedi_azonosito, sum(u.szabad) AS szabad FROM (\n"
        "  SELECT tre.tetel_kod, tre.egyedi_azonosito_kod, tre.szabad FROM tetel_raktar_egyedi tre\n"
        "   WHERE tre.raktar_kod = ANY(:raktarak) AND CAST(:datum AS date) >= current_date\n"
        "  UNION ALL\n"
        "  SELECT rm.tetel_kod, e.egyedi_azonosito_kod,\n"
        "         CASE WHEN lab.t = ANY(:raktarak) THEN e.mennyiseg ELSE 0 END\n"
        "         - CASE WHEN lab.s = ANY(:raktarak) THEN e.mennyiseg ELSE 0 END\n"
        "    FROM raktar_mozgas_egyedi e\n"
        "    JOIN raktar_mozgas rm ON rm.kod = e.rm_kod\n"
        "    JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
        "    LEFT JOIN mozgasnem mn ON mn.kod = f.mozgasnem_kod\n")
          + QLatin1String(kLabak)
          + QStringLiteral(
              "\n   WHERE CAST(:datum AS date) < current_date AND e.csak_fobizonylat_tetel = 0\n"
              "     AND rm.csak_fobizonylat_tetel = 0 AND f.datum <= CAST(:datum AS date)\n"
              "     AND (lab.t = ANY(:raktarak) OR lab.s = ANY(:raktarak))\n"
              ") u JOIN tetel_egyedi te ON te.kod = u.egyedi_azonosito_kod\n"
              "GROUP BY u.tetel_kod, u.egyedi_azonosito_kod, te.egyedi_azonosito\n"
              "ORDER BY u.tetel_kod, u.egyedi_azonosito_kod"));
    kozosParameterek(s, k);
    return s;
}

Ertek ertekeles(Ertekelesmod mod, const TetelOsszegek& t)
{
    Ertek e;
    const auto egysegar = [&](const Decimal& osszeg) { return t.keszlet.isZero() ? Decimal() : osszeg / t.keszlet; };
    switch (mod) {
    case Ertekelesmod::Atlagar:
        e.osszeg = t.atlagar;
        e.egysegar = egysegar(e.osszeg);
        break;
    case Ertekelesmod::Fifo:
        e.osszeg = t.fifo;
        e.egysegar = egysegar(e.osszeg);
        break;
    case Ertekelesmod::KiskerBrutto:
        e.egysegar = t.kiskerBrutto;
        e.osszeg = e.egysegar * t.keszlet;
        break;
    case Ertekelesmod::KiskerNetto:
        e.egysegar = t.kiskerNetto;
        e.osszeg = e.egysegar * t.keszlet;
        break;
    case Ertekelesmod::UtolsoBeszerzesi:
        e.osszeg = t.utolsoBeszerzesiAr * t.keszlet;
        e.egysegar = egysegar(e.osszeg);
        break;
    }
    return e;
}

std::optional<Decimal> osszesitettErtek(Ertekelesmod mod, const Decimal& atlagar, const Decimal& fifo, const Decimal& kisker)
{
    switch (mod) {
    case Ertekelesmod::Atlagar: return atlagar;
    case Ertekelesmod::Fifo: return fifo;
    case Ertekelesmod::KiskerBrutto: return kisker;
    default: return std::nullopt;
    }
}

Decimal egeszre(const Decimal& d) { return d.rounded(0, platform::RoundingMode::HalfEven); }

QString egyediSzoveg(const QList<EgyediSor>& egyedek)
{
    if (egyedek.isEmpty()) return {};
    QStringList l;
    for (const EgyediSor& e : egyedek) {
        QString t = e.azonosito;
        if (e.szabad != Decimal(1)) t += QStringLiteral(" (") + e.szabad.toString().replace(u'.', u',') + u')';
        l << t;
    }
    return (u'[' + l.join(QStringLiteral(", ")) + u']').trimmed();
}

QString datumSzakaszSzoveg(const char* const (&cimek)[3], int datumFajta, const QDate& datum1, const QDate& datum2)
{
    return QString::fromUtf8(cimek[(datumFajta >= 0 && datumFajta < 3) ? datumFajta : 0]) + IniFunct::FilterPeriodText(datum1, datum2);
}

QString fajtaSzuroSzoveg(const std::array<QString, 6>& fajtaNev)
{
    QStringList f;
    for (const QString& n : fajtaNev) f << n;
    return QStringLiteral("Fajta: ") + f.join(QStringLiteral(", "));
}

} // namespace lists
