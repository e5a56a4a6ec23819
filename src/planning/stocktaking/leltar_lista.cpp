/*
 * Builds one SQL statement for the count list, runs it and turns its result into rows with
 * shortage, surplus and values. The settings shape the text in sql (joins, scope, order), while
 * warehouse and date travel as parameters. olvas then reads each row, keeps null quantities as
 * empty optionals and hands the row to szamol, which needs the quantities and the purchase price
 * already filled. alsorok stands apart: it reads one item's count rows straight from the table.
 */
#include "planning/stocktaking/leltar_lista.h"

#include <cstring>

#include "data/temp_folder.h"
#include "planning/stocktaking/leltar_kozos.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

using platform::Decimal;
using platform::db::Result;

namespace planning::stocktaking {

QStringList leltarSorokFeliratok()
{
    return {QStringLiteral("Minden sor"),
            QStringLiteral("Csak hiány sorok"),
            QStringLiteral("Csak többlet sorok"),
            QStringLiteral("Csak hiány vagy többlet sorok"),
            QStringLiteral("Leltár egyező sorok (csak készleten levők)"),
            QStringLiteral("Csak leltársorok listázása")};
}

namespace {

// Filters after grouping, on an item's summed count and its book stock. A comparison with NULL is
// never true in SQL, so the one-sided cases are spelled out: an uncounted item with stock 5 has a
// NULL sum and would drop out of the shortages without the IS NULL branch.
QString having(LeltarSorok s)
{
    const QString S = QStringLiteral("SUM(l.mennyiseg)");
    const QString K = QStringLiteral("MAX(k.keszlet)");
    switch (s) {
    case LeltarSorok::Minden: return {};
    case LeltarSorok::CsakHiany: return QStringLiteral("HAVING (%1 < %2) OR (%1 IS NULL AND %2 IS NOT NULL)").arg(S, K);
    case LeltarSorok::CsakTobblet: return QStringLiteral("HAVING (%1 > %2) OR (%2 IS NULL AND %1 IS NOT NULL)").arg(S, K);
    case LeltarSorok::HianyVagyTobblet:
        return QStringLiteral("HAVING (%1 > %2) OR (%1 < %2) OR (%1 IS NULL AND %2 IS NOT NULL) "
                              "OR (%2 IS NULL AND %1 IS NOT NULL)")
            .arg(S, K);
    // Needs both sides present: counts of 4 and 6 match a stock of 10, but an item without count
    // rows or without movements gives NULL and is left out.
    case LeltarSorok::Egyezo: return QStringLiteral("HAVING %1 = %2").arg(S, K);
    case LeltarSorok::CsakLeltarsorok: return QStringLiteral("HAVING %1 IS NOT NULL").arg(S);
    }
    // Reached only by a value outside the enum; the list is then unfiltered, as with Minden.
    return {};
}

QString orderBy(const LeltarListaBeallitas& b)
{
    QStringList keys;
    // Category levels come before the chosen order, so the items of a group stand together; levels
    // outside 1 to 6 are skipped. Levels 2 and 5 with Sor2 give "ORDER BY t.fajta2, t.fajta5,
    // t.sor2, t.kod, ...".
    for (int level : b.csoportSzintek)
        if (level >= 1 && level <= 6) keys << QStringLiteral("t.fajta%1").arg(level);
    switch (b.sorrend) {
    case LeltarSorrend::Megnevezes: keys << QStringLiteral("t.lang_0000040e, t.kod, t.sor2, t.sor3, t.sor4"); break;
    case LeltarSorrend::Sor2: keys << QStringLiteral("t.sor2, t.kod, t.lang_0000040e, t.sor3, t.sor4"); break;
    case LeltarSorrend::Sor3: keys << QStringLiteral("t.sor3, t.kod, t.lang_0000040e, t.sor2, t.sor4"); break;
    case LeltarSorrend::Sor4: keys << QStringLiteral("t.sor4, t.kod, t.lang_0000040e, t.sor2, t.sor3"); break;
    }
    return QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", "));
}

} // namespace

QString LeltarLista::sql(const LeltarListaBeallitas& b)
{
    // The full count uses LEFT JOIN so that items with stock but no count row stay in the list.
    // The warehouse and idokozi conditions belong in the ON part: in WHERE they would remove
    // exactly those items.
    const QString leltarJoin = b.idokozi
        ? QStringLiteral("JOIN leltar l ON l.tetel_kod = t.kod AND l.raktar_kod = $1 AND l.idokozi = 1")
        : QStringLiteral("LEFT JOIN leltar l ON l.tetel_kod = t.kod AND l.raktar_kod = $1 AND l.idokozi = 0");
    const QString hasznalatban = b.idokozi ? QStringLiteral("t.hasznalatban = 1") : QStringLiteral("t.hasznalatban >= 1");
    const QString sorrend = b.idokozi ? QStringLiteral("ORDER BY t.kod") : orderBy(b);
    const QString szures = b.idokozi ? QString() : having(b.sorok);
    // The book stock from three disjoint sets of lines; UNION ALL, since two
    // identical lines of one document are two movements.
    const FajtaOszlopok fajtak = fajtaOszlopok();
    // Every selected column that is not aggregated must also stand in GROUP BY, so this list has
    // to follow the columns of fajtaOszlopok.
    QString fajtaGroup;
    for (int i = 1; i <= 6; ++i) fajtaGroup += QStringLiteral(", t.fajta%1, f%1.lang_0000040e").arg(i);
    // The joined stock repeats on each count row of an item, hence MAX and not SUM: counts of 3
    // and 4 against a stock of 10 give 7 and 10, where SUM would make the stock 20. A transfer
    // adds in its target warehouse and is subtracted in its source. The WHERE drops items that
    // have neither a nonzero count nor nonzero stock.
    return QStringLiteral(
               "WITH mozgas AS (\n"
               " SELECT m.tetel_kod, m.mennyiseg FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod\n"
               "  WHERE f.datum <= $2 AND m.cel_raktar_kod = $1 AND m.forras_raktar_kod = 0 AND m.csak_fobizonylat_tetel = 0\n"
               " UNION ALL\n"
               " SELECT m.tetel_kod, m.mennyiseg FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod\n"
               "  WHERE f.datum <= $2 AND m.cel_raktar_kod = $1 AND m.forras_raktar_kod <> 0 AND m.csak_fobizonylat_tetel = 0\n"
               " UNION ALL\n"
               " SELECT m.tetel_kod, -m.mennyiseg FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod\n"
               "  WHERE f.datum <= $2 AND m.forras_raktar_kod = $1 AND m.csak_fobizonylat_tetel = 0\n"
               "), keszlet AS (SELECT tetel_kod, SUM(mennyiseg) AS keszlet FROM mozgas GROUP BY tetel_kod)\n"
               "SELECT t.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, a.lang_0000040e AS afakulcs, me.lang_0000040e AS mee,\n"
               " SUM(l.mennyiseg) AS leltarozott, MAX(k.keszlet) AS keszlet, SUM(l.mennyiseg * l.kisker_ar) AS ertek,\n"
               " t.utolsobeszerzesiar%1\n"
               "FROM tetel t\n"
               " %6\n"
               " LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg\n"
               " LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs%2\n"
               " LEFT JOIN keszlet k ON k.tetel_kod = t.kod\n"
               "WHERE %7 AND t.tetel_tipus <> 0 AND (l.mennyiseg <> 0 OR k.keszlet <> 0)\n"
               "GROUP BY t.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, a.lang_0000040e, me.lang_0000040e,\n"
               " t.utolsobeszerzesiar%3\n"
               "%4\n%5")
        .arg(fajtak.oszlopok, fajtak.joinok, fajtaGroup, szures, sorrend, leltarJoin, hasznalatban);
}

void LeltarLista::szamol(LeltarListaSor& s, bool beszerzesiArLathato)
{
    // An uncounted item with stock 8 and a last purchase price of 250 gets a shortage of 8, worth
    // 2000, and a surplus of 0.
    elteresSzamol(s, s.leltarozott.value_or(Decimal()), s.keszlet.value_or(Decimal()), beszerzesiArLathato);
    static const QString vonal(20, u'_');
    s.vonal = vonal;
}

QList<LeltarListaSor> LeltarLista::olvas(platform::db::Connection& conn, const LeltarListaBeallitas& b)
{
    const QString text = sql(b);
    IniFunct::WriteTempText(QStringLiteral("Vakleltar_kezelesForm_LeltarZReadOnlyQuery.sql"), text.toUtf8(), true);
    const Result r = conn.exec(text, {b.raktarKod, b.datum});
    QList<LeltarListaSor> out;
    out.reserve(r.rowCount());
    // VAT key, unit and the movement kinds' names repeat from row to row: a
    // value equal to the row before's shares its text instead of a copy per row.
    struct Ismetlodo {
        QByteArray nyers;
        QString szoveg;
        // Marks a slot not yet filled. Without it an empty first value would equal the empty nyers
        // and skip the conversion.
        bool ures = true;
    };
    // One slot per column, since a value is compared with the earlier one of its own column: 0 to
    // 5 hold the category names, 6 the VAT key, 7 the unit.
    std::array<Ismetlodo, 8> ismetlodok;
    const auto ismetlodo = [&r](Ismetlodo& m, int i, int c) {
        const char* t = r.rawText(i, c);
        // A null leaves the slot untouched, so the same value after it is still shared.
        if (!t) return QString();
        const int n = r.rawLength(i, c);
        // The lengths are compared first, so memcmp stays within both buffers; the text is
        // converted only when the bytes differ.
        if (m.ures || m.nyers.size() != n || std::memcmp(m.nyers.constData(), t, size_t(n)) != 0) {
            m.nyers = QByteArray(t, n);
            m.szoveg = r.asString(i, c);
            m.ures = false;
        }
        return m.szoveg;
    };
    const auto oszlop = [&r](const char* nev) { return r.requireColumn(QLatin1String(nev)); };
    const int kod = oszlop("kod"), nev = oszlop("lang_0000040e"), sor2 = oszlop("sor2"), sor3 = oszlop("sor3"),
              sor4 = oszlop("sor4"), afa = oszlop("afakulcs"), mee = oszlop("mee"), leltarozott = oszlop("leltarozott"),
              keszlet = oszlop("keszlet"), ertek = oszlop("ertek"), utolso = oszlop("utolsobeszerzesiar");
    const FajtaHelyek fajta = fajtaHelyek(r);
    for (int i = 0; i < r.rowCount(); ++i) {
        // Filled where it stays: a row is wide (a dozen amounts), a copy of
        // each would cost as much as reading it.
        LeltarListaSor& s = out.emplace_back();
        s.kod = int(r.asInteger(i, kod));
        s.nev = r.asString(i, nev);
        s.sor2 = r.asString(i, sor2);
        s.sor3 = r.asString(i, sor3);
        s.sor4 = r.asString(i, sor4);
        s.afakulcs = ismetlodo(ismetlodok[6], i, afa);
        s.mee = ismetlodo(ismetlodok[7], i, mee);
        s.leltarozott = optDecimal(r, i, leltarozott);
        s.keszlet = optDecimal(r, i, keszlet);
        s.ertek = optDecimal(r, i, ertek);
        s.utolsobeszerzesiar = r.asDecimal(i, utolso);
        for (int f = 0; f < 6; ++f) {
            // A null category becomes code 0, while its name stays an empty text.
            s.fajta[f] = r.isNull(i, fajta.fajta[size_t(f)]) ? 0 : int(r.asInteger(i, fajta.fajta[size_t(f)]));
            s.fajtaNev[f] = ismetlodo(ismetlodok[size_t(f)], i, fajta.nev[size_t(f)]);
        }
        // Must come last in the row: it works from the quantities and the purchase price set
        // above.
        szamol(s, b.beszerzesiArLathato);
    }
    return out;
}

QList<LeltarAlsor> LeltarLista::alsorok(platform::db::Connection& conn, int raktarKod, int tetelKod)
{
    // Without a condition on idokozi, full and interim rows of the same remark and price add up: 2
    // and 3 become one line of 5. The columns are read by position below, so their order in the
    // SELECT matters.
    const Result r = conn.exec(
        QStringLiteral("SELECT megjegyzes, kisker_ar, SUM(mennyiseg) AS mennyiseg FROM leltar "
                       "WHERE raktar_kod = $1 AND tetel_kod = $2 GROUP BY megjegyzes, kisker_ar ORDER BY megjegyzes"),
        {raktarKod, tetelKod});
    QList<LeltarAlsor> out;
    for (int i = 0; i < r.rowCount(); ++i) out << LeltarAlsor{r.asString(i, 0), r.asDecimal(i, 1), r.asDecimal(i, 2)};
    return out;
}

} // namespace planning::stocktaking
