/*
 * Runs the start of the data module against a real test database and local fake services and
 * checks the ways it can end: connected, cancelled, a missing setting, a connection left open,
 * stopped by scripts or by failing shared queries. A typical test writes the connection file,
 * alters it or a hook, calls DataModuleCreate and compares the outcome with the boxes, the number
 * of windows shown and the state of the main connection. Settings are changed in the ini file,
 * which the start reads. Before a repeated successful start the main connection has to be closed,
 * since an open one ends the start.
 */
#include <sys/stat.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "data/windows/about_box.h"
#include "data/windows/progress_connect_form.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include "data/z_query.h"
#include "startup_fixture.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"
#include "support/pg_proxy.h"

using IniFunct::MainTable;

namespace {

// Says that there is probably no internet, names the two echo hosts that cannot be reached and
// warns that some functions will be limited. The hosts come from the WebServer and EchoService
// entries of writeConnectionFile, so changing those changes this text.
const char* kNoInternetWarning =
    "Valószínűleg nincs internet, a localhost és a 127.0.0.1 szerverek nem elérhetőek!\n"
    "A program egyes részfunkciói korlátozásra kerülnek!";

} // namespace

TEST_F(StartupTest, WithoutAConnectionFileTheEmptyWindowComesAndCancelEndsIt)
{
    // connectForm is not set, so the fixture answers the window with a cancel.
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Cancelled);
    EXPECT_EQ(formShown, 1);
    EXPECT_EQ(shownValues.Host, "");
    EXPECT_EQ(shownValues.Database, "");
    EXPECT_EQ(shownValues.Port, "");
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
    // Without settings there are no echo services either: nothing to ask,
    // and no warning naming no server.
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes.front().text.toStdString());
    EXPECT_FALSE(QFile::exists(userDir() + "Lumaro.ini"));
    // Type 3 is what the start gives the partner it creates for the owner; none may appear when
    // the start was cancelled.
    EXPECT_EQ(sql("SELECT count(*) FROM partner WHERE partner_tipus = 3"), "0");
}

TEST_F(StartupTest, WithoutTheDatabasePasswordSettingTheProgramDoesNotStartAndNamesIt)
{
    writeConnectionFile();
    {
        // The key is taken out altogether rather than emptied, and the file is loaded first so
        // that its other entries survive the save.
        platform::ini::IniFile ini(userDir() + "Lumaro.ini");
        ASSERT_TRUE(ini.load());
        ini.removeKey("DataBase", "Password");
        ini.save(true);
    }
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::MissingSetting);
    ASSERT_EQ(boxes.size(), 1u);
    // The message has to name the file, the section and the key, so that the user can find where
    // to add the password.
    EXPECT_EQ(boxes[0].text, "Hiányzó beállítás: a(z) " + userDir() + "Lumaro.ini fájl [DataBase] szakaszában nincs "
                             "megadva a(z) Password érték.\nA jelszót a program nem tartalmazza, csak ebből a "
                             "beállításból olvassa.");
    // Neither a connection attempt nor its window, and the file is left as it was.
    EXPECT_EQ(formShown, 0);
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
    platform::ini::IniFile after(userDir() + "Lumaro.ini");
    ASSERT_TRUE(after.load());
    EXPECT_FALSE(after.contains("DataBase", "Password"));
}

TEST_F(StartupTest, LocalHostAndLocalSafeMeanThisMachineOnPort5432)
{
    // The first round has the host name in capitals and no switch, the second an unreachable host
    // with /localsafe. Both must end at localhost and 5432, although the file gives the test
    // server's port. The Cancelled outcome relies on that address not accepting the test's
    // settings.
    for (const bool localSafe : {false, true}) {
        // Clears what the previous round left in the global settings.
        MainTable = IniFunct::TMainTable{};
        writeConnectionFile({}, localSafe ? "db.example.invalid" : "LOCALHOST");
        IniFunct::ReadCommandLine(localSafe ? QStringList{"/localsafe"} : QStringList{});
        EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Cancelled);
        EXPECT_EQ(shownValues.Host, "localhost");
        EXPECT_EQ(shownValues.Port, "5432");
        EXPECT_EQ(shownValues.PublicIP, "localhost");
    }
}

TEST_F(StartupTest, AConnectedStartStoresTheNormalisedProtocolPrivately)
{
    writeConnectionFile();
    TAboutBox splash;
    // The start keeps a pointer to the splash, which lives on this test's stack.
    dm->Startup.SetSplash(&splash);
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    // one step per splash text: connecting, scripts, tables, self-test
    EXPECT_EQ(splash.ProgressBar->value(), 4);
    EXPECT_EQ(splash.Label_Data->text(), "Önteszt futtatása.");
    EXPECT_EQ(splash.Label_Database->text(), "Adatbázis: " + QString::fromStdString(database().name()) + " (127.0.0.1)");
    EXPECT_EQ(formShown, 0);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes.front().text.toStdString());
    EXPECT_TRUE(mainConnectionOf(*dm).isConnected());
    // This is the address served by the echo page, not the one from the web server.
    EXPECT_EQ(MainTable.PublicIP, "198.51.100.8");
    EXPECT_TRUE(MainTable.InternetOk);
    platform::ini::IniFile ini(userDir() + "Lumaro.ini");
    ASSERT_TRUE(ini.load());
    // The file was written with postgresql-7.3, so the start itself has rewritten the entry.
    EXPECT_EQ(ini.value("DataBase", "Protocol"), "postgresql-8");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(userDir() + "Lumaro.ini").constData(), &st), 0);
    // The file holds the database password, so only its owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // the self-test's placeholders and the other connections' settings
    for (int level = 0; level < 6; ++level) EXPECT_GT(MainTable.UresFajtaKod[size_t(level)], 0);
    EXPECT_EQ(behindConnectionOf(*dm).params().database, mainConnectionOf(*dm).params().database);
    ASSERT_NE(ownerRowOf(*dm), nullptr);
    EXPECT_TRUE(ownerRowOf(*dm)->isActive());
    EXPECT_EQ(dm->LegtobbTetelTipus, -1);
    // dm lives on until TearDown, but the splash is destroyed at the end of this body, so the
    // pointer must be withdrawn here.
    dm->Startup.SetSplash(nullptr);
}

TEST_F(StartupTest, AWrongPasswordLeadsToThePrefilledWindowAndTheCorrectionIsStored)
{
    writeConnectionFile("wrong-password");
    // Corrects the password alone. The connection then succeeds only if the window was prefilled
    // properly with the other values.
    connectForm = [](TConnectForm& form) {
        form.Edit_Pass->setText(QString::fromStdString(testsupport::serverParams().password));
        return true;
    };
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_EQ(formShown, 1);
    // shownValues was taken before the correction, so it still has the wrong password; the
    // protocol, by contrast, is already in its normalised form.
    EXPECT_EQ(shownValues.Password, "wrong-password");
    EXPECT_EQ(shownValues.Database, QString::fromStdString(database().name()));
    EXPECT_EQ(shownValues.Protocol, "postgresql-8");
    EXPECT_EQ(shownValues.Host, "127.0.0.1");
    // the corrected settings connect at the first attempt
    EXPECT_EQ(progressConnectForm(*dm).Heading(), "Kapcsolódás sikerült!");
    platform::ini::IniFile ini(userDir() + "Lumaro.ini");
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("DataBase", "Password").toStdString(), testsupport::serverParams().password);
}

TEST_F(StartupTest, LocalNetWithTheServerDownGivesTheLanHintAndNoEchoRequest)
{
    writeConnectionFile({}, "127.0.0.1");
    // Loading first keeps the entries of writeConnectionFile; only the port is changed.
    platform::ini::IniFile ini(userDir() + "Lumaro.ini");
    ASSERT_TRUE(ini.load());
    ini.setValue("DataBase", "Port", "1"); // nothing listens there
    ini.save(true);
    IniFunct::ReadCommandLine(QStringList{"/LOCALNET"});
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Cancelled);
    EXPECT_EQ(formShown, 1);
    ASSERT_FALSE(boxes.empty());
    // Only the beginning is compared, so the hint may go on with further text after the blank
    // line.
    EXPECT_TRUE(boxes.back().text.startsWith(
        "Helyi hálózati működésre utaló paraméterrel működik a program! (/LOCALNET)\n\n"));
    // With /LOCALNET the start asks for no public address at all, so InternetOk stays false
    // without anything having been tried.
    EXPECT_TRUE(web.requests().isEmpty());
    EXPECT_TRUE(echo.requests().isEmpty());
    EXPECT_FALSE(MainTable.InternetOk);
}

TEST_F(StartupTest, NoPublicAddressGivesTheTwoLineWarningNamingBothEchoServers)
{
    // Replaces the good answers from SetUp. Both services must fail, and the start still connects:
    // the warning does not stop it.
    web.page("/checkip.php", 500, "");
    echo.page("/ip", 500, "");
    writeConnectionFile();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoInternetWarning);
    EXPECT_FALSE(MainTable.InternetOk);
}

TEST_F(StartupTest, WithoutEchoServersNothingIsAskedAndNothingWarns)
{
    // These entries are written after the defaults and override them. An empty address means there
    // is nothing to ask, which unlike a failing service gives no warning.
    maker = {{"WebServer", ""}, {"EchoService", ""}};
    writeConnectionFile();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes.front().text.toStdString());
    EXPECT_TRUE(web.requests().isEmpty());
    EXPECT_TRUE(echo.requests().isEmpty());
    EXPECT_FALSE(MainTable.InternetOk);
    EXPECT_EQ(MainTable.PublicIP, "");
}

// A workstation far from its server waits one network delay per round trip:
// the start counted through a proxy between the data module and the server
// (the connect, the database check, the script log, the owner row, the
// settings, the self-test's read, its repairs and the owner's partner). The
// count is exact: a change that adds a round trip to the start shows here.
TEST_F(StartupTest, TheStartTakesAFewRoundTrips)
{
    // The expected number for a start that has nothing left to create.
    constexpr int kStart = 13;
    testsupport::PgProxy proxy;
    writeConnectionFile();
    {
        platform::ini::IniFile ini(userDir() + "Lumaro.ini");
        ASSERT_TRUE(ini.load());
        // Only the main port goes through the proxy, so what the fixture's own session does is not
        // counted.
        ini.setValue("DataBase", "Port", QString::number(proxy.port()));
        ini.save(true);
    }
    // The first start makes what the demo firm lacks (the owner's partner).
    ASSERT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    // An open connection would end the second start as LeftConnected. The counter is reset after
    // closing, so that the count covers the start alone.
    mainConnectionOf(*dm).disconnect();
    proxy.resetRoundTrips();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_EQ(proxy.roundTrips(), kStart);
    EXPECT_TRUE(ownerRowOf(*dm)->isActive());
    // The two other connections stay closed during the start and so add no round trips of their
    // own.
    EXPECT_FALSE(behindConnectionOf(*dm).isConnected());
    EXPECT_FALSE(clockConnectionOf(*dm).isConnected());
}

TEST_F(StartupTest, AMissingOwnerPartnerIsCreatedAndLinkedAndShippingIsLeftAlone)
{
    // The owner row is pointed at a partner number that is not there, and given a name and address
    // for the new partner to be checked against.
    sql("UPDATE tulajdonos SET partner_kod = 987654, nev1 = 'Saját Kft.', iszam = '1111', telepules = 'Budapest', "
        "utca = 'Fő utca 1.'");
    sql("INSERT INTO szallitasmod (lang_0000040e) VALUES ('Futár')");
    // Counted after the extra shipping mode has been added, so that any row made by the start
    // would show.
    const std::string shipping = sql("SELECT count(*) FROM szallitasmod");
    writeConnectionFile();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    const std::string kod = sql("SELECT partner_kod FROM tulajdonos");
    EXPECT_NE(kod, "987654");
    // Joining with || gives null as soon as one part is null, which sql returns as an empty
    // string, so this one comparison also covers unfilled columns.
    EXPECT_EQ(sql("SELECT nev || '|' || iszam || '|' || telepules || '|' || cim || '|' || orszag || '|' || "
                  "partner_tipus || '|' || hasznalatban FROM partner WHERE kod = $1",
                  {kod}),
              "Saját Kft.|1111|Budapest|Fő utca 1.|Magyarország|3|1");
    // The new partner gets the payment mode that GetKpFizmodKod returns for this database.
    EXPECT_EQ(sql("SELECT fizetesmod FROM partner WHERE kod = $1", {kod}), std::to_string(dminfo::GetKpFizmodKod(mainConnectionOf(*dm))));
    EXPECT_EQ(sql("SELECT count(*) FROM szallitasmod"), shipping);

    // the next start finds it and creates nothing
    mainConnectionOf(*dm).disconnect();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_EQ(sql("SELECT partner_kod FROM tulajdonos"), kod);
}

TEST_F(StartupTest, AConnectionLeftOpenEndsTheStart)
{
    writeConnectionFile();
    // The connection is opened by hand before the start, with valid settings, so the outcome is
    // not due to a failed connect.
    mainConnectionOf(*dm).setParams(testsupport::connectionParams(database().name()));
    mainConnectionOf(*dm).connect();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::LeftConnected);
    // The start does not merely report the open connection, it closes it too.
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "ZConnection.Connected default !!!!!!!!!!");
}

TEST_F(StartupTest, UpdateScriptsMayEndTheStart)
{
    writeConnectionFile();
    // False from this hook means that the program should not go on; the start then closes the
    // connection it had already opened.
    dm->StartupSteps.QueryingUpdateScript = [] { return false; };
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::EndedByScripts);
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
}

TEST_F(StartupTest, AFailingSchemaScriptEndsTheStartNamingIt)
{
    QTemporaryDir scripts;
    ASSERT_TRUE(scripts.isValid());
    QFile f(scripts.path() + "/0001_hibas.sql");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first statement succeeds and the second fails with a division by zero, so the test can
    // see whether the first one is undone as well.
    f.write("CREATE TABLE hibas_proba (x integer);\nSELECT 1 / 0;\n");
    f.close();
    writeConnectionFile();
    dm->Scripts.SetSchemaScriptFolder(scripts.path());
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::EndedByScripts);
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Adatbázis frissítése");
    // Compared only up to the point where the script is named; the details after it are left open.
    EXPECT_TRUE(boxes[0].text.startsWith("Az adatbázis frissítése nem sikerült: a(z) „0001_hibas.sql” frissítő "
                                         "szkript hibát jelzett"))
        << boxes[0].text.toStdString();
    // to_regclass gives null for a table that does not exist, so "t" means the script's CREATE
    // TABLE was rolled back.
    EXPECT_EQ(sql("SELECT to_regclass('hibas_proba') IS NULL"), "t");
    // The log row must outlive that rollback, with statusz 0 marking the script as failed.
    EXPECT_EQ(sql("SELECT statusz FROM _scriptlog WHERE script = '0001_hibas.sql'"), "0");
}

TEST_F(StartupTest, SharedQueriesThatFailEndTheStart)
{
    writeConnectionFile();
    // The exception must not leave DataModuleCreate; it is turned into an outcome of its own.
    dm->StartupSteps.OpenSharedQueries = [] { throw std::runtime_error("no table"); };
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::SharedQueriesFailed);
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
}

TEST_F(StartupTest, RefusedConnectsAreTriedAboutOnceASecondForThirtySeconds)
{
    auto p = testsupport::connectionParams(database().name());
    // The port refuses connections, so every attempt fails at once and the waits alone decide how
    // long the trying lasts.
    p.port = 1;
    platform::db::Connection conn("ZConnection_x", p);
    EXPECT_FALSE(dm->SafeZConnection(conn));
    // The fake clock advances by the time asked for in a wait, so thirty seconds at about one
    // second each come to some thirty waits; one more or less is accepted.
    EXPECT_GE(waits, 29);
    EXPECT_LE(waits, 31);
    EXPECT_EQ(progressConnectForm(*dm).Heading(), "Kapcsolódás SIKERTELEN!");
    EXPECT_TRUE(progressConnectForm(*dm).isVisible());

    // fails three times, then the server is there
    waits = 0;
    // This hook no longer moves the fake clock, so the time limit cannot end the loop. It succeeds
    // because the third wait gives the connection working settings, hence exactly three waits.
    dm->ConnectWait = [&](int) {
        if (++waits == 3) conn.setParams(testsupport::connectionParams(database().name()));
    };
    EXPECT_TRUE(dm->SafeZConnection(conn));
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(progressConnectForm(*dm).Heading(), "Kapcsolódás sikerült!");
    // The progress window disappears after success, whereas after the failure above it stayed open
    // with its message.
    EXPECT_FALSE(progressConnectForm(*dm).isVisible());
}

TEST_F(StartupTest, TestConnectGivesAConnectionOrNothing)
{
    writeConnectionFile();
    // Needed because this test does not run DataModuleCreate: TestConnect works from MainTable,
    // which has to be filled first.
    IniFunct::ReadSettings();
    auto conn = dm->TestConnect();
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->name(), "ZTestConnect");
    EXPECT_TRUE(conn->isConnected());
    // Changed in memory and not in the file, which is enough because TestConnect does not read the
    // file again.
    MainTable.Password = "wrong";
    EXPECT_EQ(dm->TestConnect(), nullptr);
}

TEST_F(StartupTest, TheRefreshAfterAReconnectRollsBackOnlyAnOpenTransaction)
{
    writeConnectionFile();
    ASSERT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    int reloads = 0;
    // Counts how often the refresh gets as far as reloading the user's settings.
    dm->StartupSteps.ReloadUserSettings = [&] { ++reloads; };
    dm->ZConnectionAfterConnect(); // not re-established: nothing
    EXPECT_EQ(reloads, 0);
    mainConnectionOf(*dm).markReestablished();
    dm->ZConnectionAfterConnect(); // no transaction open: goes on
    EXPECT_EQ(reloads, 1);
    // Leaves an update uncommitted when the refresh comes. It must be rolled back, so nev2 reads
    // as empty from the separate session, and the reload must still follow, which brings the count
    // to 2.
    mainConnectionOf(*dm).begin();
    mainConnectionOf(*dm).exec("UPDATE tulajdonos SET nev2 = 'félbehagyott'");
    dm->ZConnectionAfterConnect();
    EXPECT_FALSE(mainConnectionOf(*dm).inTransaction());
    EXPECT_EQ(sql("SELECT coalesce(nev2, '') FROM tulajdonos"), "");
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(ownerRowOf(*dm)->isActive());
}

TEST_F(StartupTest, ADatabaseWithoutTheOwnerTableLeadsToTheWindowNotToEndlessRetries)
{
    // The server accepts the connection to this database, but the owner table is not in it.
    // Connecting again could not help, so the window must come once and its cancel must end the
    // start.
    testsupport::TestDatabase empty("startup_empty", false);
    writeConnectionFile();
    platform::ini::IniFile ini(userDir() + "Lumaro.ini");
    ASSERT_TRUE(ini.load());
    ini.setValue("DataBase", "Database", QString::fromStdString(empty.name()));
    ini.save(true);
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Cancelled);
    EXPECT_EQ(formShown, 1);
    EXPECT_FALSE(mainConnectionOf(*dm).isConnected());
}
