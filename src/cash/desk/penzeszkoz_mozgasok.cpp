/*
 * Lists the movements of one cash desk or bank account and carries out the actions offered on a
 * listed row: cancelling a voucher, deleting a manual entry and preparing the search for a
 * supplier invoice. lista() builds its statement from a MozgasSzuro and returns rows that the
 * other methods take back as input, so those rows may be out of date by then. A row's
 * penztar_bizonylat_irany decides what can be done with it: nonzero marks a voucher, which can be
 * cancelled but not deleted, and zero an entry that can be deleted. Sztorno() and Torles() both go
 * through jogEllenorzes() before they change data.
 */
#include "cash/desk/penzeszkoz_mozgasok.h"

#include "cash/desk/cash_text.h"
#include "cash/desk/iktato_sor.h"

#include "data/cash_service.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/lang_service.h"
#include "data/user_layouts.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace cash {

PenzeszkozMozgasok::PenzeszkozMozgasok(TDM& dm)
    : m_dm(dm)
{
}

// Gives the filter's own choice, or the default HUF one when the filter holds 0.
int PenzeszkozMozgasok::penzeszkoz(const MozgasSzuro& s) const
{
    return s.peszk != 0 ? s.peszk : dminfo::GetAlapertelmezettPenzeszkoz(mainConnectionOf(m_dm), 2, QStringLiteral("HUF"));
}

bool PenzeszkozMozgasok::telephelyhezKotott() const
{
    QString bound;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT kizarolagos_raktar FROM _setup WHERE userid = $1 LIMIT 1"), bound,
                        {IniFunct::MainTable.UserId});
    return bound == QStringLiteral("1");
}

// Finds the cash desk of the site the user is bound to. The result is 0 when the user has no setup
// row, is not bound, has no site code, or the site has no linked row of tipus 1. With several, the
// lowest kod wins, so the answer is stable.
int PenzeszkozMozgasok::telephelyPenztar() const
{
    const platform::db::Result u = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kizarolagos_raktar, kizarolagos_raktar_kod FROM _setup WHERE userid = $1 LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (!u.rowCount() || u.asInteger(0, 0) != 1 || u.asInteger(0, 1) == 0) return 0;
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kod FROM penzeszkoz_nevek WHERE kapcsolt_telephely = $1::integer AND tipus = 1 "
                       "order by kod LIMIT 1"),
        {u.asInteger(0, 1)});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

// Takes the filter by reference because a voucher-number search writes its year back into datum1
// and datum2, where the caller can read the period really used.
std::vector<MozgasSor> PenzeszkozMozgasok::lista(MozgasSzuro& s) const
{
    const int peszk = penzeszkoz(s);
    QString sql = QStringLiteral(
        "select kod, datum, penztar_bizonylat, raktar_mozgas_fej_kod, penztar_bizonylat_irany, partner_kod, "
        "szallitoi_szamlak_kod, forras_penzeszkoz, cel_penzeszkoz, megjegyzes, "
        "(SELECT nev FROM partner WHERE penzeszkoz_iktato.partner_kod = partner.kod)||'' as nev, bizonylatszam, "
        "osszeg, fokonyviszam, c_date, c_time::text as c_time "
        "from penzeszkoz_iktato "
        "where penzeszkoz_iktato.datum >= $1::date and penzeszkoz_iktato.datum <= $2::date "
        "and ((forras_penzeszkoz = $3::integer) or (cel_penzeszkoz = $3::integer)) ");
    QVariantList params;
    QString extra;
    // Adds a value and returns its placeholder. $1 to $3 are taken by the two dates and the
    // account, so the first extra value becomes $4 (size 1 + 3). A new fixed parameter would mean
    // changing this offset and the `all` list together.
    const auto bind = [&params](const QVariant& v) {
        params << v;
        return QStringLiteral("$%1").arg(params.size() + 3);
    };
    if (s.partner != 0) extra += QStringLiteral("  and (partner_kod = ") + bind(qlonglong(s.partner)) + QStringLiteral("::integer) ");
    if (s.csakFobizonylat) extra += QStringLiteral("  and (raktar_mozgas_fej_kod <> 0) ");
    if (!s.bizonylatszam.isEmpty())
        extra += QStringLiteral("  and (penzeszkoz_iktato.bizonylatszam like ") + bind(s.bizonylatszam) + QStringLiteral(") ");
    if (!s.penztarSzam.trimmed().isEmpty()) {
        // The number is padded to seven digits after the year: year 2024 and "123" give
        // "2024/0000123". A longer number is kept whole. With the prefix "BP" the search is for
        // exactly "BP2024/0000123"; without one, any prefix matches through the leading "%".
        const QString szam = QString::number(s.penztarEv) + u'/' + s.penztarSzam.trimmed().rightJustified(7, u'0');
        if (s.penztarElotag.trimmed().isEmpty())
            extra += QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat like ")
                     + bind(QStringLiteral("%") + LikeEscaped(szam)) + QStringLiteral(") ");
        else
            extra += QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat = ")
                     + bind(s.penztarElotag.trimmed() + szam) + QStringLiteral(") ");
        // Incoming and outgoing vouchers are searched separately, so a number used in both
        // directions does not bring up both. Rows with direction 0 drop out of this search.
        extra += s.penztarBe ? QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat_irany > 0) ")
                             : QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat_irany < 0) ");
        // The search covers its year.
        s.datum1 = QDate(s.penztarEv, 1, 1);
        s.datum2 = QDate(s.penztarEv, 12, 31);
    }
    // strpos looks for the text literally and case-sensitively, so "%" and "_" need no escaping
    // here.
    if (!s.megjegyzes.isEmpty())
        extra += QStringLiteral("  and (strpos(penzeszkoz_iktato.megjegyzes, ") + bind(s.megjegyzes) + QStringLiteral(") > 0) ");
    // A prefix search: "38" finds every account number starting with 38. The "%" is added after
    // escaping so that it stays a wildcard.
    if (!s.fokonyviszam.isEmpty())
        extra += QStringLiteral("  and (fokonyviszam like ") + bind(LikeEscaped(s.fokonyviszam) + u'%') + QStringLiteral(") ");
    // 1 keeps the movements that do not leave this account, 2 those that do; other values keep
    // both. Both reuse $3 and bind nothing new.
    if (s.teljesseg == 1) extra += QStringLiteral("  and (forras_penzeszkoz <> $3::integer) ");
    if (s.teljesseg == 2) extra += QStringLiteral("  and (forras_penzeszkoz = $3::integer) ");
    // Within a day, incoming vouchers come first, then entries with direction 0, then outgoing
    // ones; kod settles ties.
    sql += extra + QStringLiteral("   order by penzeszkoz_iktato.datum asc, penztar_bizonylat_irany desc, kod");

    // Put together only now, since the voucher search above may have replaced the dates. The order
    // must follow the numbering: $1, $2, $3, then the bound extras.
    QVariantList all{s.datum1, s.datum2, qlonglong(peszk)};
    all += params;
    const platform::db::Result r = mainConnectionOf(m_dm).exec(sql, all);
    std::vector<MozgasSor> out;
    for (int i = 0; i < r.rowCount(); ++i) {
        MozgasSor m;
        readIktatoSor(r, i, m);
        m.raktar_mozgas_fej_kod = int(r.asInteger(i, QStringLiteral("raktar_mozgas_fej_kod")));
        m.szallitoi_szamlak_kod = int(r.asInteger(i, QStringLiteral("szallitoi_szamlak_kod")));
        m.osszeg = r.asDecimal(i, QStringLiteral("osszeg"));
        m.c_date = r.isNull(i, QStringLiteral("c_date")) ? QDate() : r.asDate(i, QStringLiteral("c_date"));
        m.c_time = r.asString(i, QStringLiteral("c_time"));
        // The sign depends on the account being listed: a transfer of 500 shows as -500 in its
        // source account and as 500 in its destination.
        m.ertek = m.forras_penzeszkoz == peszk ? -m.osszeg : m.osszeg;
        // Only directions -1 and 1 get a prefixed number; for others the text stays empty.
        m.penztar_bizonylat_teljes = m.penztar_bizonylat_irany == -1  ? QStringLiteral("KI ") + m.penztar_bizonylat
                                     : m.penztar_bizonylat_irany == 1 ? QStringLiteral("BE ") + m.penztar_bizonylat
                                                                      : QString();
        out.push_back(std::move(m));
    }
    return out;
}

// Returns quietly when the menu state is 0 or 3 and throws a UserError otherwise, so callers need
// no result to test. The text is preset before the language lookup.
void PenzeszkozMozgasok::jogEllenorzes() const
{
    const int state = layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, menuItem());
    if (state == 0 || state == 3) return;
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    throw platform::UserError(text);
}

// Cancels the whole voucher the row belongs to, found by number and direction, and returns the new
// voucher's number. An empty result means the row has no voucher and nothing was done; a voucher
// with nothing left to cancel throws instead.
QString PenzeszkozMozgasok::Sztorno(const MozgasSor& row)
{
    if (row.penztar_bizonylat_irany == 0 || row.penztar_bizonylat.isEmpty()) return {};
    jogEllenorzes();
    const QDate last = cashOf(m_dm).GetLastPenztBizKelt(row.penztar_bizonylat_irany);
    QDate datum = auditOf(m_dm).GetDate();
    // The new voucher must not be dated before the last one of its direction: if that one is of 5
    // March and today is 3 March, 5 March is used.
    if (last.isValid() && last > datum) datum = last;
    const QString uj = cashOf(m_dm).PenzeszkozSztorno(row.penztar_bizonylat, row.penztar_bizonylat_irany, datum, nullptr);
    if (uj.isEmpty())
        throw platform::UserError(QStringLiteral("A bizonylat minden sora sztornózva van már, nincs mit sztornózni!"));
    return uj;
}

// Returns true only when a row was really deleted; false means the user declined or the row no
// longer qualified. Vouchers are refused before the rights check and the question.
bool PenzeszkozMozgasok::Torles(const MozgasSor& row)
{
    if (row.penztar_bizonylat_irany != 0)
        throw platform::UserError(QStringLiteral("Ez egy gépi pénztárbizonylat, ezért nem törölhető!"));
    jogEllenorzes();
    if (!platform::ui::confirm(QStringLiteral("Törölhető a kijelölt tétel?"))) return false;
    // A stale list cannot delete a voucher's row: the direction is checked
    // again where the row is deleted.
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("DELETE FROM penzeszkoz_iktato WHERE kod = $1::integer AND penztar_bizonylat_irany = 0 "
                       "RETURNING osszeg, bizonylatszam, kod"),
        {qlonglong(row.kod)});
    if (r.rowCount() == 0) return false;
    // The log entry is built from what RETURNING gave back, so it records the values as deleted,
    // not those of the possibly older list row.
    auditOf(m_dm).AddLogItem(QStringLiteral("Pénzmozgás"), QStringLiteral("Törölve: ") + r.asDecimal(0, 0).toString() + QStringLiteral("; ")
                                                       + r.asString(0, 1) + QStringLiteral("; ") + r.asString(0, 2));
    return true;
}

// Prepares the supplier invoice search: the period from the earliest invoice to today, with the
// row's own invoice preselected.
pick::PickRequest PenzeszkozMozgasok::SzallitoiSzamlaKeres(const MozgasSor& row) const
{
    // Two scalar subqueries without a FROM give exactly one row, so row 0 can be read without a
    // count; a missing invoice shows as NULL.
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT (SELECT MIN(kelte) FROM szallitoi_szamlak), "
                       "(SELECT bizonylatszam FROM szallitoi_szamlak WHERE kod = $1::integer LIMIT 1)"),
        {qlonglong(row.szallitoi_szamlak_kod)});
    QDate ma = auditOf(m_dm).GetDate();
    if (!ma.isValid()) ma = QDate::currentDate();
    // With no supplier invoices at all, the period shrinks to today alone.
    const QDate elso = !r.isNull(0, 0) ? r.asDate(0, 0) : ma;
    pick::PickRequest req;
    req.KeresettKod = row.szallitoi_szamlak_kod;
    req.presets.insert(QStringLiteral("datum1"), elso);
    req.presets.insert(QStringLiteral("datum2"), ma);
    req.presets.insert(QStringLiteral("bizonylatszam"), r.isNull(0, 1) ? QString() : r.asString(0, 1));
    return req;
}

} // namespace cash
