// Backup and restore with PostgreSQL's own tools: the restored database is
// the backup moment, the live one is kept aside and never emptied, and
// everything a restore may not start with is refused before anything
// changes.

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <unistd.h>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/presence_sign.h"
#include "platform/core/user_error.h"
#include "settings/maintenance/backup_service.h"
#include "support/db_params.h"
#include "support/firm_fixture.h"
#include "support/test_dm.h"
#include "data/user_layouts.h"

namespace {

using settings::BackupService;

// Runs BackupService with the real PostgreSQL tools on a test database and judges the outcome by
// table checksums, database names, file permissions and the text of refusals. SetUp seeds an
// administrator, one stock movement and one text row, and keeps the database's name in m_live,
// which restore() wants typed as confirmation. A successful restore puts a new database under that
// name and keeps the old one under another, so conn() has to connect again before it reads the
// result. Some tests also create database roles, which belong to the whole cluster; TearDown
// removes these and the extra databases.
class BackupRestore : public testsupport::FirmTest {
protected:
    BackupRestore() : FirmTest("backup_restore") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // The superuser flag given to 'teszt' here is the one demote() takes away. The movement of
        // 7 pieces gives the restore test a stock figure to compare with the sum of the movements.
        conn().execScript(
            QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1);\n")
            + 
            testsupport::warehouseWithGoodsSql(0)
            + QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, datum) VALUES (1, 1, '2024-01-02');\n"
                             "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, cel_raktar_kod, netto_osszeg_huf, "
                             "csak_fobizonylat_tetel) VALUES (1, 100, 7, 1, 700, 0);\n"
                             // a key above its sequence, as an import leaves it
                             "INSERT INTO lang_text (kod, lang_0000040e, lang_formname, lang_object_type, lang_object) "
                             "VALUES (50000, 'x', 'X', 'TBTN', 'y');\n"));
        m_live = conn().params().database;
    }
    // The order matters. DROP OWNED BY works inside the current database and also revokes the
    // privileges granted there, so it has to run on conn() before the role can go. It is wrapped
    // in an existence check because several tests create no role.
    void TearDown() override
    {
        // The kept databases of a restore go with the test.
        if (conn().isConnected()) conn().exec(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') "
                                                             "THEN EXECUTE 'DROP OWNED BY %1'; END IF; END $$")
                                                  .arg(roleName()));
        // The drops run from the postgres database, because PostgreSQL refuses to drop the
        // database a session is connected to.
        platform::db::ConnectionParams p = conn().params();
        p.database = QStringLiteral("postgres");
        platform::db::Connection admin(QStringLiteral("cleanup"), p);
        admin.connect();
        // The escaped underscore is a literal one, so the pattern asks for the live name followed
        // by "_" and does not match the live database itself. Names such as m_live +
        // "_elotte_20240517_101112", "_visszatoltes" and "_sajat" match. quote_ident is needed
        // because the names are pasted into the DROP statement, which takes no parameters.
        const platform::db::Result r = admin.exec(
            QStringLiteral("SELECT quote_ident(datname) FROM pg_database WHERE datname LIKE $1"),
            {m_live + QStringLiteral("\\_%")});
        // FORCE ends sessions still open on a database; without it one left-over connection would
        // make the drop fail.
        for (int i = 0; i < r.rowCount(); ++i)
            admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(r.asString(i, 0)));
        // The role goes after the databases, since PostgreSQL does not drop a role that still owns
        // one.
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(roleName()));
        admin.disconnect();
        FirmTest::TearDown();
    }
    // Turns whole rows into text, sorts and joins them, and takes one md5 per table; the four sums
    // are put one after another. Sorting makes the result independent of the physical row order,
    // which a restore may change. string_agg gives NULL for an empty table, hence the coalesce.
    // The connection is a parameter so that the kept old database can be measured the same way.
    QString checksum(platform::db::Connection& c)
    {
        QString out;
        for (const char* t : {"tetel_raktar", "raktar_mozgas", "raktar_mozgas_fej", "lang_text"})
            out += c.exec(QStringLiteral("SELECT md5(coalesce(string_agg(t::text, ',' ORDER BY t::text), '')) FROM %1 t")
                              .arg(QString::fromLatin1(t)))
                       .asString(0, 0);
        return out;
    }
    bool databaseExists(const QString& name)
    {
        return count("SELECT count(*) FROM pg_database WHERE datname = $1", {name}) == 1;
    }
    QString file(const QString& name) { return m_root.path() + QStringLiteral("/") + name; }
    // Built from this test's database name, because a role name has to be unique in the whole
    // cluster.
    QString roleName() const { return m_live + QStringLiteral("_r"); }
    // Changes the table alone and leaves the flag in IniFunct::MainTable as it was, so a test can
    // set the two against each other.
    void demote() { exec(QStringLiteral("UPDATE munkatars SET superuser = 0 WHERE userid = 'teszt'")); }

    QString m_live;
};

TEST_F(BackupRestore, DefaultNameAndQuotes)
{
    EXPECT_EQ(BackupService::defaultFileName("/srv/save", "7.74", QDate(2024, 5, 17)), "/srv/save/V7.74_2024_05_17_.backup");
    EXPECT_EQ(BackupService::stripQuotes("\"/a b/c.backup\""), "/a b/c.backup");
}

TEST_F(BackupRestore, RestoredDatabaseIsTheBackupMomentAndTheOldOneIsKept)
{
    BackupService service(dm(), IniFunct::PgBinDir());
    const QString backupFile = file(QStringLiteral("my backup.backup"));
    // A name typed in double quotes works as without them.
    const settings::ToolRun run = service.backup(QStringLiteral("\"") + backupFile + QStringLiteral("\""));
    ASSERT_TRUE(run.ok()) << run.output.toStdString();
    EXPECT_EQ(BackupService::backupMessage(run), "Mentés sikerült.");
    EXPECT_FALSE(QFile::exists(backupFile + ".part"));
    // Taken right after the backup, before the changes below: this is the state the restore has to
    // bring back.
    const QString atBackup = checksum(conn());

    // Changes after the backup.
    exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, cel_raktar_kod, netto_osszeg_huf, "
                        "csak_fobizonylat_tetel) VALUES (1, 100, 5, 1, 500, 0)"));
    exec(QStringLiteral("UPDATE lang_text SET lang_0000040e = 'changed' WHERE kod = 50000"));
    const QString changed = checksum(conn());
    ASSERT_NE(changed, atBackup);

    // A fixed clock makes the name of the kept database predictable: 10:11:12 on 17 May 2024 gives
    // "_elotte_20240517_101112".
    service.setNow([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 11, 12)); });
    const settings::RestoreResult r = service.restore(backupFile, m_live);
    EXPECT_EQ(r.oldDatabase, m_live + "_elotte_20240517_101112");
    // The restore may not leave the presence sign switched off once it has finished.
    EXPECT_FALSE(dmpresence::SignSuppressed);
    EXPECT_TRUE(QFile::exists(r.safetyBackup));

    // The live name now leads to the restored database, so the same parameters reach the new
    // content.
    conn().connect();
    EXPECT_EQ(checksum(conn()), atBackup);
    // Stock as at the backup: the triggers did not count the lines again.
    EXPECT_EQ(scalar("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1"),
              scalar("SELECT sum(mennyiseg) FROM raktar_mozgas WHERE tetel_kod = 100"));
    // Row 50000 was inserted with an explicit key, which does not move the sequence, and a backup
    // carries the sequence as it stood. The restore therefore has to lift it above the highest
    // key, or later inserts would run into a key already used.
    EXPECT_GT(count("SELECT nextval(pg_get_serial_sequence('lang_text', 'kod'))"), 50000);
    // The working database has taken over the live name, so nothing may be left under its
    // temporary one.
    EXPECT_FALSE(databaseExists(BackupService::restoredName(m_live)));
    ASSERT_TRUE(databaseExists(r.oldDatabase));
    platform::db::ConnectionParams oldParams = conn().params();
    oldParams.database = r.oldDatabase;
    platform::db::Connection old(QStringLiteral("old"), oldParams);
    old.connect();
    // The kept database holds the row and the text changed after the backup, so work done since
    // then can still be read there.
    EXPECT_EQ(checksum(old), changed);
}

TEST_F(BackupRestore, RefusedBeforeAnythingChanges)
{
    BackupService service(dm(), IniFunct::PgBinDir());
    const QString good = file(QStringLiteral("good.backup"));
    ASSERT_TRUE(service.backup(good).ok());
    QFile src(good);
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray bytes = src.readAll();
    QFile truncated(file(QStringLiteral("truncated.backup")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // The first third of a real backup begins like a valid archive but lacks the rest, while the
    // text file below is no archive at all.
    truncated.write(bytes.left(bytes.size() / 3));
    truncated.close();
    QFile text(file(QStringLiteral("text.backup")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("SELECT 1;\n");
    text.close();
    const QString before = checksum(conn());

    for (const QString& name : {file("truncated.backup"), file("text.backup"), file("missing.backup")})
        EXPECT_THROW(service.restore(name, m_live), platform::UserError) << name.toStdString();
    // The database's name must be typed.
    EXPECT_THROW(service.restore(good, QStringLiteral("other")), platform::UserError);
    // Another workstation on the database.
    {
        platform::db::ConnectionParams p = conn().params();
        // The application name is what the refusal shows to tell the user which workstation is
        // still connected, so the test looks for it in the message.
        p.applicationName = QStringLiteral("masik gep");
        // Lives inside this block, so its session is closed before the next case; otherwise that
        // case could be refused because of this connection.
        platform::db::Connection other(QStringLiteral("other"), p);
        other.connect();
        try {
            service.restore(good, m_live);
            FAIL() << "restored while another session worked";
        } catch (const platform::UserError& e) {
            EXPECT_TRUE(e.text().contains("masik gep")) << e.text().toStdString();
        }
    }
    // A left-over restore database is refused, not dropped.
    exec(QStringLiteral("CREATE DATABASE %1").arg(m_live + "_visszatoltes"));
    try {
        service.restore(good, m_live);
        FAIL() << "restored over a left-over database";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(m_live + "_visszatoltes")) << e.text().toStdString();
    }
    // The refusal has to leave the database where it was, since it may hold the data of an
    // earlier, interrupted restore.
    ASSERT_TRUE(databaseExists(BackupService::restoredName(m_live)));
    // Removed by hand, so the next refusal comes from the missing administrator right and not from
    // this database.
    exec(QStringLiteral("DROP DATABASE %1").arg(m_live + "_visszatoltes"));
    // An administrator demoted while logged in: the flag in memory says
    // nothing, the table decides.
    IniFunct::MainTable.UserSuperuser = 1;
    demote();
    EXPECT_THROW(service.restore(good, m_live), platform::UserError);
    // demote() changed munkatars, which checksum() does not read, so the sum taken before the
    // refusals can still be compared.
    EXPECT_EQ(checksum(conn()), before);
    EXPECT_FALSE(databaseExists(BackupService::restoredName(m_live)));
    EXPECT_FALSE(dmpresence::SignSuppressed);
}

// Fake tools in front of the real ones: they log their arguments and the
// password they were given, and can fail after the real tool has run.
class FakeTools {
public:
    // Writes one shell script per tool under the tool's own name, so a service given this folder
    // starts the scripts in place of the real programs.
    explicit FakeTools(const QString& root)
        : bin(root + "/bin")
        , logs(root + "/logs")
    {
        QDir().mkpath(bin);
        QDir().mkpath(logs);
        for (const char* tool : {"pg_dump", "pg_restore"}) {
            const QString path = bin + "/" + QString::fromLatin1(tool);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // %1 is the tool, %2 the log folder and %3 the folder of the real tools, joined to the
            // name without a separator. The script logs first, then runs the real tool and keeps
            // its exit code. A call with --single-transaction, the actual load, ends with 3 if the
            // file fail_load exists. Because the real load has already run by then, the service
            // meets a filled database together with a reported failure and has to clean up.
            f.write(QStringLiteral("#!/bin/sh\n"
                                   "printf '%s\\n' \"%1 $*\" >> '%2/argv.log'\n"
                                   "printf '%s\\n' \"PGPASSWORD=$PGPASSWORD\" >> '%2/env.log'\n"
                                   "'%3%1' \"$@\"\n"
                                   "rc=$?\n"
                                   "case \"$*\" in *--single-transaction*) [ -f '%2/fail_load' ] && exit 3;; esac\n"
                                   "exit $rc\n")
                        .arg(QString::fromLatin1(tool), logs, IniFunct::PgBinDir())
                        .toUtf8());
            f.close();
            // A newly written file is not executable, and the script could not be started without
            // this bit.
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
    }
    QString read(const QString& name) const
    {
        QFile f(logs + "/" + name);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    QString bin, logs;
};

TEST_F(BackupRestore, PasswordOnlyInTheChildsEnvironmentAndAFailedLoadLeavesLiveUntouched)
{
    FakeTools tools(m_root.path() + "/tools");
    const QString password = conn().params().password;
    // A very short password could turn up by chance in an argument or a file, and the searches
    // below would prove nothing.
    ASSERT_GE(password.size(), 6) << "the test cluster's login has a password";
    BackupService service(dm(), tools.bin);
    QDir().mkpath(file("save"));
    const QString backupFile = file("save/b.backup");
    ASSERT_TRUE(service.backup(backupFile).ok());
    // Opening the file for writing creates it, and its existence alone is the switch. It is set
    // after the backup, so the restore is the call that meets it.
    QFile(tools.logs + "/fail_load").open(QIODevice::WriteOnly);
    exec(QStringLiteral("UPDATE lang_text SET lang_0000040e = 'after' WHERE kod = 50000"));
    const QString before = checksum(conn());

    dialogs->expectLog(QStringLiteral("pg_restore: "));
    EXPECT_THROW(service.restore(backupFile, m_live), platform::UserError);
    EXPECT_FALSE(databaseExists(BackupService::restoredName(m_live)));
    // The failed restore has to hand back a working connection to the live database; the checksum
    // below already runs on it.
    ASSERT_TRUE(conn().isConnected());
    EXPECT_EQ(checksum(conn()), before);

    const QString argv = tools.read("argv.log");
    EXPECT_TRUE(argv.contains("pg_dump -h ")) << argv.toStdString();
    // The dump goes to a descriptor the service has already opened, so pg_dump does not open the
    // backup's path itself.
    EXPECT_TRUE(argv.contains("-F c -b -v -f /dev/fd/3 " + m_live));
    // The load goes into the separate "_visszatoltes" database, stops at the first error and runs
    // in one transaction, so a failure cannot leave half of it behind.
    EXPECT_TRUE(argv.contains("--exit-on-error --single-transaction --no-owner -d " + m_live + "_visszatoltes"));
    // Other users of the machine can usually read a process's arguments, which is why the password
    // may travel in the environment but not there.
    EXPECT_FALSE(argv.contains(password));
    EXPECT_TRUE(tools.read("env.log").contains("PGPASSWORD=" + password));
    // No file the program left behind holds the password.
    QDirIterator it(m_root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The scripts' own logs are left out, because env.log holds the password on purpose.
        if (path.startsWith(tools.logs)) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(password.toUtf8())) << path.toStdString();
    }
}

TEST_F(BackupRestore, FilesOwnerOnlyNoPlantedLinkFollowedOldBackupReplacedWhole)
{
    BackupService service(dm(), IniFunct::PgBinDir());
    const QString victim = file("victim.txt");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("mine");
    }
    const QString target = file("b.backup");
    // Links planted under the part file's and the backup's names.
    ASSERT_TRUE(QFile::link(victim, target + ".part"));
    // Both links lead to victim.txt. A backup that opened either name for writing would follow the
    // link and replace the text "mine" there, so the unchanged content shows that new files were
    // made instead.
    ASSERT_TRUE(QFile::link(victim, target));
    ASSERT_TRUE(service.backup(target).ok());
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    // In Qt's permission flags the last two hex digits are group and others, so the mask 0x0077
    // covers read, write and execute for both.
    EXPECT_EQ(QFile::permissions(target) & 0x0077, 0) << "readable by others";
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOwner);
    EXPECT_FALSE(QFile::exists(target + ".part"));

    // A second backup under the same name replaces the first in one step:
    // another name for the old file still reads the old backup whole.
    const QString keep = file("keep.backup");
    ASSERT_TRUE(QFile::link(target, keep) || ::link(QFile::encodeName(target), QFile::encodeName(keep)) == 0);
    const qint64 oldSize = QFileInfo(target).size();
    // The 500 extra rows make the second backup differ in size from the first, which shows that
    // the new content really took over the name.
    exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_formname, lang_object_type, lang_object) "
                        "SELECT 60000 + g, repeat('x', 200), 'X', 'TBTN', 'y' || g FROM generate_series(1, 500) g"));
    ASSERT_TRUE(service.backup(target).ok());
    EXPECT_NE(QFileInfo(target).size(), oldSize);

    // The restore's safety backup is owner-only too; a relative name is made
    // absolute before it reaches the tools.
    QDir::setCurrent(m_root.path());
    service.setNow([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 11, 12)); });
    const settings::RestoreResult r = service.restore(QStringLiteral("b.backup"), m_live);
    EXPECT_TRUE(QFileInfo(r.safetyBackup).isAbsolute());
    EXPECT_EQ(QFile::permissions(r.safetyBackup) & 0x0077, 0);
}

TEST_F(BackupRestore, OnlyAnAdministratorOrTheMenuRightBacksUp)
{
    BackupService service(dm(), IniFunct::PgBinDir());
    demote();
    IniFunct::MainTable.UserSuperuser = 1; // the login's memory does not count
    EXPECT_THROW(service.backup(file("x.backup")), platform::UserError);
    EXPECT_FALSE(QFile::exists(file("x.backup")));
    // The menu item given to the user.
    exec(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('teszt', 'Ments1', 0)"));
    CloseMenuQuery(dm());
    // The user is still demoted and the flag in memory still does not count, so this success rests
    // on the menu row alone.
    EXPECT_TRUE(service.backup(file("x.backup")).ok());
}

// The restore by the database role the installation makes (scripts/run and
// the program's own local server): no superuser, owns its database, may
// create databases; the firm loaded by that role.
TEST_F(BackupRestore, BackupAndRestoreByTheInstallationsRole)
{
    const QString role = roleName();
    // Starts with the live name and an underscore, so the pattern in TearDown finds and drops it.
    const QString roleDb = m_live + QStringLiteral("_sajat");
    const QString pw = QStringLiteral("Szerep-jelszo-42");
    exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER CREATEDB NOCREATEROLE PASSWORD '%2'").arg(role, pw));
    exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                        "ICU_LOCALE 'hu-HU' LOCALE 'C.UTF-8'")
             .arg(roleDb, role));
    // The firm goes in by the role's own login, so the role owns it all.
    {
        BackupService own(dm(), IniFunct::PgBinDir());
        ASSERT_TRUE(own.backup(file("firm.backup")).ok());
        QProcess load;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes in through the environment, so pg_restore does not have to ask for
        // one.
        env.insert("PGPASSWORD", pw);
        load.setProcessEnvironment(env);
        // Joins error output to normal output, so the message of a failed load shows what the tool
        // complained about.
        load.setProcessChannelMode(QProcess::MergedChannels);
        // --no-owner leaves out the ownership statements, so the objects belong to the role that
        // logs in here. --no-privileges leaves out the grants, which may name other roles.
        load.start(IniFunct::PgBinDir() + "pg_restore",
                   {"-h", conn().params().host, "-p", QString::number(conn().params().port), "-U", role,
                    "--no-owner", "--no-privileges", "--exit-on-error", "-d", roleDb, file("firm.backup")});
        // The exit code means something only once the process has ended; two minutes are allowed
        // for it.
        ASSERT_TRUE(load.waitForFinished(120000));
        ASSERT_EQ(load.exitCode(), 0) << load.readAll().toStdString();
    }
    platform::db::ConnectionParams p = conn().params();
    p.user = role;
    p.password = pw;
    p.database = roleDb;
    testsupport::OwnedDm roleDm(p);
    // Makes sure the login is an ordinary role; a superuser would pass the steps below without
    // proving anything about the rights needed.
    ASSERT_EQ(mainConnectionOf(roleDm.dm()).exec("SELECT rolsuper::int FROM pg_roles WHERE rolname = current_user")
                  .asInteger(0, 0),
              0);
    BackupService service(roleDm.dm(), IniFunct::PgBinDir());
    EXPECT_TRUE(service.loginMayRestore());
    const QString b = file("role.backup");
    ASSERT_TRUE(service.backup(b).ok());
    mainConnectionOf(roleDm.dm()).exec("UPDATE lang_text SET lang_0000040e = 'utana' WHERE kod = 50000");
    // The name to type is that of the database this service works on, roleDb, and not m_live.
    const settings::RestoreResult r = service.restore(b, roleDb);
    platform::db::Connection after(QStringLiteral("after"), p);
    after.connect();
    // 'x' is the seeded text, so the 'utana' written after the backup is gone.
    EXPECT_EQ(after.exec("SELECT lang_0000040e FROM lang_text WHERE kod = 50000").asString(0, 0), "x");
    // The restore's trace is in the database now in use.
    EXPECT_EQ(after.exec("SELECT count(*) FROM _masterlog WHERE muvelet = 'Visszatöltés' AND felhasznalo = 'teszt'")
                  .asInteger(0, 0),
              1);
    // The restore makes a new database; it has to belong to the role, or the role could not rename
    // or replace it at the next restore.
    EXPECT_EQ(after.exec("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()")
                  .asString(0, 0),
              role);
    EXPECT_TRUE(databaseExists(r.oldDatabase));
    after.disconnect();
}

TEST_F(BackupRestore, ARoleWithoutTheRightIsToldWhichRightBeforeAnythingStarts)
{
    const QString role = roleName();
    const QString pw = QStringLiteral("Szerep-jelszo-42");
    exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD '%2'").arg(role, pw));
    // With the tables and sequences open to it, the role lacks the right to create databases but
    // not the right to read, so the refusal concerns CREATEDB.
    exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    exec(QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
    platform::db::ConnectionParams p = conn().params();
    p.user = role;
    p.password = pw;
    testsupport::OwnedDm roleDm(p);
    BackupService service(roleDm.dm(), IniFunct::PgBinDir());
    EXPECT_FALSE(service.loginMayRestore());
    try {
        // The named file does not exist. That the message still speaks of CREATEDB and the role
        // shows that the right is checked before the file.
        service.restore(file("none.backup"), m_live);
        FAIL() << "restore started without the right";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains("CREATEDB")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(role)) << e.text().toStdString();
    }
    EXPECT_FALSE(databaseExists(BackupService::restoredName(m_live)));
}

} // namespace
