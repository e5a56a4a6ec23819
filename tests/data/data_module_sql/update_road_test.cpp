// The road of an installed firm: a database made by release 1 is brought up
// to date by the program's own update scripts at start-up, and then has the
// schema and the seed rows a database made today from database/schema and
// database/seed has. A change of database/schema or database/seed without
// its update script (or a script that does not give the same schema and
// rows) fails here.

#include <algorithm>
#include <map>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/ini_funct_process.h"
#include "dm_fixture.h"
#include "support/db_params.h"
#include "support/sql_session.h"

namespace {

using platform::db::Connection;

// A firm database as release 1 made it: release 1's schema and seed, then
// the demo firm as scripts/run loaded it then. It records no update script:
// release 1 had none.
class Release1Database {
public:
    Release1Database() : m_db("release_1", false)
    {
        Connection c(QStringLiteral("release1"), testsupport::connectionParams(m_db.name()));
        c.connect();
        for (const char* folder :
             {"releases/1/schema", "releases/1/seed", "releases/1/info/reference", "releases/1/demo"})
            for (const auto& f : testsupport::sourceSqlFiles(folder))
                c.execScript(QString::fromStdString(testsupport::readSourceFile(f)));
    }
    QString name() const { return QString::fromStdString(m_db.name()); }
    platform::db::ConnectionParams params() const { return testsupport::connectionParams(m_db.name()); }

private:
    testsupport::TestDatabase m_db;
};

// The schema of a database as pg_dump writes it, one entry per object in a
// stable order: the objects sorted, and a table's columns sorted (a column
// an update script adds comes last in its table, wherever the schema file
// puts it). The lines that change from dump to dump are left out.
QStringList schemaObjects(const QString& database)
{
    const auto& s = testsupport::serverParams();
    QProcess dump;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), QString::fromStdString(s.password));
    dump.setProcessEnvironment(env);
    dump.start(IniFunct::PgBinDir() + QStringLiteral("pg_dump"),
               {QStringLiteral("--schema-only"), QStringLiteral("-h"), QString::fromStdString(s.host),
                QStringLiteral("-p"), QString::fromStdString(s.port), QStringLiteral("-U"),
                QString::fromStdString(s.user), QStringLiteral("-d"), database});
    if (!dump.waitForFinished(120000) || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        ADD_FAILURE() << "pg_dump " << database.toStdString() << ": " << dump.readAllStandardError().toStdString();
        return {};
    }
    QStringList objects;
    QStringList current;
    QStringList columns;
    bool inTable = false;
    const auto flush = [&] {
        if (!current.isEmpty()) objects << current.join(u'\n');
        current.clear();
    };
    for (const QString& line : QString::fromUtf8(dump.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("\\restrict")) || line.startsWith(QStringLiteral("\\unrestrict"))
            || line.startsWith(QStringLiteral("-- Dumped ")) || line == QStringLiteral("--") || line.isEmpty())
            continue;
        if (inTable) {
            if (line.startsWith(u')')) {
                std::sort(columns.begin(), columns.end());
                current << columns << line;
                columns.clear();
                inTable = false;
            } else {
                columns << (line.endsWith(u',') ? line.chopped(1) : line);
            }
            continue;
        }
        if (line.startsWith(QStringLiteral("-- Name: "))) flush();
        current << line;
        inTable = line.startsWith(QStringLiteral("CREATE TABLE ")) && line.endsWith(u'(');
    }
    flush();
    std::sort(objects.begin(), objects.end());
    return objects;
}

// The objects only one of the two schemas has, for the failure message;
// empty when they are the same.
std::string schemaDifference(const QStringList& updated, const QStringList& fresh)
{
    QStringList onlyUpdated, onlyFresh;
    std::set_difference(updated.begin(), updated.end(), fresh.begin(), fresh.end(), std::back_inserter(onlyUpdated));
    std::set_difference(fresh.begin(), fresh.end(), updated.begin(), updated.end(), std::back_inserter(onlyFresh));
    if (onlyUpdated.isEmpty() && onlyFresh.isEmpty()) return {};
    return ("Only in the updated release-1 database:\n" + onlyUpdated.join(QStringLiteral("\n\n"))
            + "\n\nOnly in a database made from database/schema:\n" + onlyFresh.join(QStringLiteral("\n\n")))
        .toStdString();
}

// Each table's rows, each as a digest of its values over the columns the
// table had when the snapshot was taken (the columns later scripts add do
// not count), sorted.
struct TableRows {
    QStringList columns;
    QStringList rows;
};
using Snapshot = std::map<QString, TableRows>;

QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList digestOf(Connection& c, const QString& table, const QStringList& columns)
{
    QStringList cols;
    for (const QString& col : columns) cols << quoted(col);
    const auto r = c.exec(QStringLiteral("SELECT md5(r::text) FROM (SELECT %1 FROM %2) r ORDER BY 1")
                              .arg(cols.join(u','), quoted(table)));
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

Snapshot snapshot(Connection& c)
{
    Snapshot out;
    const auto tables = c.exec(QStringLiteral(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' AND table_type = 'BASE TABLE' "
        "AND table_name <> '_scriptlog' ORDER BY 1"));
    for (int i = 0; i < tables.rowCount(); ++i) {
        const QString table = tables.asString(i, 0);
        const auto cols = c.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                "table_schema = 'public' AND table_name = $1 ORDER BY ordinal_position"),
                                 {table});
        TableRows t;
        for (int j = 0; j < cols.rowCount(); ++j) t.columns << cols.asString(j, 0);
        t.rows = digestOf(c, table, t.columns);
        out[table] = t;
    }
    return out;
}

// The tables of `before` some of whose rows changed or are gone (or that
// are gone), and, with `added`, those that gained rows (the counts by table).
QStringList changedTables(Connection& c, const Snapshot& before, std::map<QString, qsizetype>* added = nullptr)
{
    QStringList changed;
    for (const auto& [table, rows] : before) {
        QStringList now;
        try {
            now = digestOf(c, table, rows.columns);
        } catch (const platform::db::DbError&) {
            changed << table;
            continue;
        }
        QStringList lost, gained;
        std::set_difference(rows.rows.begin(), rows.rows.end(), now.begin(), now.end(), std::back_inserter(lost));
        std::set_difference(now.begin(), now.end(), rows.rows.begin(), rows.rows.end(), std::back_inserter(gained));
        if (!lost.isEmpty() || (!added && !gained.isEmpty())) changed << table;
        if (added && !gained.isEmpty()) (*added)[table] = gained.size();
    }
    return changed;
}

// A firm database as a new firm gets it today: database/schema and
// database/seed, nothing else.
class FreshFirmDatabase {
public:
    FreshFirmDatabase() : m_db("fresh_firm", false)
    {
        Connection c(QStringLiteral("fresh"), testsupport::connectionParams(m_db.name()));
        c.connect();
        for (const char* folder : {"schema", "seed"})
            for (const auto& f : testsupport::sourceSqlFiles(folder))
                c.execScript(QString::fromStdString(testsupport::readSourceFile(f)));
    }
    platform::db::ConnectionParams params() const { return testsupport::connectionParams(m_db.name()); }

private:
    testsupport::TestDatabase m_db;
};

// The primary key's columns of `table` (in the key's order); empty when it has none.
QStringList keyColumns(Connection& c, const QString& table)
{
    const auto r = c.exec(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = "
                                         "i.indrelid AND a.attnum = ANY (i.indkey) WHERE i.indrelid = $1::regclass "
                                         "AND i.indisprimary ORDER BY array_position(i.indkey, a.attnum)"),
                          {quoted(table)});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

// Each row of `table` as its key's text (the whole row's, over `columns`,
// when the table has no key) mapped to the whole row's text.
std::map<QString, QString> rowsByKey(Connection& c, const QString& table, const QStringList& key,
                                     const QStringList& columns)
{
    QStringList k, cols;
    for (const QString& col : key) k << quoted(col);
    for (const QString& col : columns) cols << quoted(col);
    const QString all = QStringLiteral("ROW(%1)::text").arg(cols.join(u','));
    const auto r = c.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                              .arg(k.isEmpty() ? all : QStringLiteral("ROW(%1)::text").arg(k.join(u',')), all,
                                   quoted(table)));
    std::map<QString, QString> out;
    for (int i = 0; i < r.rowCount(); ++i) out[r.asString(i, 0)] = r.asString(i, 1);
    return out;
}

// The seed rows a fresh firm has: every row of every table of a database
// made from database/schema and database/seed.
struct SeedRows {
    QStringList columns;
    QStringList key;
    std::map<QString, QString> rows;
};

std::map<QString, SeedRows> seedRows(Connection& fresh)
{
    std::map<QString, SeedRows> out;
    for (const auto& [table, t] : snapshot(fresh)) {
        if (t.rows.isEmpty()) continue;
        SeedRows s;
        s.columns = t.columns;
        s.key = keyColumns(fresh, table);
        s.rows = rowsByKey(fresh, table, s.key, s.columns);
        out[table] = s;
    }
    return out;
}

// The seed rows `c` lacks ("table key" each), and the number of them by table.
QStringList missingSeedRows(Connection& c, const std::map<QString, SeedRows>& seed,
                            std::map<QString, qsizetype>* counts = nullptr)
{
    QStringList missing;
    for (const auto& [table, s] : seed) {
        std::map<QString, QString> have;
        try {
            have = rowsByKey(c, table, s.key, s.columns);
        } catch (const platform::db::DbError&) {
            // A table a later step brought: the firm lacks all its rows.
        }
        for (const auto& [key, row] : s.rows)
            if (!have.count(key)) {
                missing << table + u' ' + key;
                if (counts) ++(*counts)[table];
            }
    }
    return missing;
}

// The seed rows `c` gained from the update scripts that are not as a fresh
// firm has them ("table: updated row / fresh row").
QStringList unlikeSeedRows(Connection& c, const std::map<QString, SeedRows>& seed, const QStringList& gained)
{
    QStringList unlike;
    for (const auto& [table, s] : seed) {
        const auto have = rowsByKey(c, table, s.key, s.columns);
        for (const auto& [key, row] : s.rows) {
            if (!gained.contains(table + u' ' + key)) continue;
            const auto it = have.find(key);
            if (it != have.end() && it->second != row) unlike << table + QStringLiteral(": ") + it->second + " / " + row;
        }
    }
    return unlike;
}

class UpdateRoad : public DmFixture {
protected:
    UpdateRoad() : DmFixture("update_road") {}

    void SetUp() override
    {
        DmFixture::SetUp();
        ASSERT_TRUE(m_scripts.isValid());
        // No script folder beside the program: only the schema scripts run.
        dm().Scripts.SetScriptFolder(m_scripts.path() + QStringLiteral("/beside_the_program"));
    }

    // A start of the program on `params`: a data module of its own runs the
    // update scripts (the built-in ones, or those of `folder`).
    struct Start {
        bool goesOn = false;
        bool connected = false;
        QString status; // the last start-up status line; empty: no script ran
    };
    Start start(const platform::db::ConnectionParams& params, const QString& folder = {})
    {
        TDM program(params);
        program.Scripts.SetScriptFolder(m_scripts.path() + QStringLiteral("/beside_the_program"));
        program.Scripts.SetSchemaScriptFolder(folder);
        mainConnectionOf(program).connect();
        Start s;
        s.goesOn = program.QueryingUpdateScript();
        s.connected = mainConnectionOf(program).isConnected();
        s.status = program.Startup.Status();
        return s;
    }

    void script(const QString& name, const QString& text)
    {
        QFile f(QDir(m_scripts.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QString logged(Connection& c)
    {
        const auto r = c.exec(QStringLiteral("SELECT coalesce(string_agg(script || '=' || statusz, ' ' ORDER BY "
                                             "script), '') FROM _scriptlog"));
        return r.asString(0, 0);
    }
    static bool hasTable(Connection& c, const char* name)
    {
        return !c.exec(QStringLiteral("SELECT to_regclass($1)"), {QString::fromLatin1(name)}).isNull(0, 0);
    }

    QString freshName() { return main().params().database; }

    QTemporaryDir m_scripts;
};

TEST_F(UpdateRoad, TheProgramCarriesEveryScriptOfTheTree)
{
    // Compiled in: what database/updates holds, in the order of its numbers.
    QStringList tree;
    for (const auto& f : testsupport::sourceSqlFiles("updates")) tree << QString::fromStdString(f.filename().string());
    const QStringList built = dm().Scripts.SchemaScripts();
    EXPECT_EQ(built, tree);
    for (const QString& name : built) {
        QFile f(dm().Scripts.SchemaScriptFolder() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(f.readAll().toStdString(), testsupport::readSourceFile("database/updates/" + name.toStdString()))
            << name.toStdString();
    }
    // A database made from database/schema has them all already.
    for (const QString& name : built)
        EXPECT_EQ(scalar(QStringLiteral("SELECT statusz FROM _scriptlog WHERE script = $1"), {name}),
                  QStringLiteral("1"))
            << name.toStdString();
    const Start fresh = start(main().params());
    EXPECT_TRUE(fresh.goesOn);
    EXPECT_EQ(fresh.status, QString());
}

TEST_F(UpdateRoad, ARelease1FirmBecomesAFreshOneAndKeepsEveryDocument)
{
    Release1Database old;
    Connection c(QStringLiteral("check"), old.params());
    c.connect();
    ASSERT_GT(c.exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")).asInteger(0, 0), 0)
        << "the demo firm has documents";
    const Snapshot before = snapshot(c);
    FreshFirmDatabase freshFirm;
    Connection fresh(QStringLiteral("fresh"), freshFirm.params());
    fresh.connect();
    const std::map<QString, SeedRows> seed = seedRows(fresh);
    ASSERT_FALSE(seed.empty());
    std::map<QString, qsizetype> lacking;
    const QStringList lackedBefore = missingSeedRows(c, seed, &lacking);

    const Start first = start(old.params());
    EXPECT_TRUE(first.goesOn);
    EXPECT_TRUE(first.connected);
    EXPECT_TRUE(boxes.empty());

    const QStringList updated = schemaObjects(old.name());
    ASSERT_FALSE(updated.isEmpty());
    EXPECT_EQ(schemaDifference(updated, schemaObjects(freshName())), "")
        << "database/schema and database/updates disagree: a schema change needs its update script";
    // Every seed row a fresh firm has, as it has it; the firm's own rows as
    // they were (a seed row it has is never written over), and no other row.
    EXPECT_EQ(missingSeedRows(c, seed), QStringList())
        << "database/seed and database/updates disagree: a new seed row needs its update script";
    EXPECT_EQ(unlikeSeedRows(c, seed, lackedBefore), QStringList());
    std::map<QString, qsizetype> gained;
    EXPECT_EQ(changedTables(c, before, &gained), QStringList());
    std::erase_if(lacking, [&](const auto& t) { return !before.count(t.first); });
    EXPECT_EQ(gained, lacking);
    QStringList done;
    for (const QString& name : dm().Scripts.SchemaScripts()) done << name + QStringLiteral("=1");
    EXPECT_EQ(logged(c), done.join(u' '));

    // The next start runs nothing.
    const Start second = start(old.params());
    EXPECT_TRUE(second.goesOn);
    EXPECT_EQ(second.status, QString());
    EXPECT_EQ(schemaObjects(old.name()), updated);
}

TEST_F(UpdateRoad, AFailingScriptIsUndoneAndStopsTheStartUntilItRuns)
{
    Release1Database old;
    Connection c(QStringLiteral("check"), old.params());
    c.connect();
    const Snapshot documents = snapshot(c);
    const QString folder = m_scripts.path();

    // A real change: a new column on a document table and a new table.
    script(QStringLiteral("0001_bizonylat_jelolo.sql"),
           QStringLiteral("ALTER TABLE raktar_mozgas_fej ADD COLUMN jelolo integer NOT NULL DEFAULT 0;\n"
                          "CREATE TABLE bizonylat_jelolo (kod serial PRIMARY KEY, nev text NOT NULL);\n"
                          "INSERT INTO bizonylat_jelolo (nev) VALUES ('Sürgős');\n"));
    Start s = start(old.params(), folder);
    EXPECT_TRUE(s.goesOn);
    EXPECT_EQ(s.status, QStringLiteral("Szkript fájl futtatása: 0001_bizonylat_jelolo.sql (OK)"));
    EXPECT_EQ(c.exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE jelolo = 0")).asInteger(0, 0),
              c.exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")).asInteger(0, 0));
    EXPECT_EQ(logged(c), QStringLiteral("0001_bizonylat_jelolo.sql=1"));
    const QStringList afterFirst = schemaObjects(old.name());

    // The next one fails half-way; the one after it waits.
    dialogs->expectLog(QStringLiteral("Szkript fájl futtatása HIBA: 0002_partner_jelolo.sql"));
    const QString broken = QStringLiteral("CREATE TABLE partner_jelolo (kod serial PRIMARY KEY);\n"
                                          "ALTER TABLE partner ADD COLUMN jelolo integer;\n"
                                          "SELECT 1 / (count(*) - count(*)) FROM partner;\n");
    script(QStringLiteral("0002_partner_jelolo.sql"), broken);
    script(QStringLiteral("0003_raktar_jelolo.sql"), QStringLiteral("CREATE TABLE raktar_jelolo (kod integer);\n"));
    answers = {QMessageBox::Ok};
    s = start(old.params(), folder);
    EXPECT_FALSE(s.goesOn);
    EXPECT_FALSE(s.connected);
    EXPECT_EQ(s.status, QStringLiteral("Szkript fájl futtatása HIBA: 0002_partner_jelolo.sql"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Adatbázis frissítése"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Az adatbázis frissítése nem sikerült: a(z) „0002_partner_jelolo.sql” frissítő szkript "
                             "hibát jelzett, a módosításai visszavonásra kerültek.\n\ndivision by zero\n\n"
                             "A program a félig frissített adatbázison nem indul el. A hiba elhárítása után "
                             "indítsa újra a programot: a frissítés ettől a szkripttől folytatódik."));
    EXPECT_EQ(schemaDifference(schemaObjects(old.name()), afterFirst), "");
    EXPECT_FALSE(hasTable(c, "raktar_jelolo"));
    EXPECT_EQ(logged(c), QStringLiteral("0001_bizonylat_jelolo.sql=1 0002_partner_jelolo.sql=0"));

    // Failing again, it stops the start again: nothing after it runs.
    boxes.clear();
    answers = {QMessageBox::Ok};
    dialogs->expectLog(QStringLiteral("Szkript fájl futtatása HIBA: 0002_partner_jelolo.sql"));
    EXPECT_FALSE(start(old.params(), folder).goesOn);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(hasTable(c, "raktar_jelolo"));

    // Mended (here: the script the next version brings), it runs, and so
    // does the one after it.
    script(QStringLiteral("0002_partner_jelolo.sql"), QString(broken).replace(QStringLiteral("- count(*))"),
                                                                              QStringLiteral("- count(*) + 1)")));
    boxes.clear();
    s = start(old.params(), folder);
    EXPECT_TRUE(s.goesOn);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(s.status, QStringLiteral("Szkript fájl futtatása: 0003_raktar_jelolo.sql (OK)"));
    EXPECT_TRUE(hasTable(c, "partner_jelolo"));
    EXPECT_TRUE(hasTable(c, "raktar_jelolo"));
    EXPECT_EQ(logged(c), QStringLiteral("0001_bizonylat_jelolo.sql=1 0002_partner_jelolo.sql=1 "
                                        "0003_raktar_jelolo.sql=1"));

    // A second start runs nothing (each script would fail if it ran again).
    const QStringList updated = schemaObjects(old.name());
    s = start(old.params(), folder);
    EXPECT_TRUE(s.goesOn);
    EXPECT_EQ(s.status, QString());
    EXPECT_EQ(schemaObjects(old.name()), updated);
    // Every document and every other row as release 1 left them.
    EXPECT_EQ(changedTables(c, documents), QStringList());
}

} // namespace
