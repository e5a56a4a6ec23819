/*
 * Tests what the program does to the database at start-up: running the update scripts of a folder
 * and comparing its own version with the mark stored in the database. For the scripts, each test
 * writes SQL files into a temporary folder and calls QueryingUpdateScript; a script leaves its
 * name in the futas table, and its outcome is read from _scriptlog. For the versions, a test sets
 * the mark and the global settings, then calls CheckProgramVersion. In both parts message boxes
 * are answered from a prepared list, and a refused start closes the main connection, so a test
 * must reconnect before it reads the database again.
 */
#include <thread>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "dm_fixture.h"
#include "support/db_params.h"

namespace {

class UpdateScripts : public DmFixture {
protected:
    UpdateScripts() : DmFixture("dm_scripts") {}

    void SetUp() override
    {
        DmFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        dm().Scripts.SetScriptFolder(m_dir.path());
        // Only the folder's scripts here: the program's own schema scripts
        // have their tests in update_road_test.cpp.
        dm().Scripts.SetSchemaScriptFolder(m_dir.path() + QStringLiteral("/no_schema_scripts"));
        // Each script inserts a name here; the serial number keeps the order in which they ran,
        // which ran() turns into one text. Gaps left by a rolled-back script do no harm.
        main().exec(QStringLiteral("CREATE TABLE futas (kod serial, nev text)"));
    }
    void script(const QString& name, const QString& text)
    {
        QFile f(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString ran() { return scalar(QStringLiteral("SELECT string_agg(nev, ' ' ORDER BY kod) FROM futas")); }
    // Joins the status of all log rows for the script, so a script logged twice would show as
    // "0,1" and a plain "1" also proves that there is a single row.
    QString status(const QString& name)
    {
        return scalar(QStringLiteral("SELECT string_agg(statusz::text, ',') FROM _scriptlog WHERE script = $1"), {name});
    }
    // Another workstation signed `seconds` ago.
    void otherWorkstation(int seconds)
    {
        main().exec(QStringLiteral("INSERT INTO _currentip (ip, host, local_ip, logged_username, lastsign_date, "
                                   "lastsign_time) SELECT '198.51.100.7', 'pult2', '192.168.1.11', 'Nagy Béla', "
                                   "(LOCALTIMESTAMP - make_interval(secs => $1))::date, "
                                   "(LOCALTIMESTAMP - make_interval(secs => $1))::time"),
                    {seconds});
    }

    QTemporaryDir m_dir;
};

TEST_F(UpdateScripts, RunInVersionOrderEachInOneTransactionAndNeverTwice)
{
    // The failing script is logged, besides what the test reads of the log below.
    dialogs->expectLog(QStringLiteral("Szkript fájl futtatása HIBA: update_8.1#2.sql"));
    // The files are written out of order on purpose. The number after the # sorts as a number, 2
    // before 10, while 7.55 comes before 7.6, so the version is not compared part by part as whole
    // numbers.
    script(QStringLiteral("update_8.1#10.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('8.1#10');"));
    // The insert succeeds before the division fails, so its absence below shows that the whole
    // script was rolled back. The later script still runs and the start-up goes on.
    script(QStringLiteral("update_8.1#2.sql"),
           QStringLiteral("INSERT INTO futas (nev) VALUES ('8.1#2');\nSELECT 1/0;\n"));
    script(QStringLiteral("update_8.1#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('8.1#1');\n"
                                                              "CREATE TABLE uj_tabla (x integer);"));
    script(QStringLiteral("update_7.55#3.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('7.55#3');"));
    script(QStringLiteral("update_7.6#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('7.6#1');"));
    EXPECT_TRUE(dm().QueryingUpdateScript());
    // The failed one left nothing behind.
    EXPECT_EQ(ran(), QStringLiteral("7.55#3 7.6#1 8.1#1 8.1#10"));
    EXPECT_EQ(status(QStringLiteral("update_8.1#1.sql")), QStringLiteral("1"));
    EXPECT_EQ(status(QStringLiteral("update_8.1#2.sql")), QStringLiteral("0"));
    EXPECT_EQ(status(QStringLiteral("update_8.1#10.sql")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'uj_tabla'")), 1);
    // Each script needs a transaction of its own; afterwards the connection must be back in its
    // normal mode for the rest of the program.
    EXPECT_TRUE(main().autoCommit());
    EXPECT_FALSE(main().inTransaction());
    EXPECT_EQ(dm().Startup.Status(), QStringLiteral("Szkript fájl futtatása: update_8.1#10.sql (OK)"));
    ASSERT_EQ(logEntries().size(), 1);
    EXPECT_TRUE(logEntries()[0].startsWith(QStringLiteral("Szkript fájl futtatása HIBA: update_8.1#2.sql")));

    // Next start: nothing runs again, the files stay (the folder is read only).
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_EQ(ran(), QStringLiteral("7.55#3 7.6#1 8.1#1 8.1#10"));
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.sql")}).size(), 5);
}

TEST_F(UpdateScripts, OldScriptsAreRecordedWithoutRunning)
{
    // The version alone does not decide: update_7.55#1 is only recorded here, while update_7.55#3
    // runs in the test above.
    script(QStringLiteral("update_7.65#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('7.65#1');"));
    script(QStringLiteral("update_7.55#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('7.55#1');"));
    script(QStringLiteral("update_7.70#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('7.70#1');"));
    // The older log already names this script, so it counts as done.
    main().exec(QStringLiteral("INSERT INTO _masterlog (muvelet, leiras) VALUES ('UpdateScript', 'update_7.70#1.sql')"));
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_EQ(ran(), QString());
    for (const char* n : {"update_7.65#1.sql", "update_7.55#1.sql", "update_7.70#1.sql"})
        EXPECT_EQ(status(QString::fromLatin1(n)), QStringLiteral("1")) << n;
}

TEST_F(UpdateScripts, OtherWorkstationsAskOnceAndNoEndsTheStartUp)
{
    otherWorkstation(30);
    script(QStringLiteral("update_8.2#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('a');"));
    script(QStringLiteral("update_8.2#2.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('b');"));
    // One answer for each box, in order: the list of users still signed in, then the question
    // whether to force the update.
    answers = {QMessageBox::Ok, QMessageBox::No};
    EXPECT_FALSE(dm().QueryingUpdateScript());
    EXPECT_FALSE(main().isConnected());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Más kliensek a rendszerben."));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Az új verzióra való átállás során nem lehet más kliens nem lehet aktív!\n"
                             "Jelenleg a következő felhasználók vannak a rendszerben: \nNagy Béla\n\n"
                             "Gondoskodjon arról, hogy a fenti felhasználók elhagyják a rendszert és indítsa újra "
                             "a programot!"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("Kényszerített frissítés"));
    // Declining closed the connection; it is opened again only to look at the table.
    main().connect();
    EXPECT_EQ(ran(), QString());

    // Yes: asked once, both run.
    boxes.clear();
    answers = {QMessageBox::Ok, QMessageBox::Yes};
    EXPECT_TRUE(dm().QueryingUpdateScript());
    // Two boxes for two scripts: the question is asked once per start. That both run now also
    // shows that the declined start did not record them as done.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(ran(), QStringLiteral("a b"));
}

TEST_F(UpdateScripts, AWorkstationSignedLongerAgoDoesNotCount)
{
    // One second over the 55 seconds within which a workstation counts as active.
    otherWorkstation(56);
    script(QStringLiteral("update_8.2#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('a');"));
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ran(), QStringLiteral("a"));
}

TEST_F(UpdateScripts, TwoWorkstationsStartingTogetherRunEachScriptOnce)
{
    // The sleep keeps the first script's transaction open long enough for the other start to come
    // upon it half done.
    script(QStringLiteral("update_8.3#1.sql"),
           QStringLiteral("INSERT INTO futas (nev) VALUES ('egy');\nSELECT pg_sleep(0.3);"));
    script(QStringLiteral("update_8.3#2.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('ketto');"));
    const auto params = main().params();
    const QString folder = m_dir.path();
    // Each thread has its own TDM and so its own connections. The settings are captured by
    // reference, which holds because both threads are joined before the function ends.
    auto start = [&] {
        TDM other(params);
        other.Scripts.SetScriptFolder(folder);
        mainConnectionOf(other).connect();
        EXPECT_TRUE(other.QueryingUpdateScript());
    };
    std::thread a(start), b(start);
    a.join();
    b.join();
    EXPECT_EQ(ran(), QStringLiteral("egy ketto"));
}

TEST_F(UpdateScripts, LogLookUpsBindTheirValues)
{
    // Finds out whether the log table exists; the look-ups rely on that result, so it is called
    // again after the table is dropped.
    dm().SetNewScriptLogOK();
    // The look-up gives the stored status, 0 or 1, or -1 for a script not in the log and -2 when
    // there is no log table. Spliced into the statement, this name would match every row instead
    // of none.
    EXPECT_EQ(dm().FindScriptlogItem(QStringLiteral("x' OR '1'='1")), -1);
    dm().AddScriptLogItem(QStringLiteral("it's.sql"), 0);
    // A second entry for the same name replaces the status, so a script has one row.
    dm().AddScriptLogItem(QStringLiteral("it's.sql"), 1);
    EXPECT_EQ(dm().FindScriptlogItem(QStringLiteral("it's.sql")), 1);
    // (a database made from the schema also holds the program's own scripts)
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _scriptlog WHERE script = $1"), {QStringLiteral("it's.sql")}), 1);
    main().exec(QStringLiteral("INSERT INTO _masterlog (muvelet, leiras) VALUES ('UpdateScript', 'a''b')"));
    EXPECT_TRUE(dm().FindLogItem(QStringLiteral("UpdateScript"), QStringLiteral("a'b")));
    EXPECT_FALSE(dm().FindLogItem(QStringLiteral("UpdateScript"), QStringLiteral("x' OR '1'='1")));

    // An old database without the log table: scripts still run, unrecorded.
    main().exec(QStringLiteral("DROP TABLE _scriptlog"));
    dm().SetNewScriptLogOK();
    EXPECT_EQ(dm().FindScriptlogItem(QStringLiteral("it's.sql")), -2);
    EXPECT_NO_THROW(dm().AddScriptLogItem(QStringLiteral("b.sql"), 1));
    script(QStringLiteral("update_8.4#1.sql"), QStringLiteral("INSERT INTO futas (nev) VALUES ('x');"));
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_EQ(ran(), QStringLiteral("x"));
}

TEST_F(UpdateScripts, ScriptsBesideTheProgramByDefault)
{
    const QString folder = IniFunct::ExeDir() + QStringLiteral("database_scripts");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(folder + QStringLiteral("/update_8.5#1.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO futas (nev) VALUES ('mellette');");
    // Closed before the run so that the text is on the disk when the script is read.
    f.close();
    // An empty folder stands for the default one beside the program.
    dm().Scripts.SetScriptFolder({});
    EXPECT_EQ(dm().Scripts.ScriptFolder(), folder);
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_EQ(ran(), QStringLiteral("mellette"));
}

TEST_F(UpdateScripts, MissingFolderDoesNothing)
{
    dm().Scripts.SetScriptFolder(m_dir.path() + QStringLiteral("/nincs"));
    // Having no scripts to look at is a normal start, with no question asked.
    EXPECT_TRUE(dm().QueryingUpdateScript());
    EXPECT_TRUE(boxes.empty());
}

// ---- versions ---------------------------------------------------------------

class Versions : public DmFixture {
protected:
    Versions() : DmFixture("dm_versions") {}
    void databaseVersion(const QString& v)
    {
        main().exec(QStringLiteral("UPDATE tulajdonos SET aktivalt_verzio = $1"), {v});
    }
};

TEST_F(Versions, ProgramVersionPartsAreSingleDigitsSoThatTextOrderHolds)
{
    // Versions are compared as texts; that orders them only while every
    // part of the version number is one digit.
    const QStringList parts = QStringLiteral(LUMARO_CMAKE_VERSION).split(u'.');
    for (const QString& p : parts) EXPECT_EQ(p.size(), 1) << LUMARO_CMAKE_VERSION;
    // Only the first point is kept: 7.7.4 becomes 7.74.
    EXPECT_EQ(ProgramVersionText(), parts.value(0) + u'.' + parts.value(1) + parts.value(2));
}

TEST_F(Versions, DatabaseMarkAndMandatoryRelease)
{
    struct Case {
        const char* database;
        const char* program;
        int required;
        const char* last;
        bool passes;
        const char* caption; // of the box, "" when none
        const char* databaseAfter;
    };
    // The first three rows test the database's mark. As text 7.9 is later than 7.74, so the older
    // program is turned away; a program newer than the mark, or an empty mark, moves the mark to
    // the program's version. The last three test the mandatory release: it stops the start only
    // when it is required and also later than the program.
    const Case cases[] = {
        {"7.9", "7.74", 0, "", false, "Program verzió eltérés.", "7.9"},
        {"7.74", "7.8", 0, "", true, "", "7.8"},
        {"", "7.74", 0, "", true, "", "7.74"},
        {"7.74", "7.74", 1, "7.74", true, "", "7.74"},
        {"7.74", "7.74", 1, "7.75", false, "Kötelező frissítés.", "7.74"},
        {"7.74", "7.74", 0, "7.75", true, "", "7.74"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.database) + " / " + c.program + " / " + c.last);
        if (!main().isConnected()) main().connect();
        boxes.clear();
        databaseVersion(QString::fromLatin1(c.database));
        SetProgramVersionText(QString::fromLatin1(c.program));
        IniFunct::MainTable.RequiredVersion = c.required;
        IniFunct::MainTable.LastVersion = QString::fromLatin1(c.last);
        if (!c.passes) answers = {QMessageBox::Ok, QMessageBox::Yes};
        // The counter runs on through the cases, so each one checks the difference.
        const int updaterBefore = updaterStarts;
        EXPECT_EQ(dm().CheckProgramVersion(), c.passes);
        EXPECT_EQ(main().isConnected(), c.passes);
        if (c.passes) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(boxes[1].caption, QStringLiteral("Frissítés letöltése"));
            EXPECT_EQ(updaterStarts, updaterBefore + 1);
            // A refused start leaves the connection closed; the mark is read next and must be
            // unchanged.
            main().connect();
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT aktivalt_verzio FROM tulajdonos")), QString::fromLatin1(c.databaseAfter));
    }
}

TEST_F(Versions, DeclinedDownloadStillEnds)
{
    databaseVersion(QStringLiteral("9.9"));
    // Refusing the download only keeps the updater from starting; the too old program still may
    // not go on.
    answers = {QMessageBox::Ok, QMessageBox::No};
    EXPECT_FALSE(dm().CheckProgramVersion());
    EXPECT_EQ(updaterStarts, 0);
    EXPECT_FALSE(main().isConnected());
}

TEST_F(Versions, InformationDatabaseReadAndItsAbsence)
{
    dialogs->expectLog(QStringLiteral("A verzióinformáció nem olvasható: "));
    testsupport::TestDatabase info("dm_info", false);
    {
        platform::db::Connection c(QStringLiteral("setup"), testsupport::connectionParams(info.name()));
        c.connect();
        c.execScript(QStringLiteral(
            "CREATE TABLE lm_2007_info (last_version text, required_version integer);"
            "INSERT INTO lm_2007_info VALUES ('7.76', 1);"
            "CREATE TABLE lm_2007_verzio (last_version text, datum date);"
            "INSERT INTO lm_2007_verzio VALUES ('7.74', '2026-01-10'), ('7.75', '2026-03-01'), "
            "('7.76', '2026-05-20'), ('7.77', NULL);"));
    }
    SetProgramVersionText(QStringLiteral("7.74"));
    SetInfoConnectionParams(dm(), testsupport::connectionParams(info.name()));
    ReadVersionInfo(dm());
    auto& mt = IniFunct::MainTable;
    EXPECT_EQ(mt.LastVersion, QStringLiteral("7.76"));
    EXPECT_EQ(mt.RequiredVersion, 1);
    // The date belongs to the row of the announced version, 7.76, and not to the newest row of the
    // table, 7.77, which has no date.
    EXPECT_EQ(mt.LastVersionDate, QDateTime(QDate(2026, 5, 20), QTime(0, 0)));
    // The next version is the first one after the running 7.74, here 7.75.
    EXPECT_EQ(mt.NextVersionDate.date(), QDate(2026, 3, 1));
    // Closed so that the parameters set below are used by a new connection.
    infoConnectionOf(dm()).disconnect();

    // Unreachable: nothing changes but the log line; only the database's
    // own mark is checked then.
    mt = IniFunct::TMainTable{};
    mt.UserId = QStringLiteral("anna");
    auto bad = testsupport::connectionParams(info.name());
    bad.port = 1;
    bad.connectTimeout = 1;
    SetInfoConnectionParams(dm(), bad);
    ReadVersionInfo(dm());
    EXPECT_EQ(mt.RequiredVersion, 0);
    EXPECT_TRUE(mt.LastVersion.isEmpty());
    EXPECT_EQ(logEntries().size(), 1);
    databaseVersion(QStringLiteral("7.74"));
    // With no mandatory release known, the equal mark alone lets the program start.
    EXPECT_TRUE(dm().CheckProgramVersion());
}

} // namespace
