#include "cash/desk/penzeszkoz_mozgasok.h"

#include "cash/desk/cash_text.h"

#include "data/cash_service.h"
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace cash {

PenzeszkozMozgasok::PenzeszkozMozgasok(TDM& dm)
    : m_dm(dm)
{
}

int PenzeszkozMozgasok::penzeszkoz(const MozgasSzuro& s) const
{
    return s.peszk != 0 ? s.peszk : m_dm.GetAlapertelmezettPenzeszkoz(2, QStringLiteral("HUF"));
}

int PenzeszkozMozgasok::telephelyPenztar() const
{
    const platform::db::Result u = m_dm.ZConnection.exec(
        QStringLiteral("SELECT kizarolagos_raktar, kizarolagos_raktar_kod FROM _setup WHERE userid = $1 LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (!u.rowCount() || u.asInteger(0, 0) != 1 || u.asInteger(0, 1) == 0) return 0;
    const platform::db::Result r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT kod FROM penzeszkoz_nevek WHERE kapcsolt_telephely = $1::integer AND tipus = 1 "
                       "order by kod LIMIT 1"),
        {u.asInteger(0, 1)});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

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
    const auto bind = [&params](const QVariant& v) {
        params << v;
        return QStringLiteral("$%1").arg(params.size() + 3);
    };
    if (s.partner != 0) extra += QStringLiteral("  and (partner_kod = ") + bind(qlonglong(s.partner)) + QStringLiteral("::integer) ");
    if (s.csakFobizonylat) extra += QStringLiteral("  and (raktar_mozgas_fej_kod <> 0) ");
    if (!s.bizonylatszam.isEmpty())
        extra += QStringLiteral("  and (penzeszkoz_iktato.bizonylatszam like ") + bind(s.bizonylatszam) + QStringLiteral(") ");
    if (!s.penztarSzam.trimmed().isEmpty()) {
        const QString szam = QString::number(s.penztarEv) + u'/' + s.penztarSzam.trimmed().rightJustified(7, u'0');
        if (s.penztarElotag.trimmed().isEmpty())
            extra += QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat like ")
                     + bind(QStringLiteral("%") + LikeEscaped(szam)) + QStringLiteral(") ");
        else
            extra += QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat = ")
                     + bind(s.penztarElotag.trimmed() + szam) + QStringLiteral(") ");
        extra += s.penztarBe ? QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat_irany > 0) ")
                             : QStringLiteral("  and (penzeszkoz_iktato.penztar_bizonylat_irany < 0) ");
        // The search covers its year.
        s.datum1 = QDate(s.penztarEv, 1, 1);
        s.datum2 = QDate(s.penztarEv, 12, 31);
    }
    if (!s.megjegyzes.isEmpty())
        extra += QStringLiteral("  and (strpos(penzeszkoz_iktato.megjegyzes, ") + bind(s.megjegyzes) + QStringLiteral(") > 0) ");
    if (!s.fokonyviszam.isEmpty())
        extra += QStringLiteral("  and (fokonyviszam like ") + bind(LikeEscaped(s.fokonyviszam) + u'%') + QStringLiteral(") ");
    if (s.teljesseg == 1) extra += QStringLiteral("  and (forras_penzeszkoz <> $3::integer) ");
    if (s.teljesseg == 2) extra += QStringLiteral("  and (forras_penzeszkoz = $3::integer) ");
    sql += extra + QStringLiteral("   order by penzeszkoz_iktato.datum asc, penztar_bizonylat_irany desc, kod");

    QVariantList all{s.datum1, s.datum2, qlonglong(peszk)};
    all += params;
    const platform::db::Result r = m_dm.ZConnection.exec(sql, all);
    std::vector<MozgasSor> out;
    const int c_raktar_mozgas_fej_kod = r.requireColumn(QStringLiteral("raktar_mozgas_fej_kod"));
    const int c_penztar_bizonylat_irany = r.requireColumn(QStringLiteral("penztar_bizonylat_irany"));
    const int c_partner_kod = r.requireColumn(QStringLiteral("partner_kod"));
    const int c_szallitoi_szamlak_kod = r.requireColumn(QStringLiteral("szallitoi_szamlak_kod"));
    const int c_forras_penzeszkoz = r.requireColumn(QStringLiteral("forras_penzeszkoz"));
    const int c_cel_penzeszkoz = r.requireColumn(QStringLiteral("cel_penzeszkoz"));
    const int c_megjegyzes = r.requireColumn(QStringLiteral("megjegyzes"));
    const int c_nev = r.requireColumn(QStringLiteral("nev"));
    const int c_bizonylatszam = r.requireColumn(QStringLiteral("bizonylatszam"));
    const int c_osszeg = r.requireColumn(QStringLiteral("osszeg"));
    const int c_fokonyviszam = r.requireColumn(QStringLiteral("fokonyviszam"));
    const int c_c_date = r.requireColumn(QStringLiteral("c_date"));
    const int c_c_time = r.requireColumn(QStringLiteral("c_time"));
    for (int i = 0; i < r.rowCount(); ++i) {
        MozgasSor m;
        m.kod = int(r.asInteger(i, 0));
        m.datum = r.asDate(i, 1);
        m.penztar_bizonylat = r.asString(i, 2);
        m.raktar_mozgas_fej_kod = int(r.asInteger(i, c_raktar_mozgas_fej_kod));
        m.penztar_bizonylat_irany = int(r.asInteger(i, c_penztar_bizonylat_irany));
        m.partner_kod = int(r.asInteger(i, c_partner_kod));
        m.szallitoi_szamlak_kod = int(r.asInteger(i, c_szallitoi_szamlak_kod));
        m.forras_penzeszkoz = int(r.asInteger(i, c_forras_penzeszkoz));
        m.cel_penzeszkoz = int(r.asInteger(i, c_cel_penzeszkoz));
        m.megjegyzes = r.asString(i, c_megjegyzes);
        m.nev = r.asString(i, c_nev);
        m.bizonylatszam = r.asString(i, c_bizonylatszam);
        m.osszeg = r.asDecimal(i, c_osszeg);
        m.fokonyviszam = r.asString(i, c_fokonyviszam);
        m.c_date = r.isNull(i, c_c_date) ? QDate() : r.asDate(i, c_c_date);
        m.c_time = r.asString(i, c_c_time);
        m.ertek = m.forras_penzeszkoz == peszk ? -m.osszeg : m.osszeg;
        m.penztar_bizonylat_teljes = m.penztar_bizonylat_irany == -1  ? QStringLiteral("KI ") + m.penztar_bizonylat
                                     : m.penztar_bizonylat_irany == 1 ? QStringLiteral("BE ") + m.penztar_bizonylat
                                                                      : QString();
        out.push_back(std::move(m));
    }
    return out;
}

bool PenzeszkozMozgasok::jog() const
{
    const int state = m_dm.GetMenuVisible(IniFunct::MainTable.UserId, menuItem());
    if (state == 0 || state == 3) return true;
    QString text = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
    m_dm.GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), text, text);
    platform::ui::showMessage(text);
    return false;
}

QString PenzeszkozMozgasok::Sztorno(const MozgasSor& row)
{
    if (row.penztar_bizonylat_irany == 0 || row.penztar_bizonylat.isEmpty()) return {};
    if (!jog()) return {};
    const QDate last = cashOf(m_dm).GetLastPenztBizKelt(row.penztar_bizonylat_irany);
    QDate datum = m_dm.GetDate();
    if (last.isValid() && last > datum) datum = last;
    const QString uj = cashOf(m_dm).PenzeszkozSztorno(row.penztar_bizonylat, row.penztar_bizonylat_irany, datum, nullptr);
    if (uj.isEmpty())
        platform::ui::showMessage(QStringLiteral("A bizonylat minden sora sztornózva van már, nincs mit sztornózni!"));
    return uj;
}

bool PenzeszkozMozgasok::Torles(const MozgasSor& row)
{
    if (row.penztar_bizonylat_irany != 0) {
        platform::ui::showMessage(QStringLiteral("Ez egy gépi pénztárbizonylat, ezért nem törölhető!"));
        return false;
    }
    if (!jog()) return false;
    if (!platform::ui::confirm(QStringLiteral("Törölhető a kijelölt tétel?"))) return false;
    // A stale list cannot delete a voucher's row: the direction is checked
    // again where the row is deleted.
    const platform::db::Result r = m_dm.ZConnection.exec(
        QStringLiteral("DELETE FROM penzeszkoz_iktato WHERE kod = $1::integer AND penztar_bizonylat_irany = 0 "
                       "RETURNING osszeg, bizonylatszam, kod"),
        {qlonglong(row.kod)});
    if (r.rowCount() == 0) return false;
    m_dm.AddLogItem(QStringLiteral("Pénzmozgás"), QStringLiteral("Törölve: ") + r.asDecimal(0, 0).toString() + QStringLiteral("; ")
                                                       + r.asString(0, 1) + QStringLiteral("; ") + r.asString(0, 2));
    return true;
}

pick::PickRequest PenzeszkozMozgasok::SzallitoiSzamlaKeres(const MozgasSor& row) const
{
    const platform::db::Result r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT (SELECT MIN(kelte) FROM szallitoi_szamlak), "
                       "(SELECT bizonylatszam FROM szallitoi_szamlak WHERE kod = $1::integer LIMIT 1)"),
        {qlonglong(row.szallitoi_szamlak_kod)});
    QDate ma = m_dm.GetDate();
    if (!ma.isValid()) ma = QDate::currentDate();
    const QDate elso = !r.isNull(0, 0) ? r.asDate(0, 0) : ma;
    pick::PickRequest req;
    req.KeresettKod = row.szallitoi_szamlak_kod;
    req.presets.insert(QStringLiteral("datum1"), elso);
    req.presets.insert(QStringLiteral("datum2"), ma);
    req.presets.insert(QStringLiteral("bizonylatszam"), r.isNull(0, 1) ? QString() : r.asString(0, 1));
    return req;
}

} // namespace cash
