// The steps of the start-up after the connection stands, the refresh after a
// reconnect, the owner's own partner row and the reference-table copies.


#include "data/dm.h"
#include "data/info_queries.h"
#include "data/module/dm_reference_download.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/transaction.h"

using platform::db::Connection;

namespace {

// The settlement and country tables in the order the information database
// publishes them.
const TDM::ReferenceDownload kReferenceTables[] = {
    {"wsh_co_city", "Település tábla letöltése a gyártó szerveréről ...",
     "cit_id, cit_zip, cit_name, cit_cty_code, cit_lat, cit_long, cit_cso_code, cit_rig_id, cit_range, "
     "cit_population, cit_homes",
     "cit_id", "wsh_co_city_cit_id_seq", ""},
    {"wsh_co_country", "Országnév tábla letöltése a gyártó szerveréről ...",
     "ctr_id, ctr_name, ctr_longname, ctr_country_code, ctr_capital, ctr_adjective, ctr_currency, ctr_curr_iso, "
     "ctr_sub_currency, ctr_name_en",
     "ctr_id", "wsh_co_country_ctr_id_seq", " ORDER BY ctr_id"},
    {"wsh_co_county", "Megye tábla letöltése a gyártó szerveréről ...", "cty_id, cty_code, cty_name", "cty_id",
     "wsh_co_county_cty_id_seq", ""},
    {"wsh_co_right", "Település jog tábla letöltése a gyártó szerveréről ...", "rig_id, rig_name, rig_weight",
     "rig_id", "wsh_co_right_rig_id_seq", ""},
    {"wsh_co_township", "Település fennhatóság tábla letöltése a gyártó szerveréről ...",
     "tsh_id, tsh_zip, tsh_city_name, tsh_name", "tsh_id", "wsh_co_township_tsh_id_seq", ""},
};

} // namespace

// Opens the owner's row query, building it on the first call. An active query is left as it is, so
// a second call costs nothing but also reads nothing new; whoever needs fresh rows has to close it
// first, as ZConnectionAfterConnect does.
void openTulajdonos(TDM& dm)
{
    auto& m_tulajdonos = dm.m_tulajdonos;
    if (!m_tulajdonos) {
        m_tulajdonos = std::make_unique<TZQuery>(&dm.ZConnection);
        m_tulajdonos->setName(QStringLiteral("TulajdonosZQuery"));
        // Named columns: the online-invoice sender's password and keys stay
        // in the table for the sender and are not held by the program.
        m_tulajdonos->sql().setText(QStringLiteral(
            "select kod, nev1, nev2, iszam, telepules, utca, telefon, fax, adoszam, adoszam_eu, adoszam_csoportos, "
            "egyeb_adat_a_szamlan, kisadozo, egyeni_vallalkozo, ev_nyilv_tart_szam, ev_neve, szvt_tv_szerinti_telj, "
            "alanyi_adomentes, nav_loginname, nav_repeat_timer, nav_kezdo_datum, nav_afa_hatar, "
            "nav_invoice_environment, kiallito_sorok, vevo_sorok, segitseg_a_munka_megkezdesehez, partner_kod, "
            "bankszamla, ertesitesi_email, aktivalt_verzio, tensoft_kod from tulajdonos"));
        m_tulajdonos->setUpdateTable(QStringLiteral("tulajdonos"));
        // Set once, when the query is built: a later change of PingBeforeOpen does not reach this
        // query.
        m_tulajdonos->setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    }
    if (!m_tulajdonos->isActive()) m_tulajdonos->open();
}

// Runs in a fixed order: version and reference tables, shared queries, self-test, then the owner's
// partner row. A failure of the shared queries becomes an outcome; an exception from another step
// passes on to the caller.
TDMStartOutcome afterConnectedSteps(TDM& dm)
{
    auto& t = IniFunct::MainTable;
    // Version information and reference tables
    t.LastVersion.clear();
    // An information host without its password is logged and the whole download is skipped; the
    // start-up goes on with the reference tables as they are.
    const bool infoPassword = !t.Maker.InfoPassword.isEmpty();
    if (t.InternetOk && !t.Maker.InfoHost.isEmpty() && !infoPassword)
        IniFunct::WriteLog(IniFunct::MissingSettingMessage(QStringLiteral("Maker"), QStringLiteral("InfoPassword")));
    if (t.InternetOk && !t.Maker.InfoHost.isEmpty() && infoPassword) {
        dm.ZConnection_info.setParams(InfoConnectionParams());
        // When this connection fails the block is passed over and LastVersion stays empty, as
        // cleared above.
        if (dm.SafeZConnection(dm.ZConnection_info)) {
            dm.Startup.Step(QStringLiteral("Utolsó verzió számának lekérdezése..."));
            // The hooks in StartupSteps are optional and must be tested before the call: calling
            // an empty std::function throws.
            if (dm.StartupSteps.ReadVersionInfo) dm.StartupSteps.ReadVersionInfo();
            dm.whs_tabla_teszt();
            if (dm.StartupSteps.mpl_tabla_teszt) dm.StartupSteps.mpl_tabla_teszt();
            if (dm.StartupSteps.kozterulet_teszt) dm.StartupSteps.kozterulet_teszt();
            dm.ZConnection_info.disconnect();
        }
    }
    dm.Startup.Step(QStringLiteral("Adattáblák megnyitása."));
    try {
        // A registered OpenSharedQueries takes the place of openTulajdonos, so it has to open the
        // owner's query too if later steps are to see it.
        if (dm.StartupSteps.OpenSharedQueries)
            dm.StartupSteps.OpenSharedQueries();
        else
            openTulajdonos(dm);
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QString::fromUtf8(e.what()));
        // The main connection is closed before the failure is reported, so the caller does not go
        // on with half of the queries open.
        dm.ZConnection.disconnect();
        return TDMStartOutcome::SharedQueriesFailed;
    }
    // Self-test: placeholder categories (read in one statement), then the
    // default rows and the placeholders' use in one transaction, sent at once.
    dm.Startup.Step(QStringLiteral("Önteszt futtatása."));
    // The placeholder categories must exist before StartupRepairs, which puts them to use.
    dminfo::FajtaTeszt(dm.ZConnection);
    dminfo::StartupRepairs(dm.ZConnection);
    // The owner's own partner row, and the item type most items have, in
    // one read.
    const auto owner = dm.ZConnection.exec(QStringLiteral(
        "SELECT t.partner_kod, t.van, m.db, m.tetel_tipus FROM (SELECT 1) one "
        "LEFT JOIN LATERAL (SELECT t.partner_kod, EXISTS (SELECT 1 FROM partner p WHERE p.kod = t.partner_kod) AS van "
        "FROM tulajdonos t LIMIT 1) t ON true "
        "LEFT JOIN LATERAL (SELECT count(*) AS db, tetel_tipus FROM tetel GROUP BY tetel_tipus ORDER BY 1 DESC LIMIT 1) m "
        "ON true"));
    // The one-row subquery with left joins gives a row even when both tables are empty. EXISTS is
    // not NULL by itself, so a NULL in column 1 means tulajdonos has no row and there is nothing
    // to link.
    if (owner.rowCount() > 0 && !owner.isNull(0, 1)) {
        const int partnerKod = owner.isNull(0, 0) ? 0 : int(owner.asInteger(0, 0));
        // A partner is made when the code is NULL or 0, and also when it points nowhere:
        // partner_kod 17 with no partner of kod 17 gives van = false and a new row.
        if (partnerKod == 0 || !owner.asBool(0, 1)) {
            const int kod = dm.CreateLocalClient();
            dm.ZConnection.exec(QStringLiteral("UPDATE tulajdonos SET partner_kod = $1"), {kod});
            // The owner's query was opened before this UPDATE and would go on showing the old
            // partner_kod.
            if (dm.TulajdonosZQuery() && dm.TulajdonosZQuery()->isActive()) dm.TulajdonosZQuery()->refresh();
        }
    }
    // The commonest item type counts only from six items up: 6 items of type 2 give 2, while 5
    // items, or an empty tetel, give -1.
    dm.LegtobbTetelTipus =
        (owner.rowCount() > 0 && !owner.isNull(0, 2) && owner.asInteger(0, 2) > 5) ? int(owner.asInteger(0, 3)) : -1;
    return TDMStartOutcome::Connected;
}

void TDM::ZConnectionAfterConnect()
{
    // The first connection stops here, since afterConnectedSteps opens the queries then; only a
    // re-established one needs the refresh.
    if (!ZConnection.isReestablished()) return;
    // A rollback is only possible with a transaction open; without one
    // the refresh goes on.
    if (ZConnection.inTransaction()) ZConnection.rollback();
    // Closed first because openTulajdonos leaves an active query alone and would keep the rows
    // read before the connection was lost.
    if (m_tulajdonos) m_tulajdonos->close();
    if (StartupSteps.OpenSharedQueries)
        StartupSteps.OpenSharedQueries();
    else
        openTulajdonos(*this);
    // The settings are reloaded before the windows' queries, so those reopen with the fresh
    // values.
    if (StartupSteps.ReloadUserSettings) StartupSteps.ReloadUserSettings();
    if (StartupSteps.ReopenWindowQueries) StartupSteps.ReopenWindowQueries();
}

// Copies the owner's name and address into a new partner row and returns its kod. With tulajdonos
// empty the INSERT ... SELECT adds nothing and the result is 0; afterConnectedSteps calls it only
// after finding an owner row.
int TDM::CreateLocalClient()
{
    const int fizmod = dminfo::GetKpFizmodKod(ZConnection);
    const int iso = dminfo::GetDefaultISO_statusz(ZConnection);
    const auto r = ZConnection.exec(
        QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, orszag, hasznalatban, fizetesmod, "
                       "partner_tipus, iso_engedely) "
                       "SELECT t.nev1, t.iszam, t.telepules, t.utca, $1, 1, $2, 3, $3 FROM tulajdonos t LIMIT 1 "
                       "RETURNING kod"),
        {QStringLiteral("Magyarország"), fizmod, iso});
    return r.rowCount() > 0 ? int(r.asInteger(0, 0)) : 0;
}

// Downloads the tables in the order of kReferenceTables over the information connection, which
// afterConnectedSteps has open around this call.
void TDM::whs_tabla_teszt()
{
    for (const ReferenceDownload& rd : kReferenceTables) downloadReferenceTable(*this, rd);
    // Clears the last table's name from the splash window, if there is one.
    if (Startup.Splash()) Startup.Splash()->SetTableName(QString());
}
