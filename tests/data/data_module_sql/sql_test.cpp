/*
 * Exercises the audit log, the server clock, the user stamps, the generation of new codes, the row
 * limit and the dmsql helpers on a PostgreSQL test database. The tests call the data module
 * through dm() and then look at the outcome with plain SQL on main(). Log rows and clock readings
 * may travel on side connections, so several tests check whether these were opened. Message boxes
 * take their replies from `answers`, which must be filled before the call, and are recorded in
 * `boxes`. Lines of the program log are collected in logEntries().
 */
#include <QtCore/QThread>

#include <QtWidgets/QLabel>

#include "data/z_query.h"
#include "dm_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm.h"

using platform::db::FieldType;

namespace {

class SqlHelpers : public DmFixture {
protected:
    SqlHelpers() : DmFixture("dm_sqlhelp") {}
};

TEST_F(SqlHelpers, AuditRowOutlivesTheMainConnectionsRollback)
{
    {
        // Nothing commits this transaction, so leaving the block rolls the UPDATE back. The log
        // row can only survive if it was written and committed on another connection.
        platform::db::Transaction tr(main());
        main().exec(QStringLiteral("UPDATE tulajdonos SET nev1 = 'elvetve'"));
        auditOf(dm()).AddLogItem(QStringLiteral("TÉTEL, EGYSÉGÁR"), QStringLiteral("Ár módosítva: 'kávé'"));
    }
    // The date is compared inside the query, so the server's own calendar day decides, not the
    // workstation's.
    const auto r = main().exec(QStringLiteral("SELECT felhasznalo, muvelet, leiras, datum = current_date FROM _masterlog"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("anna"));
    EXPECT_EQ(r.asString(0, 1), QStringLiteral("TÉTEL, EGYSÉGÁR"));
    EXPECT_EQ(r.asString(0, 2), QStringLiteral("Ár módosítva: 'kávé'"));
    EXPECT_TRUE(r.asBool(0, 3));
    EXPECT_NE(scalar(QStringLiteral("SELECT nev1 FROM tulajdonos")), QStringLiteral("elvetve"));
    // The log connection stays open for the next entry.
    EXPECT_TRUE(behindConnectionOf(dm()).isConnected());
}

// Outside a transaction of the main connection (a login, most actions) the
// row is stored there at once: no side connection is opened for it.
TEST_F(SqlHelpers, AuditRowOfAnIdleMainConnectionOpensNoSideConnection)
{
    // Closed beforehand, so that finding it open after the call could only be the work of
    // AddLogItem.
    behindConnectionOf(dm()).disconnect();
    auditOf(dm()).AddLogItem(QStringLiteral("BELÉPÉS"), QStringLiteral("UserID: anna"));
    EXPECT_FALSE(behindConnectionOf(dm()).isConnected());
    EXPECT_FALSE(main().inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'BELÉPÉS'")), 1);
}

// The session of the side connection is ended from outside between two entries. The second entry
// must notice the dead session, connect again and still be stored, without a line in the program
// log.
TEST_F(SqlHelpers, AuditRowAfterTheSessionWasTerminatedReconnects)
{
    // Written beside a transaction of the main connection: on the side one.
    platform::db::Transaction tr(main());
    auditOf(dm()).AddLogItem(QStringLiteral("ELSŐ"), QString());
    // pg_backend_pid() names the session that runs it, so it has to be asked on the side
    // connection itself.
    const QString pid = behindConnectionOf(dm()).exec(QStringLiteral("SELECT pg_backend_pid()")).asString(0, 0);
    // Sent from the main connection, which stays alive and keeps its transaction. The pid was read
    // as text, hence the cast to int.
    main().exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {pid});
    auditOf(dm()).AddLogItem(QStringLiteral("MÁSODIK"), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog")), 2);
    EXPECT_TRUE(logEntries().isEmpty()) << logEntries().join(u'\n').toStdString();
}

// With both side connections pointed at a port that does not answer, neither call may throw. The
// lost audit row goes into the program log with its text, and the clock falls back on the
// workstation's time with a log line of its own.
TEST_F(SqlHelpers, UnreachableServerPutsTheAuditRowAndTheClockIntoTheProgramLog)
{
    // Both lines are announced before the calls that cause them. They still count in logEntries(),
    // which grows to one entry after the audit row and to two after the clock.
    dialogs->expectLog(QStringLiteral("Naplóbejegyzés nem írható (anna; "));
    dialogs->expectLog(QStringLiteral("A szerver ideje nem olvasható, a munkaállomás órája szerint: "));
    // A copy of the main connection's parameters: only the side connections get the wrong port,
    // and main() goes on working.
    auto bad = main().params();
    bad.port = 1;
    bad.connectTimeout = 1;
    behindConnectionOf(dm()).setParams(bad);
    clockConnectionOf(dm()).setParams(bad);
    dm().ConnectWindowMs = 1500; // the reconnect gives up soon
    {
        // Beside a transaction of the main connection the row needs the side one.
        platform::db::Transaction tr(main());
        EXPECT_NO_THROW(auditOf(dm()).AddLogItem(QStringLiteral("ALAP BEÁLLÍTÁSOK"), QStringLiteral("elveszne")));
    }
    ASSERT_EQ(logEntries().size(), 1);
    EXPECT_TRUE(logEntries()[0].contains(QStringLiteral("elveszne"))) << logEntries()[0].toStdString();

    TDateTimeRec rec;
    const QDateTime before = QDateTime::currentDateTime();
    {
        // Inside a transaction of the main connection (of a new session: no
        // reading of its clock to follow) the clock needs the side one.
        main().closeSession();
        main().connect();
        platform::db::Transaction tr(main());
        auditOf(dm()).GetDateTime(rec);
    }
    // `before` was taken ahead of the attempts to reconnect, so the tolerance of 2000 ms must also
    // cover the 1500 ms window these may use up. Raising ConnectWindowMs above means raising this
    // as well.
    EXPECT_LE(qAbs(before.msecsTo(rec.DateTime)), 2000);
    EXPECT_EQ(logEntries().size(), 2);
}

TEST_F(SqlHelpers, ServerDateAndTimeInWholeSeconds)
{
    TDateTimeRec rec;
    auditOf(dm()).GetDateTime(rec);
    const QDateTime server = main().exec(QStringLiteral("SELECT LOCALTIMESTAMP")).asDateTime(0, 0);
    // The server is asked after GetDateTime and with fractions of a second, while rec holds whole
    // seconds. The two may therefore differ a little even when both are right.
    EXPECT_LE(qAbs(rec.DateTime.secsTo(server)), 2);
    EXPECT_EQ(rec.Time.msec(), 0);
    EXPECT_EQ(rec.Date, rec.DateTime.date());
    EXPECT_EQ(rec.Time, rec.DateTime.time());
    EXPECT_EQ(auditOf(dm()).GetDate(), server.date());
    EXPECT_TRUE(logEntries().isEmpty());
}

// Between readings of the server's clock the time goes on with the
// workstation's steady clock: never behind what the server said before,
// never ahead of what it says after, and never standing still.
TEST_F(SqlHelpers, TheServersClockIsFollowedBetweenReadings)
{
    // Cut to whole seconds like the values of GetDateTime. Uncut, a server reading of 10:00:00.7
    // would count as later than a following GetDateTime of 10:00:00, and the comparisons would
    // fail for no reason.
    const auto server = [&] {
        return main().exec(QStringLiteral("SELECT date_trunc('second', LOCALTIMESTAMP)")).asDateTime(0, 0);
    };
    TDateTimeRec first, second, third;
    const QDateTime before = server();
    auditOf(dm()).GetDateTime(first);
    // Longer than one second, so that two values in whole seconds must differ: 10:00:00.0 becomes
    // 10:00:01.1, which is cut to 10:00:01. A sleep of 900 ms could end within the same second.
    QThread::msleep(1100);
    auditOf(dm()).GetDateTime(second);
    const QDateTime after = server();
    EXPECT_LE(before, first.DateTime);
    EXPECT_LT(first.DateTime, second.DateTime);
    EXPECT_LE(second.DateTime, after);
    EXPECT_EQ(second.Time.msec(), 0);
    // A new session of the connection it was read on reads the clock again;
    // inside a transaction of the main connection (where LOCALTIMESTAMP
    // stands at the transaction's start) on the side connection kept for it.
    clockConnectionOf(dm()).disconnect();
    main().closeSession();
    main().connect();
    {
        platform::db::Transaction tr(main());
        auditOf(dm()).GetDateTime(third);
        EXPECT_TRUE(clockConnectionOf(dm()).isConnected());
    }
    EXPECT_LE(second.DateTime, third.DateTime);
    // Asked after the block has ended the transaction. Inside it LOCALTIMESTAMP would stand at the
    // transaction's start and could lie behind `third`.
    EXPECT_LE(third.DateTime, server());
}

// Read while the main connection stands idle, the clock needs no connection
// of its own.
TEST_F(SqlHelpers, TheClockOfAnIdleMainConnectionOpensNoSideConnection)
{
    // The side connection is closed so that an opening would show, and the main session is renewed
    // so that the clock has to be read again instead of being followed from an earlier reading.
    clockConnectionOf(dm()).disconnect();
    main().closeSession();
    main().connect();
    TDateTimeRec rec;
    auditOf(dm()).GetDateTime(rec);
    const QDateTime server = main().exec(QStringLiteral("SELECT LOCALTIMESTAMP")).asDateTime(0, 0);
    EXPECT_LE(qAbs(rec.DateTime.secsTo(server)), 2);
    EXPECT_FALSE(clockConnectionOf(dm()).isConnected());
    EXPECT_TRUE(logEntries().isEmpty());
}

// StoreUserData chooses its fields by the state of the dataset: an insert fills c_userid, c_date
// and c_time, an edit fills the m_ fields and leaves the creator alone, and in browse state it
// does nothing. It must be called between insert() or edit() and post(), or the stamps do not
// reach the row.
TEST_F(SqlHelpers, StampsFollowTheStateAndTheFieldTypes)
{
    TZQuery q(&main());
    q.sql().setText(QStringLiteral("SELECT * FROM lang_key WHERE key_code = 'XX'"));
    q.setUpdateTable(QStringLiteral("lang_key"));
    q.open();
    q.insert();
    q.fieldByName(QStringLiteral("key_code")).setValue(QStringLiteral("XX"));
    auditOf(dm()).StoreUserData(q);
    q.post();
    // The stamps are compared in the database with its own date and time. The five seconds leave
    // room for the time between stamping and this query.
    auto r = main().exec(QStringLiteral(
        "SELECT c_userid, c_date = current_date, abs(extract(epoch from c_time - localtime)) < 5, m_userid "
        "FROM lang_key WHERE key_code = 'XX'"));
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("anna"));
    EXPECT_TRUE(r.asBool(0, 1));
    EXPECT_TRUE(r.asBool(0, 2));
    EXPECT_EQ(r.asString(0, 3), QString());

    // A different user for the edit, so that the two stamps can be told apart: c_userid must stay
    // anna while m_userid becomes bela.
    IniFunct::MainTable.UserId = QStringLiteral("bela");
    q.edit();
    auditOf(dm()).StoreUserData(q);
    q.post();
    r = main().exec(QStringLiteral("SELECT c_userid, m_userid, m_date = current_date FROM lang_key WHERE key_code = 'XX'"));
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("anna"));
    EXPECT_EQ(r.asString(0, 1), QStringLiteral("bela"));
    EXPECT_TRUE(r.asBool(0, 2));

    // Browse state: nothing happens.
    EXPECT_NO_THROW(auditOf(dm()).StoreUserData(q));
}

TEST_F(SqlHelpers, CancellingDocumentAlsoGetsItsTime)
{
    // The code of the cancelled document decides: 0 means that none is cancelled and `ido` stays
    // null, while 5 makes StoreUserData fill `ido` with the same time as C_TIME. The code has to
    // be in the record before the call.
    for (int storno : {0, 5}) {
        SCOPED_TRACE(storno);
        platform::db::MemTable t;
        t.addField(QStringLiteral("sztornozott_bizonylat_kod"), FieldType::Integer);
        t.addField(QStringLiteral("ido"), FieldType::String);
        t.addField(QStringLiteral("C_TIME"), FieldType::String);
        t.open();
        t.insert();
        t.fieldByName(QStringLiteral("sztornozott_bizonylat_kod")).setValue(storno);
        auditOf(dm()).StoreUserData(t);
        const QString cTime = t.fieldByName(QStringLiteral("C_TIME")).asString();
        // In a text field the time takes eight characters, as in 13:45:07.
        EXPECT_EQ(cTime.size(), 8) << cTime.toStdString();
        EXPECT_EQ(t.fieldByName(QStringLiteral("ido")).isNull(), storno == 0);
        if (storno) {
            EXPECT_EQ(t.fieldByName(QStringLiteral("ido")).asString(), cTime);
        }
    }
}

TEST_F(SqlHelpers, DeleteErrorExplainsAndFails)
{
    answers.push_back(QMessageBox::Ok);
    platform::db::MemTable t;
    // Starts with a value other than the expected one, so that daFail can only come from
    // DeleteError.
    TDataAction action = TDataAction::daAbort;
    auditOf(dm()).DeleteError(t, platform::db::DbError(QStringLiteral("ZConnection"), QStringLiteral("foreign key violation")),
                     action);
    EXPECT_EQ(action, TDataAction::daFail);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Törlés hiba"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik "
                                            "tételhez.\n\n(foreign key violation)"));
}

TEST_F(SqlHelpers, FirstRowJoinedByCommas)
{
    struct Case {
        const char* sql;
        QVariantList params;
        const char* expected;
    };
    // An empty value at the front leaves no comma behind ('' and 'x' give "x"), but a NULL after
    // some text keeps its place ('a', NULL, 'b' give "a,,b"). The number of commas is therefore no
    // measure of the number of columns.
    const Case cases[] = {
        {"SELECT 1, 2", {}, "1,2"},
        {"SELECT 1 WHERE false", {}, ""},
        {"SELECT '', 'x'", {}, "x"},
        {"SELECT 'a', NULL, 'b'", {}, "a,,b"},
        {"SELECT $1::text, $2::int", {QStringLiteral("it's"), 3}, "it's,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Filled with old text, because a query without rows must empty it and not leave the
        // previous result standing.
        QString out = QStringLiteral("előző");
        dmsql::GetSQLResult(mainConnectionOf(dm()), QString::fromUtf8(c.sql), out, c.params);
        EXPECT_EQ(out, QString::fromUtf8(c.expected));
        // The same `out` is used again without clearing: the list form must replace the text too,
        // not append to it.
        dmsql::GetSQLResult_list(mainConnectionOf(dm()), {QString::fromUtf8(c.sql)}, out, c.params);
        EXPECT_EQ(out, QString::fromUtf8(c.expected));
    }
}

TEST_F(SqlHelpers, ListsTablesAndStatements)
{
    dmsql::ExecSQL_list(mainConnectionOf(dm()), {QStringLiteral("CREATE TABLE proba (kod integer, nev text);"),
                                           QStringLiteral("INSERT INTO proba VALUES (1, 'a'), (2, 'b');")});
    // The apostrophe in c' needs no doubling, since the value is bound and not written into the
    // statement.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO proba VALUES ($1, $2)"), {3, QStringLiteral("c'")});
    EXPECT_EQ(dmsql::GetSQLResultList(mainConnectionOf(dm()), QStringLiteral("SELECT nev FROM proba ORDER BY kod")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c'")}));
    EXPECT_EQ(dmsql::GetSQLAllColumnResultList(mainConnectionOf(dm()), QStringLiteral("SELECT kod, nev FROM proba WHERE kod = $1"),
                                                                   {2}),
              (QStringList{QStringLiteral("2"), QStringLiteral("b")}));
    // The list holds the lines of one statement, not two statements: ORDER BY continues the SELECT
    // before it.
    auto table = dmsql::GetSQLResultTable_list(mainConnectionOf(dm()), {QStringLiteral("SELECT * FROM proba"), QStringLiteral("ORDER BY kod")});
    ASSERT_TRUE(table->isActive());
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_TRUE(table->name().startsWith(QStringLiteral("GetSQLResultTableSQL_")));
    // A database error reaches the caller as DbError. Unlike AddLogItem, ExecSQL does not swallow
    // it.
    EXPECT_THROW(dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO nincs VALUES (1)")), platform::db::DbError);
    // The result is the highest key itself, not the next free one: keys 1, 2 and 3 give "3". An
    // empty table gives "1", as the call after EmptyTable shows, so "1" alone does not tell
    // whether a row exists.
    EXPECT_EQ(dmsql::GetMaxKey(mainConnectionOf(dm()), QStringLiteral("proba"), QStringLiteral("kod")), QStringLiteral("3"));
    dmsql::EmptyTable(mainConnectionOf(dm()), QStringLiteral("proba"));
    EXPECT_EQ(dmsql::GetMaxKey(mainConnectionOf(dm()), QStringLiteral("proba"), QStringLiteral("kod")), QStringLiteral("1"));
    // A table name cannot be bound as a parameter, so a name with a second statement attached has
    // to end in an error.
    EXPECT_THROW(dmsql::EmptyTable(mainConnectionOf(dm()), QStringLiteral("proba; DROP TABLE tulajdonos")), platform::db::DbError);
}

// Adds an empty table `kodok` with integer, text and date columns, on which NextCodeGen is tried.
// The tests fill it with main() and call NextCodeGen on a record from newRecord() that is still in
// insert state. That record is not posted, so it does not count among the existing codes.
class NextCode : public SqlHelpers {
protected:
    void SetUp() override
    {
        SqlHelpers::SetUp();
        main().execScript(QStringLiteral(
            "CREATE TABLE kodok (kod integer, csoport integer, szam text, vonalkod text, datum date);"));
    }
    // Opens "select * from kodok" (or `sql`) in insert state.
    std::unique_ptr<TZQuery> newRecord(const QString& sql = QStringLiteral("select *\n  from kodok\n  order by kod"))
    {
        auto q = std::make_unique<TZQuery>(&main());
        // The default text keeps the from clause on a line of its own with a single table, which
        // is the form NextCodeGen accepts. The test with two tables passes its own text to show
        // the refusal.
        q->sql().setText(sql);
        q->setUpdateTable(QStringLiteral("kodok"));
        q->open();
        q->insert();
        return q;
    }
};

TEST_F(NextCode, IntegerCodes)
{
    auto q = newRecord();
    dm().NextCodeGen(*q, QStringLiteral("kod"), {}, {}, {});
    EXPECT_EQ(q->fieldByName(QStringLiteral("kod")).asInteger(), 1);
    // The record is dropped without posting, so the table holds just the three rows inserted next.
    q->cancel();
    main().exec(QStringLiteral("INSERT INTO kodok (kod, csoport) VALUES (5, 1), (9, 2), (0, 1)"));
    q = newRecord();
    // One more than the highest code: 5, 9 and 0 give 10. With the condition csoport = 1 only 5
    // and 0 count, which gives 6. An empty table gave 1 above.
    dm().NextCodeGen(*q, QStringLiteral("kod"), {}, {}, {});
    EXPECT_EQ(q->fieldByName(QStringLiteral("kod")).asInteger(), 10);
    dm().NextCodeGen(*q, QStringLiteral("kod"), QStringLiteral("csoport"), 1, {});
    EXPECT_EQ(q->fieldByName(QStringLiteral("kod")).asInteger(), 6);
    // The condition's value is bound, never part of the text.
    EXPECT_THROW(dm().NextCodeGen(*q, QStringLiteral("kod"), QStringLiteral("csoport"), QStringLiteral("1 OR true"), {}),
                 platform::db::DbError);
}

TEST_F(NextCode, BarcodesAndYearCounters)
{
    main().exec(QStringLiteral("INSERT INTO kodok (vonalkod, szam) VALUES ('20000012', '2023/0000125'), "
                               "('20000009', '2022/0000999')"));
    auto q = newRecord();
    // The column is text, yet the code is raised as a number: the higher of 20000012 and 20000009
    // gives 20000013.
    dm().NextCodeGen(*q, QStringLiteral("vonalkod"), {}, {}, {});
    EXPECT_EQ(q->fieldByName(QStringLiteral("vonalkod")).asString(), QStringLiteral("20000013"));

    struct Case {
        QDate date;
        const char* expected;
    };
    // The counter runs separately in each year. 2024 has no number yet and starts at 0000001,
    // while 2023 goes on from 0000125 to 0000126. The 0000999 of 2022 affects neither.
    for (const Case& c : {Case{QDate(2024, 1, 2), "2024/0000001"}, Case{QDate(2023, 6, 30), "2023/0000126"}}) {
        // The date must be in the record before the call, because the year in front of the number
        // comes from this field.
        q->fieldByName(QStringLiteral("datum")).setValue(c.date);
        dm().NextCodeGen(*q, QStringLiteral("szam"), {}, {}, QStringLiteral("datum"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("szam")).asString(), QString::fromUtf8(c.expected));
    }
    q->cancel();
    // With the table empty there is no earlier number of any year to go by, and the counter must
    // still start at 0000001.
    main().exec(QStringLiteral("DELETE FROM kodok"));
    q = newRecord();
    q->fieldByName(QStringLiteral("datum")).setValue(QDate(2025, 3, 1));
    dm().NextCodeGen(*q, QStringLiteral("szam"), {}, {}, QStringLiteral("datum"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("szam")).asString(), QStringLiteral("2025/0000001"));
}

// The refusal is a message box, not an exception. The call returns normally and the field stays
// null, so a caller learns of it only by looking at the field.
TEST_F(NextCode, TwoTablesInTheFromLineAreRefused)
{
    auto q = newRecord(QStringLiteral("select k.*\n  from kodok k, tulajdonos t"));
    answers.push_back(QMessageBox::Ok);
    dm().NextCodeGen(*q, QStringLiteral("kod"), {}, {}, {});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Csak egyszerű adattábla Query-nél alkalmazható!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Újkód generálási hiba"));
    EXPECT_TRUE(q->fieldByName(QStringLiteral("kod")).isNull());
}

TEST_F(SqlHelpers, RowLimitLineAndLabel)
{
    TZQuery q(&main());
    q.sql().setLines({QStringLiteral("select *"), QStringLiteral("  from munkatars"), QStringLiteral("  order by nev")});
    QLabel label;
    struct Case {
        int userLimit; // -1: no settings row
        int page;
        bool off;
        const char* line;
        const char* label;
    };
    // Without a settings row, or with a limit of 0, the limit is 50. Pages count from 0 and the
    // offset is page times limit: page 2 with 50 gives OFFSET 100, page 1 with 20 gives OFFSET 20.
    // Page 0 has no OFFSET part.
    const Case cases[] = {
        {-1, 0, false, "  LIMIT 50", "max. 50 tétel!"},
        {0, 0, false, "  LIMIT 50", "max. 50 tétel!"},
        {0, 2, false, "  LIMIT 50 OFFSET 100", "max. 50 tétel!"},
        {20, 1, false, "  LIMIT 20 OFFSET 20", "max. 20 tétel!"},
        {20, 0, true, "", "limit kikapcsolva."},
        {20, 0, false, "  LIMIT 20", "max. 20 tétel!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        main().exec(QStringLiteral("DELETE FROM _setup"));
        if (c.userLimit >= 0)
            main().exec(QStringLiteral("INSERT INTO _setup (userid, datareclimit) VALUES ('anna', $1)"), {c.userLimit});
        dm().SetDataRecLimit(q, &label, c.page, c.off);
        // When the limit is off, the last line is an empty one, not the order by line.
        EXPECT_EQ(q.sql().lines().last(), QString::fromUtf8(c.line));
        // The same query goes through all the cases, so each call must replace the limit line of
        // the one before. If lines were added instead, a second LIMIT would be found here.
        EXPECT_EQ(q.sql().lines().filter(QStringLiteral("LIMIT")).size(), c.off ? 0 : 1);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.label));
        // Opening shows that the server accepts the finished text, limit line included.
        q.open();
        q.close();
    }
}

TEST_F(SqlHelpers, RowCountOfABoundOrderedLimitedList)
{
    main().exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES "
                               "('Aladár', 'a1', 0), ('Béla', 'b1', 0), ('Cecil', 'c1', 1), ('Dénes', 'd1', 0)"));
    TZQuery q(&main());
    // Made awkward for counting on purpose: the select list spans two lines, a named and a
    // numbered parameter stand side by side, and there is an order as well as a limit.
    q.sql().setLines({QStringLiteral("select kod, nev,"), QStringLiteral("  userid"),
                      QStringLiteral("  from munkatars"), QStringLiteral("  where superuser = :su"),
                      QStringLiteral("    and nev <> $1"), QStringLiteral("  order by nev"),
                      QStringLiteral("  LIMIT 1")});
    q.setParam(QStringLiteral("su"), 0);
    q.setParam(1, QStringLiteral("Béla"));
    // The count ignores the LIMIT 1 of the list: of the three rows with superuser 0, Béla is
    // excluded by $1 and two remain, although opening the query brings only one.
    EXPECT_EQ(dmsql::GetSQLRowCount(mainConnectionOf(dm()), q), 2); // Aladár, Dénes
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.sql().line(0), QStringLiteral("select kod, nev,")); // the list query is left alone
}

TEST_F(SqlHelpers, SchemaAndSettlementHelpersBindTheirValues)
{
    EXPECT_EQ(dmsql::GetTableColumnNames(mainConnectionOf(dm()), QStringLiteral("lang_key"), QStringLiteral("FONT")).mid(0, 4),
              (QStringList{QStringLiteral("key_code"), QStringLiteral("key_order"), QStringLiteral("key_name"),
                           QStringLiteral("carset")}));
    // The table name is compared as a value here, so a name with quotes in it simply matches no
    // table and gives an empty list, not an error.
    EXPECT_TRUE(dmsql::GetTableColumnNames(mainConnectionOf(dm()), QStringLiteral("lang_key' OR ''='"), {}).isEmpty());

    // The doubled apostrophe is SQL's way of writing one, so the stored name is Buda'vár.
    main().exec(QStringLiteral("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('1011', 'Buda''vár'), "
                               "('6720', 'Szeged')"));
    EXPECT_EQ(dmsql::GetIszam(mainConnectionOf(dm()), QStringLiteral("Buda'vár")), QStringLiteral("1011"));
    // Were this put into the text of the query, its OR would match every settlement. As a bound
    // value it matches none, and no match gives an empty string.
    EXPECT_EQ(dmsql::GetIszam(mainConnectionOf(dm()), QStringLiteral("x' OR '1'='1")), QString());
    EXPECT_EQ(dmsql::GetTelepules(mainConnectionOf(dm()), QStringLiteral("6720")), QStringLiteral("Szeged"));
    EXPECT_EQ(dmsql::GetTelepules(mainConnectionOf(dm()), QStringLiteral("0000")), QString());
    EXPECT_FALSE(dm().LocalShareIsTrue());
}

TEST_F(SqlHelpers, EmptyAllTablesTouchesOnlyTheProgramsTables)
{
    // A table in a second schema of the same database, whose row must still be there after the
    // emptying.
    main().execScript(QStringLiteral("CREATE SCHEMA masik; CREATE TABLE masik.marad (x integer); "
                                     "INSERT INTO masik.marad VALUES (1);"));
    main().exec(QStringLiteral("INSERT INTO _masterlog (muvelet) VALUES ('x')"));
    dmsql::EmptyAllTables(mainConnectionOf(dm()));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tulajdonos")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM munkatars")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM masik.marad")), 1);
    // No transaction is left open on the main connection. Later statements there would otherwise
    // become part of it and be lost with a rollback.
    EXPECT_FALSE(main().inTransaction());
}

TEST_F(SqlHelpers, StopDataSourceSwitchesTheViews)
{
    platform::db::MemTable t;
    // False stops the views and true starts them again. The calls do not add up: after two stops a
    // single start is enough, so nested users of the same table cannot rely on a count.
    dmsql::StopDataSource(t, false);
    dmsql::StopDataSource(t, false);
    EXPECT_TRUE(t.controlsDisabled());
    dmsql::StopDataSource(t, true);
    EXPECT_FALSE(t.controlsDisabled());
}

} // namespace
