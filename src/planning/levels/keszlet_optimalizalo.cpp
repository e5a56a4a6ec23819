/*
 * Builds the item query of one warehouse, computes a proposed level for its rows and writes the
 * proposals back. optimalizaloSorok runs the statement from optimalizaloSql, turns result rows
 * into OptSor and passes them through szamol, which fills the quotient, the valuation and the two
 * proposals. szintekIrasa later takes those rows, asks irandoSzint what a row would write and
 * updates tetel_raktar row by row. The write needs the request the rows were computed with: szamol
 * fills the proposal of the target alone, so a changed target would find zeros.
 */
#include "planning/levels/keszlet_optimalizalo.h"

#include <QtCore/QVariantList>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::levels {

using platform::Decimal;

namespace {

// The three choices of the permit and promotion filters: all, 1, 0.
void harmasSzuro(orders::Lekerdezes& q, int valasztas, const char* mezo)
{
    // The column name is pasted into the text, so pass literals here, not input. A row whose
    // column is null passes neither the 1 nor the 0 filter.
    if (valasztas == 1) q.add(QStringLiteral("  and (t.%1 = 1)").arg(QString::fromLatin1(mezo)));
    else if (valasztas == 2) q.add(QStringLiteral("  and (t.%1 = 0)").arg(QString::fromLatin1(mezo)));
}

} // namespace

// The fixed text ends inside the WHERE, so later pieces start with "and" and the ordering comes
// last. The CTE adds a line when the warehouse is its target and subtracts it when it is the
// source: 10 pieces received from outside for 1000 net, then 4 sent out at an average price of
// 100, leave 6 pieces worth 600. It has no lower date limit, because stock builds up from the
// first movement; datum1 bounds just the two sales functions. The inner join to m drops items
// without a matching movement.
orders::Lekerdezes optimalizaloSql(const OptimalizaloKeres& k)
{
    orders::Lekerdezes q;
    q.bind(QStringLiteral("raktar"), k.raktar);
    q.bind(QStringLiteral("datum1"), k.datum1);
    q.bind(QStringLiteral("datum2"), k.datum2);
    // get_kiskerar is given the day as yyyy-MM-dd text, while the other comparisons take the date
    // itself.
    q.bind(QStringLiteral("datum_str"), k.datum2.toString(Qt::ISODate));
    q.bind(QStringLiteral("alkalom"), k.alkalom);
    // No movement type ticked: a code no document carries.
    QVariantList mn;
    // The codes travel as one list value, which the statement reads twice: for the movement type
    // itself and for the type linked to it by kapcsolt_mozgas.
    for (int m : k.mozgasnemek) mn << m;
    if (mn.isEmpty()) mn << -1;
    q.bind(QStringLiteral("mozgasnemek"), mn);

    // The stock and its values at the end of the period: receipts from
    // outside at their net value, transfers in and everything out at the
    // source's average and FIFO prices; one pass, each line once per leg.
    q.add(QStringLiteral(
        "WITH m AS (\n"
        " SELECT rm.tetel_kod,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = :raktar THEN rm.mennyiseg ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = :raktar THEN rm.mennyiseg ELSE 0 END) AS mennyiseg,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = :raktar THEN\n"
        "        CASE WHEN COALESCE(rm.forras_raktar_kod, 0) = 0 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
        "             ELSE COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg END ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = :raktar\n"
        "           THEN COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg ELSE 0 END) AS atlagar_osszeg,\n"
        "  sum(CASE WHEN rm.cel_raktar_kod = :raktar THEN\n"
        "        CASE WHEN COALESCE(rm.forras_raktar_kod, 0) = 0 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
        "             ELSE COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg END ELSE 0 END\n"
        "    - CASE WHEN rm.forras_raktar_kod = :raktar\n"
        "           THEN COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg ELSE 0 END) AS fifo_osszeg\n"
        " FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
        " LEFT JOIN mozgasnem mt ON mt.kod = f.mozgasnem_kod\n"
        " WHERE rm.csak_fobizonylat_tetel = 0 AND f.datum <= :datum2\n"
        "   AND bizonylat_keszlet_irany(f.bizonylat_fajta, mt.tipus) <> 0\n"
        "   AND (rm.cel_raktar_kod = :raktar OR rm.forras_raktar_kod = :raktar)\n"
        "   and (f.mozgasnem_kod = ANY(:mozgasnemek)\n"
        "        OR f.mozgasnem_kod IN (SELECT kapcsolt_mozgas FROM mozgasnem\n"
        "                                WHERE kod = ANY(:mozgasnemek) AND kapcsolt_mozgas <> 0))\n"
        " GROUP BY rm.tetel_kod)\n"
        "SELECT t.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4,\n"
        " f1.lang_0000040e AS fajta1_nev, f2.lang_0000040e AS fajta2_nev, f3.lang_0000040e AS fajta3_nev,\n"
        " f4.lang_0000040e AS fajta4_nev, f5.lang_0000040e AS fajta5_nev, f6.lang_0000040e AS fajta6_nev,\n"
        " me.lang_0000040e AS mee, af.afakulcs,\n"
        " m.atlagar_osszeg, m.fifo_osszeg,\n"
        " m.mennyiseg * COALESCE(public.get_kiskerar(:datum_str, t.kod), 0) AS kiskerar_osszeg,\n"
        " _get_osszes_ert_menny(:raktar, t.kod, :datum1, :datum2) AS ossz_ert,\n"
        " _get_legnagyobb_ert_menny_min_alkalommal(:raktar, t.kod, :datum1, :datum2, :alkalom) AS max_ert,\n"
        " tr.szabad, tr.minimum_keszlet, tr.maximum_keszlet\n"
        "FROM tetel t\n"
        " JOIN m ON m.tetel_kod = t.kod\n"
        " JOIN tetel_raktar tr ON tr.tetel_kod = t.kod AND tr.raktar_kod = :raktar\n"
        " LEFT JOIN tetel_fajtak f1 ON f1.kod = t.fajta1\n"
        " LEFT JOIN tetel_fajtak f2 ON f2.kod = t.fajta2\n"
        " LEFT JOIN tetel_fajtak f3 ON f3.kod = t.fajta3\n"
        " LEFT JOIN tetel_fajtak f4 ON f4.kod = t.fajta4\n"
        " LEFT JOIN tetel_fajtak f5 ON f5.kod = t.fajta5\n"
        " LEFT JOIN tetel_fajtak f6 ON f6.kod = t.fajta6\n"
        " LEFT JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg\n"
        " LEFT JOIN afa_kulcs af ON af.kod = t.afa_kulcs\n"
        "WHERE (t.hasznalatban = 1) and (t.tetel_tipus <> 0 and t.tetel_tipus <> 9)"));
    harmasSzuro(q, k.engedely, "engedely_koteles");
    // The choice is one above the stored code because 0 is taken by "every item": choice 3 binds
    // 2. The value is bound in the same branch that adds its placeholder, which keeps text and
    // parameters in step.
    if (k.tetelTipus >= 1) {
        q.add(QStringLiteral("  and (t.tetel_tipus = :tetel_tipus)"));
        q.bind(QStringLiteral("tetel_tipus"), k.tetelTipus - 1);
    }
    q.fajtaSzuro(k.fajtaSzuro, k.fajta);
    if (k.beszallitoKod != 0) {
        q.add(QStringLiteral("  and t.jellemzo_beszallito = :beszallito"));
        q.bind(QStringLiteral("beszallito"), k.beszallitoKod);
    }
    harmasSzuro(q, k.akcios, "akcios");
    // Name prefixes in any case; the typed text matches itself.
    const std::pair<const QString*, const char*> nevek[] = {
        {&k.nev, "lang_0000040e"}, {&k.sor2, "sor2"}, {&k.sor3, "sor3"}, {&k.sor4, "sor4"}};
    for (const auto& [szoveg, mezo] : nevek) {
        // An empty prefix must add no condition: a bare % would still drop the rows whose column
        // is null.
        if (szoveg->isEmpty()) continue;
        // Each prefix gets a parameter name of its own, such as minta_sor2, so the four can stand
        // in one statement.
        const QString nev = QStringLiteral("minta_") + QString::fromLatin1(mezo);
        q.add(QStringLiteral("  and (upper(t.%1) like upper(:%2) ESCAPE '\\')").arg(QString::fromLatin1(mezo), nev));
        // The % is joined on after the escaping, so it stays a wildcard while the typed characters
        // do not become one.
        q.bind(nev, IniFunct::EscapeLike(*szoveg) + u'%');
    }
    // All four orders end in t.kod, which gives rows with equal names a fixed place from one run
    // to the next.
    static const char* const sorrendek[] = {"  order by t.lang_0000040e, t.sor2, t.sor3, t.sor4, t.kod",
                                            "  order by t.sor2, t.lang_0000040e, t.kod", "  order by t.sor3, t.lang_0000040e, t.kod",
                                            "  order by t.sor4, t.lang_0000040e, t.kod"};
    // An index outside 0 to 3 falls back to the order by name.
    q.add(QString::fromLatin1(sorrendek[k.sorrend >= 0 && k.sorrend < 4 ? k.sorrend : 0]));
    return q;
}

// Rounding up is done by a shift before the ordinary rounding: 1.02 becomes 1.519999999 and gives
// 2, while 3 becomes 3.499999999 and stays 3. A shift of 0.5 would make 3.5 of the 3 and round it
// to 4. Without the shift 2.5 gives 2 and 3.5 gives 4.
Decimal kerekit(const Decimal& x, bool mindigFelfele)
{
    static const Decimal r = *Decimal::parse(std::string_view("0.499999999"));
    return (mindigFelfele ? x + r : x).rounded(0, platform::RoundingMode::HalfEven);
}

// Needs osszErt, maxErt and the three value sums already set, and overwrites everything it
// computes, so it may run again on the same row. With osszErt 90, oszto 12, maxErt 4 and source
// Param1Es3, hanyados is 7.5, the sum 11.5 and the proposal 12.
void szamol(OptSor& s, const OptimalizaloKeres& k)
{
    // Cleared first, so a divisor of 0 or a missing total leaves no quotient from an earlier call.
    s.hanyados = std::nullopt;
    if (s.osszErt && k.oszto != 0) s.hanyados = *s.osszErt / Decimal(k.oszto);
    switch (k.ertekeles) {
    case Ertekeles::Atlagar: s.osszeg = s.atlagarOsszeg; break;
    case Ertekeles::Fifo: s.osszeg = s.fifoOsszeg; break;
    case Ertekeles::Kiskerar: s.osszeg = s.kiskerarOsszeg; break;
    case Ertekeles::UtolsoBeszerzesi: s.osszeg = std::nullopt; break;
    }
    const Decimal nulla;
    Decimal x;
    switch (k.forras) {
    // A missing parameter counts as 0 here, so Param1Es3 still gives a proposal when one of its
    // two parts is absent.
    case Forras::Param1: x = s.maxErt.value_or(nulla); break;
    case Forras::Param2: x = s.osszErt.value_or(nulla); break;
    case Forras::Param3: x = s.hanyados.value_or(nulla); break;
    case Forras::Param1Es3: x = s.hanyados.value_or(nulla) + s.maxErt.value_or(nulla); break;
    }
    // Rounding comes after the addition: 2.4 and 2.4 give 5, where rounding the parts first would
    // give 4.
    const Decimal uj = kerekit(x, k.mindigFelfele);
    s.ujMinimumKeszlet = k.cel == Cel::Minimum ? uj : nulla;
    s.ujMaximumKeszlet = k.cel == Cel::Maximum ? uj : nulla;
}

QList<OptSor> optimalizaloSorok(platform::db::Connection& conn, const OptimalizaloKeres& k, const QString& fajlNev)
{
    const platform::db::Result r = orders::futtat(conn, optimalizaloSql(k), fajlNev);
    // txt and dec flatten a null to an empty text or 0; opt keeps it, because the parameter filter
    // and the list must tell "no figure" from 0.
    auto txt = [&r](int row, const QString& c) { return r.isNull(row, c) ? QString() : r.asString(row, c); };
    auto dec = [&r](int row, const QString& c) { return r.isNull(row, c) ? Decimal() : r.asDecimal(row, c); };
    auto opt = [&r](int row, const QString& c) -> std::optional<Decimal> {
        if (r.isNull(row, c)) return std::nullopt;
        return r.asDecimal(row, c);
    };
    auto egesz = [](const Decimal& d) { return d.rounded(0, platform::RoundingMode::HalfEven); };
    QList<OptSor> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        OptSor s;
        s.osszErt = opt(i, QStringLiteral("ossz_ert"));
        s.maxErt = opt(i, QStringLiteral("max_ert"));
        // A row goes when both figures are null; a figure of 0 counts as present and keeps it.
        if (k.parameterSzuro && !s.osszErt && !s.maxErt) continue;
        s.kod = int(r.asInteger(i, QStringLiteral("kod")));
        s.nev = txt(i, QStringLiteral("lang_0000040e"));
        s.sor2 = txt(i, QStringLiteral("sor2"));
        s.sor3 = txt(i, QStringLiteral("sor3"));
        s.sor4 = txt(i, QStringLiteral("sor4"));
        for (int f = 0; f < 6; ++f) s.fajtaNev[f] = txt(i, QStringLiteral("fajta%1_nev").arg(f + 1));
        s.mee = txt(i, QStringLiteral("mee"));
        s.afakulcs = dec(i, QStringLiteral("afakulcs"));
        // Values are rounded row by row, so a printed total agrees with the rows above it: two
        // rows of 10.4 show 10 and 10 and add up to 20, not 21.
        s.atlagarOsszeg = egesz(dec(i, QStringLiteral("atlagar_osszeg")));
        s.fifoOsszeg = egesz(dec(i, QStringLiteral("fifo_osszeg")));
        s.kiskerarOsszeg = egesz(dec(i, QStringLiteral("kiskerar_osszeg")));
        s.szabad = dec(i, QStringLiteral("szabad"));
        s.minimumKeszlet = dec(i, QStringLiteral("minimum_keszlet"));
        s.maximumKeszlet = dec(i, QStringLiteral("maximum_keszlet"));
        // Comes last, since it copies one of the rounded sums and divides the total read above.
        szamol(s, k);
        out << s;
    }
    return out;
}

// With nemNullaz set, a proposal of 0 leaves a level of 5 alone; without it the 5 is overwritten
// by 0.
std::optional<Decimal> irandoSzint(const OptSor& s, const OptimalizaloKeres& k)
{
    const bool minimum = k.cel == Cel::Minimum;
    const Decimal p = minimum ? s.ujMinimumKeszlet : s.ujMaximumKeszlet;
    if (p.isZero() && k.nemNullaz) return std::nullopt;
    // The comparison uses the level as it was read, not as it stands at the moment of writing. A
    // null level was read as 0, so a proposal of 0 does not replace it.
    if (p == (minimum ? s.minimumKeszlet : s.maximumKeszlet)) return std::nullopt;
    return p;
}

IrasEredmeny szintekIrasa(TDM& dm, const OptimalizaloKeres& k, const QList<OptSor>& sorok,
                          const std::function<bool(int sorszam)>& lepes)
{
    IrasEredmeny e;
    // The write is the menu item's: its right holds on every road here.
    if (layoutsOf(dm).GetMenuVisible(IniFunct::MainTable.UserId, QString::fromLatin1(kMenuPont)) < 0) {
        e.hiba = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
        return e;
    }
    const bool minimum = k.cel == Cel::Minimum;
    // A column name cannot be a parameter, so the target picks one of two whole statements with
    // the same three parameters in the same order.
    const QString sql = minimum
        ? QStringLiteral("UPDATE tetel_raktar SET minimum_keszlet = $1::numeric WHERE raktar_kod = $2::integer AND tetel_kod = $3::integer")
        : QStringLiteral("UPDATE tetel_raktar SET maximum_keszlet = $1::numeric WHERE raktar_kod = $2::integer AND tetel_kod = $3::integer");
    int sorszam = 0;
    for (const OptSor& s : sorok) {
        // Counts skipped rows too, so the number handed to lepes reaches the size of the list.
        ++sorszam;
        // Asked before the row is touched: a false at row 5 leaves rows 1 to 4 done and row 5 as
        // it was. An empty function lets the run go to the end.
        if (lepes && !lepes(sorszam)) {
            e.megszakitva = true;
            break;
        }
        const std::optional<Decimal> p = irandoSzint(s, k);
        // A row with nothing to write gets no update and no audit entry, and is not counted in
        // irt.
        if (!p) continue;
        mainConnectionOf(dm).exec(sql, {QVariant::fromValue(*p), k.raktar, s.kod});
        const QString szint = p->toString();
        // The level that was not the target appears as a dash, as in "Minimum készlet:12; Maximum
        // készlet: -".
        const QString szoveg = QStringLiteral("Optimalizálás rögzítve: tetel_kod:") + QString::number(s.kod)
                               + QStringLiteral("; raktar_kod: ") + QString::number(k.raktar)
                               + (minimum ? QStringLiteral("; Minimum készlet:") + szint + QStringLiteral("; Maximum készlet: -")
                                          : QStringLiteral("; Minimum készlet: -; Maximum készlet: ") + szint);
        auditOf(dm).AddLogItem(QStringLiteral("TÉTEL-RAKTÁR"), szoveg);
        ++e.irt;
    }
    return e;
}

// Three separate reads fill the structure; where a row or value is missing, its defaults stand: no
// names, mode 0, purchase prices hidden, no warehouse binding.
OptimalizaloBeallitasok optimalizaloBeallitasok(platform::db::Connection& conn, const QString& userId)
{
    OptimalizaloBeallitasok b;
    const platform::db::Result m = conn.exec(
        QStringLiteral("SELECT kod, lang_0000040e AS nev FROM mozgasnem WHERE kod <> 0 AND hasznalatban = 1 AND sztorno = 0 "
                       "ORDER BY tipus, lang_0000040e"));
    for (int i = 0; i < m.rowCount(); ++i) b.mozgasnemek.append({int(m.asInteger(i, "kod")), m.asString(i, "nev")});
    const platform::db::Result n = conn.exec(
        QStringLiteral("SELECT tetel_nevsor2, tetel_nevsor3, tetel_nevsor4, arnyilvantartas_modja FROM _setup_main LIMIT 1"));
    if (n.rowCount()) {
        static const char* const sorok[] = {"tetel_nevsor2", "tetel_nevsor3", "tetel_nevsor4"};
        // A name that is null in the table leaves the QString null, which the window tests to put
        // its own caption there.
        for (int i = 0; i < 3; ++i)
            if (!n.isNull(0, QLatin1String(sorok[i]))) b.sorNevek[size_t(i)] = n.asString(0, QLatin1String(sorok[i]));
        if (!n.isNull(0, "arnyilvantartas_modja")) b.arnyilvantartas = int(n.asInteger(0, "arnyilvantartas_modja"));
    }
    // Should a user have several rows, the one with the lowest kod counts.
    const platform::db::Result u = conn.exec(
        QStringLiteral("SELECT coalesce(beszerzesiar_lathato, 0) AS lathato, coalesce(kizarolagos_raktar, 0) AS kotott, "
                       "coalesce(kizarolagos_raktar_kod, 0) AS sajat FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
        {userId});
    if (u.rowCount()) {
        // Only the value 1 grants the sight of prices, whereas any value other than 0 binds the
        // user to a warehouse.
        b.beszerzesiArLathato = u.asInteger(0, "lathato") == 1;
        b.raktarKotott = u.asInteger(0, "kotott") != 0;
        b.sajatRaktar = int(u.asInteger(0, "sajat"));
    }
    return b;
}

} // namespace planning::levels
