/*
 * Turns a filter request into an opened query and a captioned report for one summary list. The
 * constructor prepares the report and the calculated column; run then builds the statement, hands
 * it to lekerdezesNyit and puts the captions on the report. The query passes through three steps
 * in a fixed order: text and values set, copy written to the temporary folder, then opened. Those
 * helpers and the filter-line functions are free functions, so other lists can use them without
 * this class.
 */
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

// Works in place on the filter. The code list is emptied first, so codes from an earlier agent
// cannot linger; a negative agent code stops there and leaves the name as it was.
void uzletkotoValtozat(ErtekesitesSzuro& sz, platform::db::Connection& db)
{
    sz.uzletkotoKodok.clear();
    if (sz.uzletkotoKod < 0) return;
    const platform::db::Result r = db.exec(QStringLiteral("SELECT btrim(adoszam) FROM tulajdonos LIMIT 1"));
    const QString adoszam = r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
    sz.uzletkotoNev = agentName(db, sz.uzletkotoKod);
    // With agent 102 and the owner's switch on, the list becomes {106, 102} and the name "A + B",
    // A being the name of 102. In other cases the list stays empty and the single code stands.
    if (sz.uzletkotoKod == 102 && owners::ownerSwitches(adoszam).agent102CountsAgent106) {
        sz.uzletkotoKodok = {106, 102};
        sz.uzletkotoNev += QStringLiteral(" + ") + agentName(db, 106);
    }
}

QString statisztikaSzuroSor(const ErtekesitesSzuro& sz)
{
    using R = SzuroResz;
    return addSzuroReszek({}, sz,
                          {R::Idoszak, R::Raktar, R::Mozgasnem, R::Tetel, R::Partner, R::Fajta, R::Nev, R::Sor2, R::Sor3,
                           R::Sor4, R::TetelBesorolas, R::Besorolas, R::Fokonyviszam, R::Felhasznalo, R::JellBeszallito,
                           R::Uzletkoto, R::Szallitasmod, R::Fizetesmod, R::Statusz, R::Bizonylatok},
                          true, true);
}

QString beszerzesSzuroSor(const ErtekesitesSzuro& sz)
{
    using R = SzuroResz;
    return addSzuroReszek({}, sz,
                          {R::Idoszak, R::Raktar, R::Mozgasnem, R::Tetel, R::Partner, R::Fajta, R::Nev, R::Sor2, R::Sor3,
                           R::Sor4, R::TetelBesorolas, R::Besorolas, R::Fokonyviszam, R::JellBeszallito, R::Uzletkoto,
                           R::Szallitasmod, R::Fizetesmod},
                          true);
}

void mentsSql(const TZReadOnlyQuery& q, const QString& fileName)
{
    QVariantList values;
    QString text = q.boundSql(&values);
    // The values follow as SQL comment lines numbered from 1, so values[0] is written as $1.
    text += QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    IniFunct::WriteTempText(fileName, text.toUtf8(), true);
}

void lekerdezesBeallit(TZReadOnlyQuery& q, const SqlSzoveg& s)
{
    q.close();
    q.sql().setLines(s.lines);
    // Values of the previous statement are dropped before the new ones are set; otherwise a
    // parameter the new text lacks could stay behind.
    q.clearParams();
    for (auto it = s.params.begin(); it != s.params.end(); ++it) q.setParam(it.key(), it.value());
}

void lekerdezesNyit(TZReadOnlyQuery& q, const SqlSzoveg& s, const QString& fileName)
{
    lekerdezesBeallit(q, s);
    // Saved before opening, so the statement is on disk even when opening it fails.
    mentsSql(q, fileName);
    q.open();
}

OsszesitoLista::OsszesitoLista(OsszesitoMod mod, platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelekZReadOnlyQuery"))
    , m_mod(mod)
{
    m_report = osszesitesReport(mod);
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
    // Leaves before the query is touched, so rows from an earlier run stay as they were.
    if (!k.szuro.vanJeloltRaktar()) return false;
    lekerdezesNyit(m_query, osszesitesStatement(k), sqlFajlNev());
    const QString szuro = m_mod == OsszesitoMod::Ertekesites ? statisztikaSzuroSor(k.szuro) : beszerzesSzuroSor(k.szuro);
    osszesitesReportBeallit(*m_report, k, fajtaFeliratok.value(k.fajta), oszlopFeliratok, szuro);
    if (platform::report::Control* o = m_report->control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    return true;
}

} // namespace analyses
