/*
 * Runs a Query over a three-row table through its field events, field properties, error handlers,
 * refresh, bookmarks, parameters and SQL line helpers, and ends with sorted appends to a MemTable.
 * The fixture rebuilds the table and opens the query before its tests, so they start with kod 1 to
 * 3 in that order. Changes go in through q, and where the stored result matters it is read back
 * with scalar, whose separate session sees only committed data.
 */
#include "db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"

using namespace platform::db;
using dbtest::dec;
using dbtest::decv;

namespace {

class FieldEventsTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The database is shared by the suite, so the table is dropped and remade. That also
        // restarts the serial, which gives the three rows kod 1, 2 and 3.
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS tetel_t"));
        conn->exec(QStringLiteral(
            "CREATE TABLE tetel_t (kod serial PRIMARY KEY, nev varchar(10) NOT NULL DEFAULT '', "
            "mennyiseg numeric(18,4), egysegar numeric(18,4), ertek numeric(18,4), megj text)"));
        conn->exec(QStringLiteral("INSERT INTO tetel_t (nev, mennyiseg, egysegar, ertek) VALUES ('alma', 2, 10, 20), "
                                  "('körte', 1, 5, 5), ('szilva', 3, 1, 3)"));
        q = std::make_unique<Query>(conn.get());
        q->setName(QStringLiteral("TetelZQuery"));
        // One clause per line: the ordering test replaces the ORDER BY by its index, 2.
        q->sql().setLines({QStringLiteral("SELECT kod, nev, mennyiseg, egysegar, ertek, megj"), QStringLiteral("FROM tetel_t"),
                           QStringLiteral("ORDER BY kod")});
        q->setUpdateTable(QStringLiteral("tetel_t"));
        q->open();
    }
    Field& f(const char* name) { return q->fieldByName(QString::fromLatin1(name)); }
    std::unique_ptr<Query> q;
};

TEST_F(FieldEventsTest, ValidateRewritesOrRefusesAndChangeChains)
{
    std::vector<std::string> log;
    // The value comes by reference, so the handler can rewrite it before it is stored: "  fuge "
    // becomes "FUGE". Throwing refuses it, and the null QString set later counts as empty here.
    f("nev").setOnValidate([&](Field& fld, QVariant& v) {
        log.push_back("validate " + fld.name().toStdString());
        if (v.toString().isEmpty()) throw DbError(QString(), QStringLiteral("A név nem lehet üres"));
        v = v.toString().trimmed().toUpper();
    });
    // The value is final when the change handler runs; it sets other fields,
    // whose handlers run in turn.
    f("mennyiseg").setOnChange([&](Field&) {
        log.push_back("change mennyiseg");
        f("ertek").setAsDecimal(f("mennyiseg").asDecimal() * f("egysegar").asDecimal());
    });
    f("egysegar").setOnChange([&](Field& fld) {
        log.push_back("change egysegar");
        // Setting the quantity to the value it already has, 2, still fires its change handler,
        // which works out ertek as 2 * 12.5 = 25.
        f("mennyiseg").setValue(f("mennyiseg").value()); // recomputes the value
        EXPECT_EQ(fld.asDecimal(), dec("12.5"));
    });
    f("ertek").setOnChange([&](Field&) { log.push_back("change ertek"); });

    q->edit();
    f("nev").setAsString(QStringLiteral("  fuge "));
    EXPECT_EQ(f("nev").asString(), QStringLiteral("FUGE"));
    EXPECT_THROW(f("nev").setAsString(QString()), DbError);
    EXPECT_EQ(f("nev").asString(), QStringLiteral("FUGE")); // the refused value left the old one
    // The comma is read as the decimal separator, so the text becomes 12.5.
    f("egysegar").setValue(QStringLiteral("12,5"));
    EXPECT_EQ(f("ertek").asDecimal(), dec("25"));
    // The second "validate nev" belongs to the refused empty text. The change entries follow the
    // nesting, because each handler logs before it sets the next field.
    EXPECT_EQ(log, (std::vector<std::string>{"validate nev", "validate nev", "change egysegar", "change mennyiseg",
                                             "change ertek"}));
    q->post();
    // The column is numeric(18,4), so the server prints 25 with four decimals.
    EXPECT_EQ(scalar("SELECT nev || ' ' || ertek FROM tetel_t WHERE kod = 1"), "FUGE 25.0000");

    // Detached handlers are silent for the scope, and back afterwards.
    log.clear();
    q->edit();
    {
        // The returned objects keep the handlers detached until the block ends, so they must be
        // held in named variables. Meanwhile the quantity becomes 4 without touching ertek, and
        // "kicsi" is not turned into capitals.
        auto quiet = f("mennyiseg").detachOnChange();
        auto quietToo = f("nev").detachOnValidate();
        f("mennyiseg").setAsInteger(4);
        f("nev").setAsString(QStringLiteral("kicsi"));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(f("ertek").asDecimal(), dec("25"));
    EXPECT_EQ(f("nev").asString(), QStringLiteral("kicsi"));
    // The handler is back: 1 * 12.5 = 12.5 replaces the 25 that the silent change left behind.
    f("mennyiseg").setAsInteger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change mennyiseg", "change ertek"}));
    EXPECT_EQ(f("ertek").asDecimal(), dec("12.5"));
    q->cancel();
}

TEST_F(FieldEventsTest, PropertiesOfFields)
{
    EXPECT_EQ(f("nev").size(), 10); // varchar(10)
    // A text column declares no length, which is reported as 0.
    EXPECT_EQ(f("megj").size(), 0);
    EXPECT_EQ(f("nev").origin(), QStringLiteral("tetel_t.nev"));
    f("ertek").setDisplayFormat(QStringLiteral("###,###,##0.####"));
    f("ertek").setEditFormat(QStringLiteral("0.####"));
    f("nev").setEditMask(QStringLiteral(">ccc"));
    f("ertek").setReadOnly(true);
    f("megj").setRequired(true);
    q->setTag(7);
    q->close();
    q->open(); // the properties stay with the fields
    EXPECT_EQ(f("ertek").displayFormat(), QStringLiteral("###,###,##0.####"));
    EXPECT_EQ(f("ertek").editFormat(), QStringLiteral("0.####"));
    EXPECT_EQ(f("nev").editMask(), QStringLiteral(">ccc"));
    EXPECT_EQ(q->tag(), 7);
    q->edit();
    // Read-only holds even in edit state, so this refusal comes from the field and not from the
    // state of the dataset.
    EXPECT_THROW(f("ertek").setAsInteger(1), DbError);
    // 13 characters do not fit varchar(10). The next text has exactly 10 and is taken although its
    // accented letters make it longer in UTF-8, so the limit counts characters, not bytes.
    EXPECT_THROW(f("nev").setAsString(QStringLiteral("tizenegy betű")), DbError);
    f("nev").setAsString(QStringLiteral("tíz betű!!"));
    EXPECT_THROW(q->post(), DbError); // megj is required
    // A refused post keeps the edit open with its values, so filling in megj is enough for the
    // second post to succeed.
    EXPECT_EQ(q->state(), DatasetState::Edit);
    f("megj").setAsString(QStringLiteral("van"));
    q->post();
    EXPECT_EQ(scalar("SELECT nev FROM tetel_t WHERE kod = 1"), "tíz betű!!");

    Query joined(conn.get());
    joined.sql().setText(QStringLiteral("SELECT t.kod, t.nev, 1 AS egy, t.nev FROM tetel_t t ORDER BY kod"));
    joined.open();
    // The second nev gets a suffix so that both columns can be reached by name. The constant egy
    // comes from no table column and therefore has an empty origin.
    EXPECT_EQ(joined.fieldNames(), (QStringList{QStringLiteral("kod"), QStringLiteral("nev"), QStringLiteral("egy"),
                                                QStringLiteral("nev_1")}));
    EXPECT_EQ(joined.fieldByName(QStringLiteral("egy")).origin(), QString());
    EXPECT_EQ(joined.fieldByName(QStringLiteral("nev_1")).asString(), QStringLiteral("tíz betű!!"));
}

TEST_F(FieldEventsTest, PostAndDeleteErrorHandlersChooseFailOrAbort)
{
    QString seen;
    ErrorAction action = ErrorAction::Abort;
    // The handler captures action by reference, so assigning the variable later changes the
    // outcome without installing the handler again.
    q->events().onPostError = [&](Dataset&, const DbError& e) {
        seen = e.sqlState();
        return action;
    };
    q->events().onDeleteError = q->events().onPostError;
    q->append();
    f("nev").setNull(); // NOT NULL column
    EXPECT_THROW(q->post(), SilentAbort);
    // 23502 is the SQLSTATE for a NOT NULL violation. Abort turned the error into SilentAbort and
    // left the record in insert state, so the same post can be tried again with Fail, which lets
    // the DbError through.
    EXPECT_EQ(seen, QStringLiteral("23502"));
    EXPECT_EQ(q->state(), DatasetState::Insert);
    action = ErrorAction::Fail;
    EXPECT_THROW(q->post(), DbError);
    q->cancel();
    // The row disappears through another session, so the query's own delete of kod 1 fails and
    // reaches the handler. After the abort the dataset still counts its three records.
    scalar("DELETE FROM tetel_t WHERE kod = 1");
    seen.clear();
    action = ErrorAction::Abort;
    EXPECT_THROW(q->deleteRecord(), SilentAbort);
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_F(FieldEventsTest, RefreshReturnsToTheSameRecordByKey)
{
    ASSERT_TRUE(q->locate(QStringLiteral("nev"), QStringLiteral("körte")));
    // Key 0 sorts before the others, so after the refresh "körte" with kod 2 is record 3 instead
    // of 2. Staying on the old position would land on "alma".
    conn->exec(QStringLiteral("INSERT INTO tetel_t (kod, nev) VALUES (0, 'első')"));
    q->refresh();
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(f("nev").asString(), QStringLiteral("körte"));
    // Inserted records come back with their server values, read when asked.
    q->append();
    f("nev").setAsString(QStringLiteral("új"));
    q->post();
    // The serial has given out 1 to 3, and the explicit key 0 did not advance it, so the new key
    // lies above 3.
    EXPECT_GT(f("kod").asInteger(), 3);
    EXPECT_EQ(f("megj").value(), QVariant());
}

TEST_F(FieldEventsTest, GotoBookmarkScrollsWithEvents)
{
    int before = 0, after = 0;
    q->events().beforeScroll = [&](Dataset&) { ++before; };
    q->events().afterScroll = [&](Dataset&) { ++after; };
    const auto b = q->bookmark();
    q->last();
    // Moving to the last record fires the scroll events too, so the counters restart to measure
    // the bookmark jump alone.
    before = after = 0;
    EXPECT_TRUE(q->gotoBookmark(b));
    EXPECT_EQ(f("nev").asString(), QStringLiteral("alma"));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // An unknown bookmark returns false and fires no afterScroll.
    EXPECT_FALSE(q->gotoBookmark(987654));
    EXPECT_EQ(after, 1);
}

TEST_F(FieldEventsTest, ParametersAreListedAndCopied)
{
    Query a(conn.get()), b(conn.get());
    // Names are listed in lower case, once each, in order of first appearance: :Nev and :nev are
    // one parameter. The :x inside quotes is plain text, and $1 is not listed among the names.
    a.sql().setText(QStringLiteral("SELECT kod FROM tetel_t WHERE nev = :Nev OR kod = :kod OR ':x' = :nev AND $1 = $1"));
    EXPECT_EQ(a.paramNames(), (QStringList{QStringLiteral("nev"), QStringLiteral("kod")}));
    a.setParam(QStringLiteral("nev"), QStringLiteral("körte"));
    // This value is for $1, not for the second name in the list: kod stays unset in a, as the
    // check on b shows.
    a.setParam(1, 5);
    b.setParam(QStringLiteral("kod"), 99);
    b.sql().setLines(a.sql().lines());
    // The assignment replaces what b held, so its earlier 99 for kod is gone because a has no
    // value for it. Only the name "körte" then selects a row.
    b.assignParams(a);
    EXPECT_EQ(b.param(QStringLiteral("NEV")).toString(), QStringLiteral("körte"));
    EXPECT_FALSE(b.param(QStringLiteral("kod")).isValid());
    b.open();
    EXPECT_EQ(b.recordCount(), 1);
}

TEST_F(FieldEventsTest, OrderAndLimitLinesTakeOnlySafePieces)
{
    // The name matches regardless of case and comes out quoted in lower case; false asks for
    // descending order. Anything but a column name is refused, even 1, which SQL would take as a
    // column position.
    EXPECT_EQ(q->orderByLine(QStringLiteral("NEV"), false), QStringLiteral("ORDER BY \"nev\" DESC"));
    EXPECT_THROW(q->orderByLine(QStringLiteral("nev; DROP TABLE tetel_t")), DbError);
    EXPECT_THROW(q->orderByLine(QStringLiteral("1")), DbError);
    EXPECT_EQ(Query::limitLine(50, 100), QStringLiteral("LIMIT 50 OFFSET 100"));
    EXPECT_EQ(Query::limitLine(10), QStringLiteral("LIMIT 10"));
    EXPECT_THROW(Query::limitLine(-1), DbError);
    q->close();
    q->sql().setLine(2, q->orderByLine(QStringLiteral("egysegar"), true));
    // Index 3 is one past the last line and adds a new one. By ascending price the rows are szilva
    // 1, körte 5, alma 10; skipping one and taking two leaves körte first.
    q->sql().setLine(3, Query::limitLine(2, 1));
    q->open();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(f("nev").asString(), QStringLiteral("körte"));
}

TEST(MemTableBuild, AutoIncrementAndSortedAppends)
{
    MemTable t;
    t.addAutoIncField(QStringLiteral("sor"));
    t.addField(QStringLiteral("nev"), FieldType::String);
    t.open();
    t.sortBy(QStringLiteral("nev"));
    int resets = 0;
    QObject::connect(&t, &Dataset::rowsReset, [&] { ++resets; });
    for (const char* n : {"cukor", "Ábel", "abel", "Zebra", "Csaba", "Öcsi"}) {
        t.append();
        t.fieldByName(QStringLiteral("nev")).setAsString(QString::fromUtf8(n));
        t.post();
        EXPECT_EQ(t.fieldByName(QStringLiteral("nev")).asString(), QString::fromUtf8(n)); // the posted record is current
    }
    // A null key takes the next number, 7 after the six appends above. The explicit 20 in the
    // following record moves the counter, so "zsák" gets 21.
    t.appendRecord({QVariant(), QStringLiteral("Ozor")});
    t.appendRecord({20, QStringLiteral("Ágnes")});
    t.append();
    t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("zsák"));
    t.post();
    QStringList order;
    QList<qlonglong> keys;
    for (t.first(); !t.eof(); t.next()) {
        order << t.fieldByName(QStringLiteral("nev")).asString();
        keys << t.fieldByName(QStringLiteral("sor")).asInteger();
    }
    // The order is Hungarian, not by code point: cs and zs sort as letters of their own after c
    // and z, so "cukor" precedes "Csaba", and ö follows o. Case and the accent on Á decide only
    // between otherwise equal words.
    EXPECT_EQ(order, (QStringList{QStringLiteral("abel"), QStringLiteral("Ábel"), QStringLiteral("Ágnes"), QStringLiteral("cukor"),
                                  QStringLiteral("Csaba"), QStringLiteral("Ozor"), QStringLiteral("Öcsi"),
                                  QStringLiteral("Zebra"), QStringLiteral("zsák")}));
    EXPECT_EQ(keys, (QList<qlonglong>{3, 2, 20, 1, 5, 7, 6, 4, 21}));
    // Emptying the table also restarts the counter, so the next record gets 1 again instead of 22.
    t.emptyTable();
    t.append();
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("sor")).asInteger(), 1);
}

} // namespace
