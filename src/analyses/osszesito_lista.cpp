#include "analyses/osszesito_lista.h"

#include <QtCore/QVariantList>

#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "data/temp_folder.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/value.h"
#include "platform/report/report.h"

namespace analyses {

namespace {

QString agentName(platform::db::Connection& db, int kod)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT nev FROM uzletkoto WHERE kod = $1"), {kod});
    return r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
}

} // namespace

void uzletkotoValtozat(ErtekesitesSzuro& sz, platform::db::Connection& db)
{
    sz.uzletkotoKodok.clear();
    if (sz.uzletkotoKod < 0) return;
    const platform::db::Result r = db.exec(QStringLiteral("SELECT btrim(adoszam) FROM tulajdonos LIMIT 1"));
    const QString adoszam = r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
    sz.uzletkotoNev = agentName(db, sz.uzletkotoKod);
    if (sz.uzletkotoKod == 102 && owners::ownerSwitches(adoszam).agent102CountsAgent106) {
        sz.uzletkotoKodok = {106, 102};
        sz.uzletkotoNev += QStringLiteral(" + ") + agentName(db, 106);
    }
}

namespace {

QString add(const QString& label, const QString& text) { return IniFunct::AddFilterLabelText(label, text); }

// The item-text parts: "Név: ", the three line captions, identifier,
// classification and ledger account.
QString tetelSzovegek(QString l, const ErtekesitesSzuro& sz)
{
    if (!sz.nev.isEmpty()) l = add(l, QStringLiteral("Név: ") + sz.nev);
    if (!sz.sor2.isEmpty()) l = add(l, sz.sor2Cim + QStringLiteral(": ") + sz.sor2);
    if (!sz.sor3.isEmpty()) l = add(l, sz.sor3Cim + QStringLiteral(": ") + sz.sor3);
    if (!sz.sor4.isEmpty()) l = add(l, sz.sor4Cim + QStringLiteral(": ") + sz.sor4);
    if (!sz.tetelAzonositoKod.isEmpty()) l = add(l, QStringLiteral("Tétel besorolás: ") + sz.tetelAzonositoKod);
    if (!sz.besorolas.isEmpty()) l = add(l, QStringLiteral("Besorolás: ") + sz.besorolas);
    if (!sz.kapcsoltFokonyviszam.isEmpty()) l = add(l, QStringLiteral("Főkönyviszám: ") + sz.kapcsoltFokonyviszam);
    return l;
}

QString elejeSzuro(const ErtekesitesSzuro& sz, bool mindenRaktar)
{
    QString l = add(QString(), idoszakSzoveg(sz));
    l = add(l, QStringLiteral("Raktár: ") + sz.raktarSzoveg(mindenRaktar));
    if (!sz.mindenMozgasnemJelolt()) l = add(l, QStringLiteral("Mozgásnemek: ") + sz.mozgasnemSzoveg());
    if (sz.tetelKod != 0) l = add(l, QStringLiteral("Tétel: ") + sz.tetelNev);
    if (!sz.partnerKodok.isEmpty()) l = add(l, QStringLiteral("Partner: ") + sz.partnerSzoveg());
    if (sz.fajtaSzuro) l = add(l, QStringLiteral("Fajta: ") + sz.fajtaSzoveg());
    return tetelSzovegek(l, sz);
}

} // namespace

QString statisztikaSzuroSor(const ErtekesitesSzuro& sz)
{
    QString l = elejeSzuro(sz, true);
    if (!sz.userId.isEmpty()) l = add(l, QStringLiteral("Felhasználó: ") + sz.userNev);
    if (sz.jellemzoBeszallito != 0) l = add(l, QStringLiteral("Jell. beszállító: ") + sz.jellemzoBeszallitoNev);
    if (sz.uzletkotoKod >= 0) l = add(l, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    if (sz.szallitasmodKod != 0) l = add(l, QStringLiteral("Szállításmód: ") + sz.szallitasmodNev);
    if (sz.fizetesmodKod != 0) l = add(l, QStringLiteral("Fizetésmód: ") + sz.fizetesmodNev);
    l = add(l, QStringLiteral("Státusz: ") + sz.statuszSzoveg());
    const QStringList& caps = bizonylatFeliratok(true);
    for (int i = 0; i < kBizonylatSorok; ++i)
        if (sz.bizonylatok[size_t(i)]) l = add(l, u'[' + caps[i] + u']');
    return l;
}

QString beszerzesSzuroSor(const ErtekesitesSzuro& sz)
{
    QString l = elejeSzuro(sz, true);
    if (sz.jellemzoBeszallito != 0) l = add(l, QStringLiteral("Jell. beszállító: ") + sz.jellemzoBeszallitoNev);
    if (sz.uzletkotoKod >= 0) l = add(l, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    if (sz.szallitasmodKod != 0) l = add(l, QStringLiteral("Szállításmód: ") + sz.szallitasmodNev);
    if (sz.fizetesmodKod != 0) l = add(l, QStringLiteral("Fizetésmód: ") + sz.fizetesmodNev);
    return l;
}

void mentsSql(const TZReadOnlyQuery& q, const QString& fileName)
{
    QVariantList values;
    QString text = q.boundSql(&values);
    text += QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    IniFunct::WriteTempText(fileName, text.toUtf8(), true);
}

OsszesitoLista::OsszesitoLista(OsszesitoMod mod, platform::db::Connection* conn)
    : m_mod(mod)
    , m_query(conn)
    , m_report(osszesitesReport(mod))
{
    m_query.setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    addValtozasMezo(m_query, mod);
}

OsszesitoLista::~OsszesitoLista() = default;

QString OsszesitoLista::sqlFajlNev() const
{
    return m_mod == OsszesitoMod::Ertekesites ? QStringLiteral("Ertekesites_osszesites_listaForm_TetelekZReadOnlyQuery.sql")
                                              : QStringLiteral("beszerzes_osszesites_listaForm_TetelekZReadOnlyQuery.sql");
}

bool OsszesitoLista::run(const OsszesitesKeres& k, const QStringList& fajtaFeliratok, const QStringList& oszlopFeliratok)
{
    if (!k.szuro.vanJeloltRaktar()) return false;
    const SqlSzoveg s = osszesitesStatement(k);
    m_query.close();
    m_query.sql().setLines(s.lines);
    m_query.clearParams();
    for (auto it = s.params.begin(); it != s.params.end(); ++it) m_query.setParam(it.key(), it.value());
    mentsSql(m_query, sqlFajlNev());
    m_query.open();
    const QString szuro = m_mod == OsszesitoMod::Ertekesites ? statisztikaSzuroSor(k.szuro) : beszerzesSzuroSor(k.szuro);
    osszesitesReportBeallit(*m_report, k, fajtaFeliratok.value(k.fajta), oszlopFeliratok, szuro);
    if (platform::report::Control* o = m_report->control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    return true;
}

} // namespace analyses
