/*
 * Exercises the query, in-memory table and SQL text helpers of platform::db against a live
 * PostgreSQL server. The fixture rebuilds a three-row table before each of its tests and hands
 * over a query that is configured but still closed, so a test can change SQL lines, parameters,
 * handlers or calculated fields before opening it. Tests then drive the dataset through open, edit
 * or append, post or cancel, and compare what its fields say with what scalar reads from the
 * server. Where a change by somebody else is needed, it is made with scalar or conn while the
 * dataset holds its records. Expected values rest on the three seeded rows, their keys 1 to 3 and
 * their order by kod.
 */
#include <cstring>

#include "db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

using namespace platform::db;
using dbtest::dec;
using dbtest::decv;

namespace {

// Shared starting point of the dataset tests: the table cikk_t with three known rows, and q set up
// to read and write it. q is left closed on purpose, since several tests must add fields or
// handlers before the first open.
class DatasetTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below already run on conn.
        DbTest::SetUp();
        // Dropping first makes the CREATE succeed when a table of the same name is still there,
        // and restarts the serial at 1.
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS cikk_t"));
        conn->exec(QStringLiteral(
            "CREATE TABLE cikk_t (kod serial PRIMARY KEY, nev text NOT NULL, ar numeric(18,4) DEFAULT 0, "
            "datum date, ido timestamp, aktiv bool DEFAULT true, megj text, kep bytea, csoport int, "
            "CONSTRAINT cikk_t_ar_ch1 CHECK (ar >= 0))"));
        // On the new table the serial gives alma, körte and szilva the keys 1, 2 and 3, and tests
        // name rows by these keys. The columns left out stay NULL, except aktiv, which takes its
        // default true.
        conn->exec(QStringLiteral("INSERT INTO cikk_t (nev, ar) VALUES ('alma', 10), ('körte', 20.5), ('szilva', 3)"));
        q = std::make_unique<Query>(conn.get());
        q->setName(QStringLiteral("CikkZQuery"));
        // Tests replace these lines by their index: 0 is the select list, 1 the FROM, 2 an empty
        // place for a WHERE clause and 3 the ORDER BY. Keep the empty line, or setLine(2, ...)
        // would overwrite the ordering.
        q->sql().setLines({QStringLiteral("SELECT kod, nev, ar, datum, ido, aktiv, megj, kep, upper(nev) AS nagy"),
                           QStringLiteral("FROM cikk_t"), QString(), QStringLiteral("ORDER BY kod")});
        q->setUpdateTable(QStringLiteral("cikk_t"));
    }

    // Hooks a logging handler to the dataset's events, so that the order in which they fire can be
    // compared as a list of names. The names are collected in the events member, which the caller
    // clears between steps.
    std::vector<std::string> recordEvents(Dataset& ds)
    {
        auto& e = ds.events();
        // The handler keeps the bare pointer n, which is enough because the names passed below are
        // string literals and live as long as the program.
        auto log = [this](const char* n) { return [this, n](Dataset&) { events.push_back(n); }; };
        e.beforeOpen = log("BeforeOpen");
        e.afterOpen = log("AfterOpen");
        e.beforeClose = log("BeforeClose");
        e.afterClose = log("AfterClose");
        e.beforeInsert = log("BeforeInsert");
        e.afterInsert = log("AfterInsert");
        e.onNewRecord = log("OnNewRecord");
        e.beforeEdit = log("BeforeEdit");
        e.afterEdit = log("AfterEdit");
        e.beforePost = log("BeforePost");
        e.afterPost = log("AfterPost");
        e.beforeCancel = log("BeforeCancel");
        e.afterCancel = log("AfterCancel");
        e.beforeDelete = log("BeforeDelete");
        e.afterDelete = log("AfterDelete");
        e.beforeScroll = log("BeforeScroll");
        e.afterScroll = log("AfterScroll");
        return {};
    }

    std::unique_ptr<Query> q;
    std::vector<std::string> events;
};

// Takes one record through its whole life: appended with a value of each awkward kind, changed
// while the row also changes on the server, refreshed, located and deleted. After the writes the
// row is also read with scalar, so a value that is right only in the dataset's memory would not
// pass.
TEST_F(DatasetTest, InsertEditDeleteRoundTrip)
{
    q->open();
    ASSERT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName(QStringLiteral("AR")).type(), FieldType::Decimal);

    const QDateTime ts(QDate(2024, 3, 15), QTime(8, 30, 15, 250));
    q->append();
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("őűŐŰ tűzifa"));
    // Fills numeric(18,4) completely, with 14 digits before the point and 4 after. A double on the
    // way would lose the last digits.
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("12345678901234.5678"));
    q->fieldByName(QStringLiteral("datum")).setAsDate(QDate(2024, 2, 29));
    q->fieldByName(QStringLiteral("ido")).setAsDateTime(ts);
    q->fieldByName(QStringLiteral("megj")).setNull();
    // The length is given because the data holds a zero byte in the middle; without it QByteArray
    // would stop after four bytes. The quote and the bytes above 127 would show faulty escaping as
    // well.
    q->fieldByName(QStringLiteral("kep")).setAsBytes(QByteArray("\x89PNG\0\xff'", 7));
    q->post();
    EXPECT_EQ(q->state(), DatasetState::Browse);
    // The key was never set by the test: post has to fetch it from the server, and the reads and
    // the locate below depend on it.
    const qlonglong kod = q->fieldByName(QStringLiteral("kod")).asInteger();
    EXPECT_GT(kod, 3); // from the sequence
    EXPECT_TRUE(q->fieldByName(QStringLiteral("aktiv")).asBool()); // server default read back
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->recNo(), 4);

    const std::string where = " FROM cikk_t WHERE kod = " + std::to_string(kod);
    // The server prints fractions of a second without trailing zeros, so the 250 ms set above
    // appear as .25. The NULL test on megj is needed because joining a NULL with || would make the
    // whole text NULL.
    EXPECT_EQ(scalar("SELECT nev || '|' || ar || '|' || datum || '|' || ido || '|' || (megj IS NULL)" + where),
              "őűŐŰ tűzifa|12345678901234.5678|2024-02-29|2024-03-15 08:30:15.25|true");

    // Someone else changes another column meanwhile: an update writes only
    // what this edit changed.
    scalar("UPDATE cikk_t SET megj = 'másik gép' WHERE kod = " + std::to_string(kod));
    q->edit();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).oldValue().value<platform::Decimal>(), dec("12345678901234.5678"));
    // Text with a decimal comma given to a decimal field has to arrive as 0.0001.
    q->fieldByName(QStringLiteral("ar")).setValue(QStringLiteral("0,0001"));
    q->fieldByName(QStringLiteral("nev")).setValue(QStringLiteral("őűŐŰ tűzifa")); // same value: not written
    q->post();
    EXPECT_EQ(q->fieldByName(QStringLiteral("megj")).asString(), QStringLiteral("másik gép")); // read back
    EXPECT_EQ(scalar("SELECT ar || '|' || megj" + where), "0.0001|másik gép");

    // The refreshed set is still ordered by kod and the new row has the highest key, so staying on
    // the same record means recNo 4 again.
    q->refresh();
    EXPECT_EQ(q->recNo(), 4);
    ASSERT_TRUE(q->locate(QStringLiteral("kod"), kod));
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).asDecimal(), dec("0.0001"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("ido")).asDateTime(), ts);
    EXPECT_EQ(q->fieldByName(QStringLiteral("kep")).asBytes(), QByteArray("\x89PNG\0\xff'", 7));
    q->deleteRecord();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(scalar("SELECT count(*)" + where), "0");
}

// A joined query shows fields from two tables and an expression, yet just the columns of the
// update table may be written. The field megnevezes must reach cikk_t.nev through its alias, while
// csoport_nev, whose source column is also called nev, must not.
TEST_F(DatasetTest, OnlyFieldsOfTheUpdateTableAreWritten)
{
    conn->exec(QStringLiteral("CREATE TABLE csoport_t (kod int PRIMARY KEY, nev text)"));
    // The joined table has one row and all three articles point to it, so the join still returns
    // three records, with alma first.
    conn->exec(QStringLiteral("INSERT INTO csoport_t VALUES (1, 'Gyümölcs')"));
    conn->exec(QStringLiteral("UPDATE cikk_t SET csoport = 1"));
    q->sql().setLines({QStringLiteral("SELECT c.kod AS cikk_kod, c.nev AS megnevezes, g.nev AS csoport_nev, c.ar * 2 AS dupla"),
                       QStringLiteral("FROM cikk_t c JOIN csoport_t g ON g.kod = c.csoport ORDER BY c.kod")});
    q->setKeyFields({QStringLiteral("cikk_kod")}); // the key by its field name
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("megnevezes")).setAsString(QStringLiteral("alma (jonatán)"));
    q->fieldByName(QStringLiteral("csoport_nev")).setAsString(QStringLiteral("nem ide"));
    // dupla is computed from c.ar * 2 and has no column to go to. Setting it is accepted and must
    // leave the post unharmed.
    q->fieldByName(QStringLiteral("dupla")).setAsInteger(0);
    q->post();
    EXPECT_EQ(scalar("SELECT nev FROM cikk_t WHERE kod = 1"), "alma (jonatán)");
    EXPECT_EQ(scalar("SELECT nev FROM csoport_t"), "Gyümölcs");
    // Only joined or computed fields changed: nothing to write, no error.
    q->edit();
    q->fieldByName(QStringLiteral("csoport_nev")).setAsString(QStringLiteral("más"));
    q->post();
    EXPECT_EQ(q->state(), DatasetState::Browse);
}

// Pins the exact event sequence of each basic operation. Handlers may rely on this order, for
// instance on OnNewRecord coming before AfterInsert when they fill in defaults.
TEST_F(DatasetTest, EventsComeInDatasetOrder)
{
    recordEvents(*q);
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    // The cases share one dataset and run in sequence, each beginning where the one before ended:
    // the first opens it, the last closes it. Moving or dropping one changes the state the next
    // ones start from. Opening gives an AfterScroll without a BeforeScroll, since there was no
    // record to leave.
    const Case cases[] = {
        {"open", [&] { q->open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"insert and post",
         [&] {
             q->insert();
             q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("új"));
             q->post();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"}},
        {"edit and cancel",
         [&] {
             q->edit();
             q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("más"));
             q->cancel();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        {"scroll with a modified edit posts first",
         [&] {
             q->edit();
             q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("más"));
             q->next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"delete", [&] { q->deleteRecord(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"close", [&] { q->close(); }, {"BeforeClose", "AfterClose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each run, so a case is compared with its own events and not with those
        // piled up earlier.
        events.clear();
        c.run();
        EXPECT_EQ(events, c.expected);
    }
}

// A beforePost handler can refuse a record by throwing SilentAbort. The exception reaches the
// caller of post, nothing is sent to the server, and the typed values stay in the edit buffer for
// the user to correct.
TEST_F(DatasetTest, SilentAbortInBeforePostKeepsTheEdit)
{
    q->open();
    q->events().beforePost = [](Dataset& ds) {
        if (ds.fieldByName(QStringLiteral("nev")).asString().isEmpty()) throw SilentAbort();
    };
    q->edit();
    q->fieldByName(QStringLiteral("nev")).setAsString(QString());
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("99"));
    EXPECT_THROW(q->post(), SilentAbort);
    EXPECT_EQ(q->state(), DatasetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).asDecimal(), dec("99"));
    // Both columns still hold the seeded values; the four decimals come from the scale of
    // numeric(18,4).
    EXPECT_EQ(scalar("SELECT nev || ar FROM cikk_t WHERE kod = 1"), "alma10.0000");
    // Leaving the record would post too: the abort keeps it there.
    EXPECT_THROW(q->next(), SilentAbort);
    EXPECT_EQ(q->recNo(), 1);
    // Cancel does not run beforePost, so it is the way out of an edit that the handler keeps
    // refusing; ar falls back from 99 to 10.
    q->cancel();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).asDecimal(), dec("10"));
}

// When the server or a vanished row makes a post fail, the dataset must stay in Insert or Edit
// with the typed values intact. The three parts cover a refused insert, a refused update and an
// update whose row no longer exists.
TEST_F(DatasetTest, RefusedWriteKeepsStateAndValues)
{
    q->open();
    q->append();
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("negatív"));
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("-1"));
    // Written out as try and catch because the error's details are checked, and EXPECT_THROW would
    // discard them. FAIL covers the case that post returns normally.
    try {
        q->post();
        FAIL() << "posted";
    } catch (const DbError& e) {
        // 23514 is the standard SQLSTATE for a violated check constraint, here the one that
        // demands ar >= 0.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23514"));
        EXPECT_EQ(e.constraintName(), QStringLiteral("cikk_t_ar_ch1"));
        EXPECT_EQ(e.connectionName(), QStringLiteral("ZConnection"));
    }
    EXPECT_EQ(q->state(), DatasetState::Insert);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("negatív"));
    // The pending insert is not counted as a record until its post succeeds.
    EXPECT_EQ(q->recordCount(), 3);
    // The same buffer is corrected and posted again without a second append, so the refused
    // attempt must have left the dataset ready for a retry.
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("1"));
    q->post();
    EXPECT_EQ(scalar("SELECT count(*) FROM cikk_t"), "4");

    q->first();
    q->edit();
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("-2"));
    EXPECT_THROW(q->post(), DbError);
    EXPECT_EQ(q->state(), DatasetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).asDecimal(), dec("-2"));
    q->cancel();
    EXPECT_EQ(q->fieldByName(QStringLiteral("ar")).asDecimal(), dec("10"));

    // A record deleted by someone else cannot be saved silently.
    scalar("DELETE FROM cikk_t WHERE kod = 1");
    // The dataset still holds the record it read, so the edit begins normally. The missing row
    // shows at the post, which must throw when the update finds nothing to change.
    q->edit();
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("5"));
    EXPECT_THROW(q->post(), DbError);
    EXPECT_EQ(q->state(), DatasetState::Edit);
}

// Swaps the spare WHERE line for different conditions and feeds the value through the parameter
// minta. The values are full of characters that matter to SQL or to LIKE, and the row counts tell
// whether any of them was taken as more than plain text.
TEST_F(DatasetTest, ReplacedLineTakesValuesOnlyAsParameters)
{
    // Contains a quote, a semicolon, both LIKE wildcards and a backslash.
    const QString nasty = QStringLiteral("a' ; % _ \\ x");
    // Adds three rows to the three seeded ones. a'b and aXb are there for the pattern a_b: as a
    // wildcard the underscore would match both.
    conn->exec(QStringLiteral("INSERT INTO cikk_t (nev) VALUES ($1), ('a''b'), ('aXb')"), {nasty});
    struct Case {
        QString line;
        QVariant value;
        int rows;
    };
    // likePattern escapes the text, and a percent sign added outside the call still works as a
    // wildcard. The first case is thus a prefix search and the second a suffix search, where ILIKE
    // lets X find x. For a_b the escaped underscore asks for a real one, so the result is 0 rows
    // instead of 2.
    const Case cases[] = {
        {QStringLiteral("WHERE nev LIKE :minta"), likePattern(QStringLiteral("a' ; % _ \\")) + u'%', 1},
        {QStringLiteral("WHERE nev ILIKE :minta"), u'%' + likePattern(QStringLiteral("% _ \\ X")), 1},
        {QStringLiteral("WHERE nev LIKE :minta"), likePattern(QStringLiteral("a_b")), 0}, // _ is no wildcard
        {QStringLiteral("WHERE nev = :minta"), nasty, 1},
        {QStringLiteral("WHERE nev = :minta"), QStringLiteral("x'; DELETE FROM cikk_t; --"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString() + " / " + c.value.toString().toStdString());
        // The query is closed before its text changes, so that the next open runs the new line
        // with the new value.
        q->close();
        q->sql().setLine(2, c.line);
        q->setParam(QStringLiteral("minta"), c.value);
        q->open();
        EXPECT_EQ(q->recordCount(), c.rows);
        // The LIKE lines contain no equals sign, so this picks the exact match and checks that the
        // text came back with each character in place.
        if (c.rows == 1 && c.line.contains(u'=')) { EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).asString(), nasty); }
    }
    // Three seeded and three added rows: the DELETE inside the last value was compared as text and
    // not executed.
    EXPECT_EQ(scalar("SELECT count(*) FROM cikk_t"), "6");
    // The query has four lines, indexes 0 to 3, and a line beyond them is an error instead of an
    // extension of the text.
    EXPECT_THROW(q->sql().setLine(9, QString()), DbError);
}

// A calculated field has no column behind it; onCalcFields makes its value from the other fields.
// The test follows one field reference through navigation, row access, an edit, a post and a
// reopen.
TEST_F(DatasetTest, CalculatedFieldsFollowTheRecord)
{
    // Added while the query is closed, so the field is part of the structure from the first open.
    q->addCalculatedField(QStringLiteral("brutto"), FieldType::Decimal, QStringLiteral("Bruttó"));
    int calls = 0;
    q->events().onCalcFields = [&](Dataset& ds) {
        ++calls;
        ds.fieldByName(QStringLiteral("brutto")).setAsDecimal(ds.fieldByName(QStringLiteral("ar")).asDecimal() * dec("1.27"));
    };
    q->open();
    // The reference is held for the rest of the test and yields the value of whichever record is
    // current: 10 * 1.27 = 12.7 on the first, 20.5 * 1.27 = 26.035 on the second.
    Field& brutto = q->fieldByName(QStringLiteral("brutto"));
    EXPECT_TRUE(brutto.isCalculated());
    EXPECT_EQ(brutto.displayLabel(), QStringLiteral("Bruttó"));
    EXPECT_EQ(brutto.asDecimal(), dec("12.7"));
    q->next();
    EXPECT_EQ(brutto.asDecimal(), dec("26.035"));
    // valueAt counts rows from 0, whereas recNo counts from 1. Row 2 is therefore szilva, 3 * 1.27
    // = 3.81, read while the second record stays current.
    EXPECT_EQ(q->valueAt(2, brutto.index()).value<platform::Decimal>(), dec("3.81"));
    q->edit();
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("100"));
    // The new ar of 100 is still unposted, so the value must be made from the edit buffer and not
    // from the record as read.
    EXPECT_EQ(brutto.asDecimal(), dec("127"));
    q->post();
    EXPECT_EQ(brutto.asDecimal(), dec("127"));
    EXPECT_THROW(q->fieldByName(QStringLiteral("nagy")).setAsString(QStringLiteral("x")), DbError); // browse
    EXPECT_GT(calls, 0);
    // The field object survives close and reopen.
    q->close();
    q->open();
    // Addresses are compared on purpose: code that keeps a Field reference over a close depends on
    // the object being the same one.
    EXPECT_EQ(&q->fieldByName(QStringLiteral("brutto")), &brutto);
    EXPECT_EQ(brutto.asDecimal(), dec("12.7"));
}

// Made all at once (a list does it while its other answers are still on
// their way), the calculated fields are those reading them would make, each
// record's once; a handler that fails leaves its record to be made again.
TEST_F(DatasetTest, CalculatedFieldsMadeAllAtOnceAreTheOnesReadingMakes)
{
    q->addCalculatedField(QStringLiteral("brutto"), FieldType::Decimal);
    int calls = 0;
    bool fail = false;
    q->events().onCalcFields = [&](Dataset& ds) {
        ++calls;
        // Throws for the record with key 2 before brutto is set, leaving that record without a
        // value while fail is on.
        if (fail && ds.fieldByName(QStringLiteral("kod")).asInteger() == 2) throw DbError(QString(), QStringLiteral("nem megy"));
        ds.fieldByName(QStringLiteral("brutto")).setAsDecimal(ds.fieldByName(QStringLiteral("ar")).asDecimal() * dec("1.27"));
    };
    q->calculateAll(); // closed: nothing to make
    EXPECT_EQ(calls, 0);
    q->open();
    // Reset so that the count of 3 below belongs to calculateAll alone.
    calls = 0;
    q->calculateAll();
    EXPECT_EQ(calls, 3);
    QList<platform::Decimal> brutto;
    for (q->first(); !q->eof(); q->next()) brutto << q->fieldByName(QStringLiteral("brutto")).asDecimal();
    EXPECT_EQ(brutto, QList<platform::Decimal>({dec("12.7"), dec("26.035"), dec("3.81")}));
    EXPECT_EQ(calls, 3); // read, not made again
    q->close();
    fail = true;
    // The reopen drops the values made before, so calculateAll has to call the handler again and
    // meets the failure at the second record.
    q->open();
    EXPECT_THROW(q->calculateAll(), DbError);
    fail = false;
    // With the handler working again, reading record 2 has to make its value now; a remembered
    // failure or an empty value would show here.
    q->setRecNo(2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("brutto")).asDecimal(), dec("26.035"));
}

// The rows an export window gets: read in a read-only transaction that has
// ended when they come back, calculated fields as plain ones, labels and
// formats kept, the copy on its first row.
TEST_F(DatasetTest, ReadOnlyCopyReadsInsideItsTransactionAndEndsIt)
{
    // The extra column reports the transaction's own setting for each row, so the rows carry the
    // proof of how they were read out of the call. A read outside a read-only transaction would
    // normally give off.
    q->sql().setLine(0, QStringLiteral("SELECT kod, nev, ar, current_setting('transaction_read_only') AS ro"));
    q->addCalculatedField(QStringLiteral("brutto"), FieldType::Decimal, QStringLiteral("Bruttó"));
    q->events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("brutto")).setAsDecimal(ds.fieldByName(QStringLiteral("ar")).asDecimal() * dec("1.27"));
    };
    q->setReadOnly(true);
    const std::unique_ptr<MemTable> copy = readOnlyCopy(*conn, *q);
    // By the time the copy is returned the transaction has ended and the source query is closed,
    // so the loop below can read from the copy alone.
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_FALSE(q->isActive());
    ASSERT_TRUE(copy->isActive());
    EXPECT_EQ(copy->name(), QStringLiteral("CikkZQuery"));
    EXPECT_EQ(copy->recordCount(), 3);
    // Checked before any navigation, because the copy has to arrive already positioned on its
    // first row.
    EXPECT_EQ(copy->fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("alma"));
    QStringList ro;
    QList<platform::Decimal> brutto;
    for (copy->first(); !copy->eof(); copy->next()) {
        ro << copy->fieldByName(QStringLiteral("ro")).asString();
        brutto << copy->fieldByName(QStringLiteral("brutto")).asDecimal();
    }
    EXPECT_EQ(ro, QStringList({QStringLiteral("on"), QStringLiteral("on"), QStringLiteral("on")}));
    EXPECT_EQ(brutto, QList<platform::Decimal>({dec("12.7"), dec("26.035"), dec("3.81")}));
    EXPECT_FALSE(copy->fieldByName(QStringLiteral("brutto")).isCalculated());
    EXPECT_EQ(copy->fieldByName(QStringLiteral("brutto")).displayLabel(), QStringLiteral("Bruttó"));
}

// An in-memory table takes over a query's records as read (shared, not
// copied) only when nothing is lost by it; otherwise they are appended one
// by one: a counter of its own to follow, records it holds already, an edit
// pending in the query.
TEST_F(DatasetTest, RecordsAreSharedOnlyWhenNothingIsLost)
{
    // sor has no column in the table. The NULL cast to integer gives the query the same three
    // fields, in the same order and of matching types, as the in-memory table built below.
    q->sql().setLine(0, QStringLiteral("SELECT NULL::integer AS sor, kod, nev"));
    struct Case {
        const char* what;
        bool autoInc;
        std::function<void(MemTable&)> before;
        bool shared;
        QStringList expected; // sor:nev, in order, after one more appended record
    };
    // Each case states whether sharing is expected and what the table must hold in the end,
    // whichever way the records came in. A NULL sor prints as nothing, hence ":alma", while the
    // auto-increment case counts on to 4 for the record appended last.
    const Case cases[] = {
        {"an empty table", false, [](MemTable&) {}, true, {":alma", ":körte", ":szilva", ":új"}},
        {"an auto-increment field numbers each record", true, [](MemTable&) {}, false,
         {"1:alma", "2:körte", "3:szilva", "4:új"}},
        {"the records already there stay", false,
         [](MemTable& t) { t.appendRecord({7, 0, QStringLiteral("meglévő")}); }, false,
         {"7:meglévő", ":alma", ":körte", ":szilva", ":új"}},
        {"the edit pending in the query is posted and taken", false,
         [this](MemTable&) {
             // The edit is left unposted, so the query's records as read are no longer its full
             // state. Sharing has to be refused, and the later appendRecords must bring szilva2.
             q->last();
             q->edit();
             q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("szilva2"));
         },
         false, {":alma", ":körte", ":szilva2", ":új"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the name that the pending-edit case changes, before the reopen reads the rows.
        // Each case then starts from the same three rows, wherever it stands in the list.
        conn->exec(QStringLiteral("UPDATE cikk_t SET nev = 'szilva' WHERE nev = 'szilva2'"));
        q->close();
        q->open();
        MemTable t;
        if (c.autoInc)
            t.addAutoIncField(QStringLiteral("sor"));
        else
            t.addField(QStringLiteral("sor"), FieldType::Integer);
        // Field order matters here: the record appended by the third case lists its values as sor,
        // kod, nev.
        t.addField(QStringLiteral("kod"), FieldType::Integer);
        t.addField(QStringLiteral("nev"), FieldType::String);
        t.open();
        c.before(t);
        // Taken after the case's preparation, so it is 1 where a record was put in beforehand and
        // 0 otherwise.
        const int held = t.recordCount();
        EXPECT_EQ(t.shareRecords(*q), c.shared);
        // The close and reopen empty the table again, so that appendRecords below starts from
        // nothing. Otherwise the three shared records would stand in the list twice.
        if (c.shared) {
            t.close();
            t.open();
        } else {
            EXPECT_EQ(t.recordCount(), held); // refused: nothing changed
        }
        // Called in all cases, because callers use it without knowing whether the records can be
        // shared; the resulting contents have to be right either way.
        t.appendRecords(*q);
        t.append();
        t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("új"));
        t.post();
        QStringList got;
        for (t.first(); !t.eof(); t.next())
            got << t.fieldByName(QStringLiteral("sor")).asString() + u':' + t.fieldByName(QStringLiteral("nev")).asString();
        EXPECT_EQ(got, c.expected);
        // The table's records are its own: changing one leaves the query's.
        t.first();
        t.edit();
        t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("más"));
        t.post();
        q->first();
        EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("alma"));
    }
    // szilva2 was posted through the query itself. The names új and más were given to records of
    // the in-memory table and must never show up on the server.
    EXPECT_EQ(scalar("SELECT string_agg(nev, ',' ORDER BY kod) FROM cikk_t"), "alma,körte,szilva2");
}

// The calculated fields of a listed row are made from that row, whichever row
// is current, and a field asked for in other case is the same field until
// the statement brings other columns.
TEST_F(DatasetTest, CalculatedFieldsOfEveryListedRowAndNamesInAnyCase)
{
    // Gives körte a date, a number and a text while the other two rows keep NULL there, so the
    // handler meets both filled and empty fields.
    conn->exec(QStringLiteral("UPDATE cikk_t SET datum = '2024-02-29', csoport = 7, megj = 'x' WHERE nev = 'körte'"));
    q->sql().setLine(0, QStringLiteral("SELECT kod, nev, ar, datum, csoport, megj, upper(nev) AS Nagy"));
    q->addCalculatedField(QStringLiteral("Leiras"), FieldType::String);
    q->events().onCalcFields = [](Dataset& ds) {
        // The handler spells field names in varying case on purpose, all of which must lead to the
        // same fields.
        const Field& datum = ds.fieldByName(QStringLiteral("DATUM"));
        // Joins five values with bars. A NULL csoport reads as 0 and a NULL megj as empty text,
        // and the date is tested for NULL first, so alma becomes "alma|0|-|10.00|" and körte
        // "körte|7|2024-02-29|20.50|x".
        ds.fieldByName(QStringLiteral("LEIRAS"))
            .setValue(ds.fieldByName(QStringLiteral("Nev")).asString() + u'|'
                      + QString::number(ds.fieldByName(QStringLiteral("csoport")).asInteger()) + u'|'
                      + (datum.isNull() ? QStringLiteral("-") : datum.asDate().toString(Qt::ISODate)) + u'|'
                      + ds.fieldByName(QStringLiteral("ar")).asDecimal().toString(2) + u'|'
                      + ds.fieldByName(QStringLiteral("megj")).asString());
    };
    q->open();
    const int leiras = q->fieldByName(QStringLiteral("leiras")).index();
    // Read from the last row back, the first row current all along.
    EXPECT_EQ(q->valueAt(2, leiras).toString(), QStringLiteral("szilva|0|-|3.00|"));
    EXPECT_EQ(q->valueAt(1, leiras).toString(), QStringLiteral("körte|7|2024-02-29|20.50|x"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("Leiras")).asString(), QStringLiteral("alma|0|-|10.00|"));
    // findField returns a pointer, and the two spellings must give the same object, not merely
    // equal values.
    EXPECT_EQ(q->findField(QStringLiteral("NAGY")), q->findField(QStringLiteral("nagy")));
    EXPECT_EQ(q->fieldByName(QStringLiteral("Nagy")).asString(), QStringLiteral("ALMA"));
    // Edited, the row's calculated field follows the buffer.
    q->setRecNo(2);
    q->edit();
    q->fieldByName(QStringLiteral("NEV")).setAsString(QStringLiteral("birs"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("birs|7|2024-02-29|20.50|x"));
    // After the cancel the text must be made from the record again; a value kept from the buffer
    // would still say birs.
    q->cancel();
    EXPECT_EQ(q->fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("körte|7|2024-02-29|20.50|x"));

    q->close();
    // The handler is removed before the columns go, since it asks for fields such as datum and
    // megj that the shorter select list no longer provides.
    q->events().onCalcFields = nullptr;
    q->sql().setLine(0, QStringLiteral("SELECT kod, ar"));
    q->open();
    // findField answers an unknown name with a null pointer, where fieldByName throws.
    EXPECT_EQ(q->findField(QStringLiteral("NAGY")), nullptr);
    EXPECT_EQ(q->findField(QStringLiteral("Nev")), nullptr);
    EXPECT_NE(q->findField(QStringLiteral("AR")), nullptr);
}

// Covers moving at both ends, searching, bookmarks and filtering on the same three records, in
// which körte is number 2 and szilva number 3.
TEST_F(DatasetTest, NavigationLocateFilterAndBookmarks)
{
    q->open();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    q->last();
    EXPECT_TRUE(q->eof());
    // Stepping beyond the end is harmless: the last record stays current and eof stays set.
    q->next();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 3);
    q->first();
    q->prior();
    EXPECT_TRUE(q->bof());
    int seen = 0;
    // The usual reading loop. last() sets eof at once, but a next() that arrives on the last
    // record must not, or the loop would count 2 instead of 3.
    for (q->first(); !q->eof(); q->next()) ++seen;
    EXPECT_EQ(seen, 3);

    // The two options together let KÖR find körte, the comparison folding Ö as well as the ASCII
    // letters.
    EXPECT_TRUE(q->locate(QStringLiteral("nev"), QStringLiteral("KÖR"), LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(q->recNo(), 2);
    const auto mark = q->bookmark();
    // Without the options the same text matches nothing, and a failed search must leave the
    // current record where it was.
    EXPECT_FALSE(q->locate(QStringLiteral("nev"), QStringLiteral("KÖR")));
    EXPECT_EQ(q->recNo(), 2);
    // Several fields are separated by semicolons and their values follow in the same order. The
    // integer 3 has to match the decimal 3 read from ar.
    EXPECT_TRUE(q->locate(QStringLiteral("nev;ar"), QVariantList{QStringLiteral("szilva"), 3}));
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_TRUE(q->gotoBookmark(mark));
    EXPECT_EQ(q->recNo(), 2);

    // Setting the filter function does not apply it by itself; setFiltered switches it on and off.
    // With ar > 5 the rows of 10 and 20.5 remain and szilva with 3 is hidden, from locate too.
    q->setFilter([](Dataset& ds) { return ds.fieldByName(QStringLiteral("ar")).asDecimal() > dec("5"); });
    q->setFiltered(true);
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_FALSE(q->locate(QStringLiteral("nev"), QStringLiteral("szilva")));
    q->setFiltered(false);
    EXPECT_EQ(q->recordCount(), 3);
}

// A calculated field no grid shows is made for the rows that are read and
// only then: a total over every record (as the document totals and a print
// read it, record by record or by row) gets each row's value, also after a
// record changed.
TEST_F(DatasetTest, CalculatedFieldNotShownIsRightForATotal)
{
    q->addCalculatedField(QStringLiteral("brutto"), FieldType::Decimal);
    int calls = 0;
    q->events().onCalcFields = [&](Dataset& ds) {
        ++calls;
        ds.fieldByName(QStringLiteral("brutto")).setAsDecimal(ds.fieldByName(QStringLiteral("ar")).asDecimal() * dec("1.27"));
    };
    q->open();
    EXPECT_EQ(calls, 0) << "nothing read, nothing calculated";
    const int brutto = q->fieldByName(QStringLiteral("brutto")).index();
    // The first total goes by row index and leaves the current record alone; the second, further
    // down, moves through the records. Both ways must add up to the same figure.
    platform::Decimal byRow;
    for (int row = 0; row < q->recordCount(); ++row) byRow += q->valueAt(row, brutto).value<platform::Decimal>();
    EXPECT_EQ(byRow, dec("42.545"));  // (10 + 20.5 + 3) * 1.27
    EXPECT_EQ(calls, 3);
    platform::Decimal byRecord;
    for (q->first(); !q->eof(); q->next()) byRecord += q->fieldByName(QStringLiteral("brutto")).asDecimal();
    EXPECT_EQ(byRecord, byRow);
    EXPECT_EQ(calls, 3) << "each row calculated once";
    q->setRecNo(2);
    q->edit();
    // Counted from here, after edit(), so that just the three assignments below are measured.
    const int before = calls;
    // Three fields are set, and each set runs the handler once, even the one of nev, which the
    // handler does not read. The final value comes from the last ar: 0.5 * 1.27 = 0.635.
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("7"));
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("birs"));
    q->fieldByName(QStringLiteral("ar")).setAsDecimal(dec("0.5"));
    // Made again with each field set, so the buffer's figure is the one typed last.
    EXPECT_EQ(q->fieldByName(QStringLiteral("brutto")).asDecimal(), dec("0.635"));
    // Row index 1 is the record being edited, and reading it by row must give the buffer's value
    // before the post too.
    EXPECT_EQ(q->valueAt(1, brutto).value<platform::Decimal>(), dec("0.635"));
    EXPECT_EQ(calls - before, 3);
    q->post();
    platform::Decimal after;
    for (int row = 0; row < q->recordCount(); ++row) after += q->valueAt(row, brutto).value<platform::Decimal>();
    EXPECT_EQ(after, dec("17.145"));  // (10 + 0.5 + 3) * 1.27
}

// Values read from the result are converted once and kept; what a read
// gives follows every change all the same: a posted edit, a reopen after
// the table changed, a locate by text as the server holds it.
TEST_F(DatasetTest, KeptValuesFollowChangesAndLocateReadsTheServersText)
{
    q->open();
    const int nev = q->fieldByName(QStringLiteral("nev")).index();
    const int ar = q->fieldByName(QStringLiteral("ar")).index();
    EXPECT_EQ(q->valueAt(1, nev).toString(), QStringLiteral("körte"));
    // The second read is answered from the kept value and must equal the first.
    EXPECT_EQ(q->valueAt(1, nev).toString(), QStringLiteral("körte"));
    EXPECT_EQ(q->valueAt(1, ar).value<platform::Decimal>(), dec("20.5"));
    // setRecNo(2) is the row valueAt(1, ...) has just read, so the edit changes a record whose
    // values are already kept.
    q->setRecNo(2);
    q->edit();
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("birs"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).oldValue().toString(), QStringLiteral("körte"));
    q->post();
    EXPECT_EQ(q->valueAt(1, nev).toString(), QStringLiteral("birs"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).value().toString(), QStringLiteral("birs"));
    // Changed on the server behind the dataset's back. Afterwards megj is NULL in the first two
    // rows and an empty text in the third, which lets the searches below tell the two apart.
    conn->exec(QStringLiteral("UPDATE cikk_t SET nev = 'alma fa', megj = NULL WHERE nev = 'alma'"));
    conn->exec(QStringLiteral("UPDATE cikk_t SET megj = '' WHERE nev = 'szilva'"));
    q->close();
    q->open();
    EXPECT_EQ(q->valueAt(0, nev).toString(), QStringLiteral("alma fa"));

    struct Case {
        const char* field;
        QVariant value;
        LocateOptions options;
        int recNo; // 0: not found
    };
    // Without options the whole text has to match, so alma does not find "alma fa"; with
    // PartialKey it does, but a key longer than the value finds nothing. An empty text skips the
    // NULLs of rows 1 and 2 and finds row 3, also as a partial key, whereas a null value finds row
    // 1.
    const Case cases[] = {
        {"nev", QStringLiteral("birs"), {}, 2},
        {"nev", QStringLiteral("BIRS"), {}, 0},
        {"nev", QStringLiteral("BIRS"), LocateOption::CaseInsensitive, 2},
        {"nev", QStringLiteral("alma"), {}, 0},
        {"nev", QStringLiteral("alma"), LocateOption::PartialKey, 1},
        {"nev", QStringLiteral("alma fa x"), LocateOption::PartialKey, 0},
        {"nev", QStringLiteral("szilva"), {}, 3},
        {"megj", QStringLiteral(""), {}, 3},
        {"megj", QVariant(), {}, 1},
        {"megj", QStringLiteral(""), LocateOption::PartialKey, 3},
        {"nev", QStringLiteral("Szilva"), LocateOption::CaseInsensitive | LocateOption::PartialKey, 3},
    };
    for (const Case& c : cases) {
        // Each search starts from the first record, so no case depends on where the one before
        // stopped.
        q->first();
        EXPECT_EQ(q->locate(QString::fromLatin1(c.field), c.value, c.options), c.recNo != 0)
            << c.field << " " << c.value.toString().toStdString();
        if (c.recNo) EXPECT_EQ(q->recNo(), c.recNo) << c.field << " " << c.value.toString().toStdString();
    }
    // A record posted since (no longer the server's text) is found as well.
    q->setRecNo(1);
    q->edit();
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("őszibarack"));
    q->post();
    // Moves off the edited record first, so that the hit has to come from the search and not from
    // the position.
    q->last();
    EXPECT_TRUE(q->locate(QStringLiteral("nev"), QStringLiteral("őszibarack")));
    EXPECT_EQ(q->recNo(), 1);
    q->first();
    EXPECT_TRUE(q->locate(QStringLiteral("nev"), QStringLiteral("szilva")));
    EXPECT_EQ(q->recNo(), 3);
}

// A field asked for by Latin-1 text is kept by the text's address, but the
// text decides: a buffer that holds another name by now finds that field, a
// name the structure lacks throws as fieldByName does, a new structure
// forgets the fields kept.
TEST_F(DatasetTest, FieldByLatin1TextFollowsTheTextNotItsAddress)
{
    q->open();
    // One buffer with a fixed address takes a different name each time, which is exactly what a
    // lookup keyed by address alone would get wrong.
    char name[16] = "nev";
    EXPECT_EQ(&q->fieldByLatin1(name), &q->fieldByName(QStringLiteral("nev")));
    // Repeated with the same text, so this call can use the field kept by the first one and must
    // give the same object.
    EXPECT_EQ(&q->fieldByLatin1(name), &q->fieldByName(QStringLiteral("nev")));
    std::strcpy(name, "AR");
    EXPECT_EQ(&q->fieldByLatin1(name), &q->fieldByName(QStringLiteral("ar")));
    std::strcpy(name, "nincs");
    EXPECT_THROW(q->fieldByLatin1(name), DbError);
    // Asked for while the column still exists, so that a field is kept under this address when the
    // structure changes.
    std::strcpy(name, "nagy");
    Field& nagy = q->fieldByLatin1(name);
    q->close();
    q->sql().setLine(0, QStringLiteral("SELECT kod, ar"));
    q->open();
    // The address and the text are unchanged, but the new select list has no nagy; returning the
    // kept field here would hand out one that belongs to no column.
    EXPECT_THROW(q->fieldByLatin1(name), DbError);
    // The Field object outlives its column, so the reference remains usable, and index -1 marks it
    // as having no place in the current structure.
    EXPECT_EQ(nagy.index(), -1);
}

TEST_F(DatasetTest, ReadOnlyQueryRefusesChangesAndDisconnectClosesDatasets)
{
    ReadOnlyQuery ro(conn.get());
    ro.sql().setText(QStringLiteral("SELECT kod, nev FROM cikk_t WHERE kod = $1"));
    // Positional parameters count from 1: the first argument is the number of $1, the second its
    // value, so the row with key 2 is read.
    ro.setParam(1, 2);
    ro.open();
    EXPECT_EQ(ro.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("körte"));
    // Each way of starting a change is refused at the call itself, before any value could be
    // typed.
    EXPECT_THROW(ro.edit(), DbError);
    EXPECT_THROW(ro.append(), DbError);
    EXPECT_THROW(ro.deleteRecord(), DbError);
    q->open();
    // Both datasets were opened on this connection, and disconnecting has to close them, whichever
    // kind they are. Opening afterwards is an error and does not reconnect on its own.
    conn->disconnect();
    EXPECT_FALSE(ro.isActive());
    EXPECT_FALSE(q->isActive());
    EXPECT_THROW(q->open(), DbError);
}

// A writer opened again for each document keeps its fields: references a
// caller took stay valid, and the columns the table gains or loses meanwhile
// (changed by another session) are followed at the next open, written and
// read back as the others are.
TEST_F(DatasetTest, WriterOpenedAgainFollowsTheTablesColumns)
{
    conn->exec(QStringLiteral("DROP TABLE IF EXISTS irat_t"));
    conn->exec(QStringLiteral("CREATE TABLE irat_t (kod serial PRIMARY KEY, nev text, db int DEFAULT 5)"));
    Query w(conn.get());
    w.sql().setText(QStringLiteral("SELECT * FROM irat_t WHERE kod = :kod"));
    w.setUpdateTable(QStringLiteral("irat_t"));
    // Serial keys start at 1, so -1 matches no row: the open brings the column structure and no
    // records, which is all a writer needs to append.
    w.setParam(QStringLiteral("kod"), -1);
    w.open();
    // Both references are taken once and used through all the table changes below; db in
    // particular has to survive a time when its column does not exist.
    Field& nev = w.fieldByName(QStringLiteral("nev"));
    Field& db = w.fieldByName(QStringLiteral("db"));
    // Saves one record as a document writer would. The close and open are what make changed
    // columns known, and since nev is the single field set, the other values must come from the
    // server's defaults through the read-back after post.
    const auto save = [&](const QString& name) {
        w.close();
        w.open();
        w.append();
        nev.setAsString(name);
        w.post();
        return w.fieldByName(QStringLiteral("kod")).asInteger();
    };
    struct Step {
        const char* change; // by another session before the writer opens again
        const char* field;  // a column the writer then has, and its value read back
        const char* value;
        const char* absent; // a column it no longer has ("" for none)
        const char* stored; // the saved row, read from outside
    };
    // The steps build on each other. The second adds megj, the third drops db, and the fourth adds
    // db again with another default. As a new column it then stands last, so the saved row reads
    // "x|új|7" and no longer starts "x|5".
    const Step steps[] = {
        {"", "db", "5", "", "x|5"},
        {"ALTER TABLE irat_t ADD COLUMN megj text DEFAULT 'új'", "megj", "új", "", "x|5|új"},
        {"ALTER TABLE irat_t DROP COLUMN db", "megj", "új", "db", "x|új"},
        {"ALTER TABLE irat_t ADD COLUMN db int DEFAULT 7", "db", "7", "", "x|új|7"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        // The first step has no change and checks the plain reopen.
        if (*s.change) scalar(s.change);
        const qlonglong kod = save(QStringLiteral("x"));
        EXPECT_GT(kod, 0);
        EXPECT_EQ(&w.fieldByName(QStringLiteral("nev")), &nev); // the kept reference is the field
        EXPECT_EQ(nev.asString(), QStringLiteral("x"));
        EXPECT_EQ(w.fieldByName(QString::fromUtf8(s.field)).asString(), QString::fromUtf8(s.value)); // the default
        if (*s.absent) {
            EXPECT_EQ(w.findField(QString::fromUtf8(s.absent)), nullptr);
        }
        // mid(1) leaves out kod, whose value differs for each row. The select list is built from
        // the dataset's own field names, so their order is checked along with the values.
        EXPECT_EQ(scalar("SELECT concat_ws('|', " + w.fieldNames().mid(1).join(u',').toStdString()
                         + ") FROM irat_t WHERE kod = " + std::to_string(kod)),
                  s.stored);
    }
    // The same object as before the columns changed, in the place the
    // current structure gives it.
    EXPECT_EQ(&w.fieldByName(QStringLiteral("db")), &db);
    EXPECT_EQ(db.index(), w.fieldCount() - 1);
    // Its SQL text changed: the new parameter is the one sent.
    w.close();
    w.sql().setText(QStringLiteral("SELECT * FROM irat_t WHERE nev = :nev"));
    EXPECT_EQ(w.paramNames(), QStringList{QStringLiteral("nev")});
    w.setParam(QStringLiteral("nev"), QStringLiteral("x"));
    w.open();
    // One row was saved in each of the four steps, all with the name x, so finding four shows that
    // the new condition and its value were used.
    EXPECT_EQ(w.recordCount(), 4);
}

TEST(SqlText, NamedParametersAreNumberedOutsideQuotes)
{
    QStringList names;
    // Colons inside strings, quoted names, comments, dollar quotes and the :: cast are left alone;
    // the string with the escaped quote checks that the scanner does not end it too early. The
    // text already uses $1, so numbering goes on from $2: Kod and kod are one parameter and share
    // $2, and nev gets $3.
    const QString out = bindNamedParameters(
        QStringLiteral("SELECT ':x', \"a:b\", $1, x::text, E'\\':y' -- :c\nFROM t WHERE a = :Kod AND b = :nev OR c = :kod /* :z */ AND $$:q$$ = d"),
        names);
    EXPECT_EQ(out, QStringLiteral("SELECT ':x', \"a:b\", $1, x::text, E'\\':y' -- :c\nFROM t WHERE a = $2 AND b = $3 OR c = $2 /* :z */ AND $$:q$$ = d"));
    // Names are listed once, in lower case and in order of first use, so the first entry belongs
    // to $2 here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("kod"), QStringLiteral("nev")}));
    // A schema and a name are quoted separately; inside one pair of quotes the dot would be part
    // of a single name.
    EXPECT_EQ(quoteIdentifier(QStringLiteral("public.cikk")), QStringLiteral("\"public\".\"cikk\""));
    // Refused are a semicolon and a space, a quote, an empty name, more than two parts and a
    // leading digit.
    for (const char* bad : {"cikk; drop", "a\"b", "", "a.b.c", "1abc"})
        EXPECT_THROW(quoteIdentifier(QString::fromUtf8(bad)), DbError) << bad;
    // Besides the two wildcards the backslash itself is doubled, since it is the escape character
    // of LIKE.
    EXPECT_EQ(likePattern(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
}

} // namespace

namespace {

// The counterpart of the update on a vanished row: a delete that finds nothing on the server
// throws, and the record stays in the dataset as the current one instead of disappearing as if the
// call had worked.
TEST_F(DatasetTest, DeletingARecordAnotherSessionRemovedFails)
{
    q->open();
    ASSERT_TRUE(q->locate(QStringLiteral("nev"), QStringLiteral("körte")));
    scalar("DELETE FROM cikk_t WHERE nev = 'körte'");
    EXPECT_THROW(q->deleteRecord(), DbError);
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("körte"));
}

// Money at rest: a post writes each value at its column's scale, halves to
// the even neighbour; the server would round them away from zero (0.125 to
// 0.13). Unconstrained numeric columns keep every digit.
TEST_F(DatasetTest, PostRoundsToTheColumnScaleHalvesToEven)
{
    conn->exec(QStringLiteral("DROP TABLE IF EXISTS penz_t"));
    conn->exec(QStringLiteral(
        "CREATE TABLE penz_t (kod serial PRIMARY KEY, osszeg numeric(12,2), arfolyam numeric(10,4), szabad numeric)"));
    Query p(conn.get());
    p.setName(QStringLiteral("PenzZQuery"));
    p.sql().setLines({QStringLiteral("SELECT * FROM penz_t ORDER BY kod")});
    p.setUpdateTable(QStringLiteral("penz_t"));
    p.open();

    struct Case {
        const char* osszeg;
        const char* arfolyam;
        const char* osszegStored;
        const char* arfolyamStored;
    };
    // In the first row 0.125 lies midway between 0.12 and 0.13 and goes to the even 2; this is
    // where rounding away from zero would differ. In the second both rules agree. 0.99996 carries
    // over into 1.0000.
    const Case cases[] = {
        {"0.125", "1.00005", "0.12", "1.0000"},  // halves go to the even neighbour
        {"0.135", "1.00015", "0.14", "1.0002"},
        {"-0.125", "-2.00025", "-0.12", "-2.0002"}, // negative halves alike
        {"1.126", "0.99996", "1.13", "1.0000"},  // above the half: up
        {"7", "3.5", "7.00", "3.5000"},          // fewer digits: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.osszeg);
        p.append();
        p.fieldByName(QStringLiteral("osszeg")).setAsDecimal(dec(c.osszeg));
        p.fieldByName(QStringLiteral("arfolyam")).setAsDecimal(dec(c.arfolyam));
        // Twelve decimals ending in 5, for the column without a scale, where rounding of any kind
        // would show.
        p.fieldByName(QStringLiteral("szabad")).setAsDecimal(dec("0.123456789125"));
        p.post();
        // After the post the field shows the rounded figure and not the one typed, so totals made
        // from the dataset agree with the stored rows.
        EXPECT_EQ(p.fieldByName(QStringLiteral("osszeg")).asDecimal(), dec(c.osszegStored));
        const std::string where = " FROM penz_t WHERE kod = " + std::to_string(p.fieldByName(QStringLiteral("kod")).asInteger());
        EXPECT_EQ(scalar("SELECT osszeg || '|' || arfolyam || '|' || szabad" + where),
                  std::string(c.osszegStored) + "|" + c.arfolyamStored + "|0.123456789125");
    }

    // An update rounds the same way.
    p.edit();
    // The current record is still the last one appended. 0.345 lies midway between 0.34 and 0.35
    // and must become 0.34.
    p.fieldByName(QStringLiteral("osszeg")).setAsDecimal(dec("0.345"));
    p.post();
    EXPECT_EQ(p.fieldByName(QStringLiteral("osszeg")).asDecimal(), dec("0.34"));
    EXPECT_EQ(scalar("SELECT osszeg FROM penz_t WHERE kod = " + std::to_string(p.fieldByName(QStringLiteral("kod")).asInteger())),
              "0.34");
}

// Columns the server gives as text but takes text for only through a cast
// (an interval, a jsonb, a uuid, an enum) are written as the text read or
// typed, on insert and on update; a varchar keeps its own check of length.
TEST_F(DatasetTest, TextOfIntervalJsonUuidAndEnumColumnsIsWrittenBack)
{
    // The table goes before the type, because the server refuses to drop a type that a column
    // still uses.
    conn->exec(QStringLiteral("DROP TABLE IF EXISTS tobb_t"));
    conn->exec(QStringLiteral("DROP TYPE IF EXISTS szin_t"));
    conn->exec(QStringLiteral("CREATE TYPE szin_t AS ENUM ('piros', 'zold')"));
    conn->exec(QStringLiteral("CREATE TABLE tobb_t (kod serial PRIMARY KEY, hossz interval, adat jsonb, azon uuid, "
                              "szin szin_t, rovid varchar(3))"));
    Query t(conn.get());
    t.setName(QStringLiteral("TobbZQuery"));
    t.sql().setLines({QStringLiteral("SELECT * FROM tobb_t ORDER BY kod")});
    t.setUpdateTable(QStringLiteral("tobb_t"));
    t.open();

    struct Case {
        const char* hossz;
        const char* adat;
        const char* azon;
        const char* szin;
        const char* stored;
    };
    // The interval is compared in seconds: 7 days are 604800, an hour and a half 5400, and a month
    // counts as 30 days, 2592000. The second figure is the number of keys or elements in the JSON:
    // 1, 2 and 0.
    const Case cases[] = {
        {"7 days", "{\"a\": 1}", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "piros",
         "604800|1|a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11|piros"},
        {"01:30:00", "[1, 2]", "00000000-0000-0000-0000-000000000001", "zold",
         "5400|2|00000000-0000-0000-0000-000000000001|zold"},
        {"1 mon", "{}", "ffffffff-ffff-ffff-ffff-ffffffffffff", "zold",
         "2592000|0|ffffffff-ffff-ffff-ffff-ffffffffffff|zold"},
    };
    // Reads the row in a computed form, so the comparison does not hang on how the server spells
    // an interval or spaces a jsonb. Arrays and objects need different counting functions, hence
    // the CASE.
    const auto stored = [this](qlonglong kod) {
        return scalar("SELECT extract(epoch FROM hossz)::bigint || '|' || CASE jsonb_typeof(adat) WHEN 'array' THEN "
                      "jsonb_array_length(adat) ELSE (SELECT count(*) FROM jsonb_object_keys(adat)) END || '|' || azon "
                      "|| '|' || szin FROM tobb_t WHERE kod = "
                      + std::to_string(kod));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hossz);
        t.append();
        t.fieldByName(QStringLiteral("hossz")).setValue(QString::fromUtf8(c.hossz));
        t.fieldByName(QStringLiteral("adat")).setValue(QString::fromUtf8(c.adat));
        t.fieldByName(QStringLiteral("azon")).setValue(QString::fromUtf8(c.azon));
        t.fieldByName(QStringLiteral("szin")).setValue(QString::fromUtf8(c.szin));
        t.post();
        EXPECT_EQ(stored(t.fieldByName(QStringLiteral("kod")).asInteger()), c.stored);
    }

    // The text read back is written back unchanged; a change of one column
    // and an empty value go through the same cast.
    t.refresh();
    t.first();
    const qlonglong kod = t.fieldByName(QStringLiteral("kod")).asInteger();
    EXPECT_EQ(t.fieldByName(QStringLiteral("hossz")).asString(), QStringLiteral("7 days"));
    t.edit();
    // Sets hossz to the text it already shows while szin really changes; the interval must come
    // out of this post as the same 604800 seconds.
    t.fieldByName(QStringLiteral("hossz")).setValue(t.fieldByName(QStringLiteral("hossz")).asString());
    t.fieldByName(QStringLiteral("szin")).setValue(QStringLiteral("zold"));
    t.post();
    EXPECT_EQ(stored(kod), "604800|1|a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11|zold");
    t.edit();
    // Two hours are 7200 seconds. The NULL in adat has to stay a NULL through the cast and not
    // turn into a JSON value.
    t.fieldByName(QStringLiteral("hossz")).setValue(QStringLiteral("2 hours"));
    t.fieldByName(QStringLiteral("adat")).setNull();
    t.post();
    EXPECT_EQ(scalar("SELECT extract(epoch FROM hossz)::bigint || '|' || (adat IS NULL) FROM tobb_t WHERE kod = "
                     + std::to_string(kod)),
              "7200|true");

    // A value the type refuses is the server's refusal, nothing written; a
    // text too long for a varchar is still refused, not cut by a cast.
    t.edit();
    t.fieldByName(QStringLiteral("hossz")).setValue(QStringLiteral("egy hét"));
    EXPECT_THROW(t.post(), DbError);
    // A refused post leaves the edit pending, so it has to be cancelled before the next one
    // begins.
    t.cancel();
    t.edit();
    // The whole block is watched, so the error may come from setting the value or from the post.
    // An explicit cast to varchar(3) would silently cut the six letters to three, which is why
    // this column must be written without one.
    EXPECT_THROW(
        {
            t.fieldByName(QStringLiteral("rovid")).setValue(QStringLiteral("hosszú"));
            t.post();
        },
        DbError);
    t.cancel();
    // Both refused edits left the row alone: hossz is still two hours and rovid was never filled.
    EXPECT_EQ(scalar("SELECT extract(epoch FROM hossz)::bigint || '|' || (rovid IS NULL) FROM tobb_t WHERE kod = "
                     + std::to_string(kod)),
              "7200|true");
    conn->exec(QStringLiteral("DROP TABLE tobb_t"));
    conn->exec(QStringLiteral("DROP TYPE szin_t"));
}

} // namespace
