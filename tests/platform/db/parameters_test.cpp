/*
 * Sends C++ values to a live server as statement parameters and checks what arrives, what is
 * refused and how named marks become numbered ones. The fixture builds a table of three rows
 * before each test, and filter() runs one comparison over it through a Query; other tests go
 * straight to conn->exec() or to the functions that rewrite a statement's text. The locale test
 * and the daylight saving test change state of the whole process and put the old value back as
 * their last step.
 */
#include <clocale>
#include <cmath>
#include <limits>

#include <QtCore/QDate>
#include <QtCore/QPoint>
#include <QtCore/QTimeZone>

#include "db_fixture.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

using namespace platform::db;
using dbtest::dec;
using dbtest::decv;

namespace {

class ParametersTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn->exec(QStringLiteral("DROP TABLE IF EXISTS par_t"));
        conn->exec(QStringLiteral(
            "CREATE TABLE par_t (id int PRIMARY KEY, t text, i bigint, n numeric(18,4), d date, ts timestamp, "
            "tz timestamptz, b bool, by bytea, f float8, tm time)"));
        // Row 3 is null in every column but its id, so no comparison is true for it and it turns
        // up only when the filter is off.
        conn->exec(QStringLiteral(
            "INSERT INTO par_t VALUES (1, 'alma', 10, 1.5, '2024-01-31', '2024-01-31 10:00', '2024-01-31 10:00+01', "
            "true, '\\x00ff', 0.5, '10:00'), (2, 'körte', 20, 2.25, '2024-02-01', NULL, NULL, false, NULL, NULL, NULL), "
            "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }

    // Ids of the rows "WHERE :p IS NULL OR <column> = :p" finds.
    QString filter(const QString& column, const QVariant& p)
    {
        Query q(conn.get());
        // The column name goes into the text through arg(), since a parameter cannot stand for an
        // identifier. Both :p marks take the one value set below. With no row found, string_agg
        // gives null, which reads as an empty string.
        q.sql().setText(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) AS ids FROM par_t "
                                       "WHERE :p IS NULL OR %1 = :p").arg(column));
        q.setParam(QStringLiteral("p"), p);
        q.open();
        return q.fieldByName(QStringLiteral("ids")).asString();
    }
};

TEST_F(ParametersTest, EveryKindFiltersAndNullMeansNoFilter)
{
    struct Case {
        const char* column;
        QVariant value;
        const char* ids;
    };
    // The byte array needs its explicit length 2: its first byte is zero, where a length taken
    // from the literal would stop. The false case finds row 2 alone, so false is not mistaken for
    // null.
    const Case cases[] = {
        {"t", QStringLiteral("körte"), "2"},
        {"i", qlonglong(10), "1"},
        {"i", 20, "2"},
        {"n", decv("2.25"), "2"},
        {"d", QDate(2024, 1, 31), "1"},
        {"ts", QDateTime(QDate(2024, 1, 31), QTime(10, 0), Qt::UTC), "1"},
        {"b", false, "2"},
        {"by", QByteArray("\0\xff", 2), "1"},
        {"f", 0.5, "1"},
        {"tm", QTime(10, 0), "1"},
    };
    for (const Case& c : cases) {
        const QString col = QString::fromLatin1(c.column);
        EXPECT_EQ(filter(col, c.value), QString::fromLatin1(c.ids)) << c.column;
        // Unset, null, and a null of the column's kind: no filter at all.
        EXPECT_EQ(filter(col, QVariant()), QStringLiteral("1,2,3")) << c.column;
        EXPECT_EQ(filter(col, QVariant(c.value.metaType())), QStringLiteral("1,2,3")) << c.column;
    }
}

TEST_F(ParametersTest, ListsGoAsArrays)
{
    Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) AS ids FROM par_t WHERE id = ANY(:p)"));
    // Closing first makes open() run the statement again, with the new list and with whatever text
    // was set since the last call.
    auto ids = [&](const QVariant& v) {
        q.close();
        q.setParam(QStringLiteral("p"), v);
        q.open();
        return q.fieldByName(QStringLiteral("ids")).asString();
    };
    EXPECT_EQ(ids(QVariantList{1, qlonglong(3)}), QStringLiteral("1,3"));
    // Nothing equals ANY of an empty array, so an empty list finds no row, unlike a null filter,
    // which finds them all.
    EXPECT_EQ(ids(QVariantList{}), QString());
    q.sql().setText(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) AS ids FROM par_t WHERE t = ANY(:p)"));
    EXPECT_EQ(ids(QStringList{QStringLiteral("körte"), QStringLiteral("a\"b\\c,{}")}), QStringLiteral("2"));
    // Quote, backslash, comma and braces all mean something in a PostgreSQL array literal, so this
    // element must come back whole. Index 2 is the second element, as PostgreSQL counts from 1.
    EXPECT_EQ(conn->exec(QStringLiteral("SELECT ($1::text[])[2]"), {QStringList{QStringLiteral("x"), QStringLiteral("a\"b\\c,{}")}})
                  .asString(0, 0),
              QStringLiteral("a\"b\\c,{}"));
    q.sql().setText(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) AS ids FROM par_t WHERE n = ANY(:p)"));
    // A null inside the list matches no row and does not hide the matches of its neighbours.
    EXPECT_EQ(ids(QVariantList{decv("1.5"), QVariant(), decv("2.25")}), QStringLiteral("1,2"));
    q.sql().setText(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) AS ids FROM par_t WHERE d = ANY(:p)"));
    EXPECT_EQ(ids(QVariantList{QDate(2024, 2, 1)}), QStringLiteral("2"));
    EXPECT_THROW(ids(QVariantList{1, QStringLiteral("x")}), DbError);
}

TEST_F(ParametersTest, KindsTheLayerCannotSendAreRefused)
{
    const QVariant refused[] = {QVariant::fromValue(QPoint(1, 2)), QVariant(QChar(u'x')),
                                QVariant(QVariantMap{{QStringLiteral("a"), 1}}), QVariant(std::nan("")),
                                QVariant(std::numeric_limits<double>::infinity()),
                                QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
                                QVariant(QVariantList{QByteArray("x")})};
    for (const QVariant& v : refused) {
        try {
            conn->exec(QStringLiteral("SELECT $1::text"), {v});
            ADD_FAILURE() << "sent: " << v.typeName();
        } catch (const DbError& e) {
            EXPECT_THAT(std::string(e.what()), ::testing::HasSubstr("parameter $1")) << v.typeName();
        }
    }
    // Fields refuse them too, before anything is sent.
    Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT id, t, n, f FROM par_t ORDER BY id"));
    q.setUpdateTable(QStringLiteral("par_t"));
    q.open();
    q.edit();
    EXPECT_THROW(q.fieldByName(QStringLiteral("t")).setValue(QStringLiteral("x") + QChar(0)), DbError);
    EXPECT_THROW(q.fieldByName(QStringLiteral("n")).setValue(std::nan("")), DbError);
    EXPECT_THROW(q.fieldByName(QStringLiteral("f")).setValue(std::numeric_limits<double>::infinity()), DbError);
    // A refused value leaves the field as it was; the current row is id 1.
    EXPECT_EQ(q.fieldByName(QStringLiteral("t")).asString(), QStringLiteral("alma"));
    q.cancel();
    // The server's numeric can hold NaN, so the value can also come from that side; reading it as
    // a decimal throws instead of yielding a number.
    conn->exec(QStringLiteral("UPDATE par_t SET n = 'NaN' WHERE id = 3"));
    EXPECT_THROW(conn->exec(QStringLiteral("SELECT n FROM par_t WHERE id = 3")).asDecimal(0, 0), DbError);
}

TEST_F(ParametersTest, NamedParametersLeaveLiteralsDollarQuotesAndCommentsAlone)
{
    // The numbers $2 to $7 and $9 stand only where they must be skipped, which leaves the last $1
    // as the highest real one. Names are numbered from there: Kod and kod fold into one name and
    // get $2, név gets $3.
    const QString sql = QStringLiteral(
        "SELECT ':x $9', \"a:b$2\", x::text, E'\\':y $3', $q$ :z $4 $q$ -- :c $5\n"
        "FROM t /* :z $6 /* nested :w */ $7 */ WHERE a = :Kod AND b = :név OR c = :kod AND d = $1");
    QStringList names;
    int highest = 0;
    const QString out = bindNamedParameters(sql, names, &highest);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("kod"), QStringLiteral("név")}));
    EXPECT_TRUE(out.endsWith(QStringLiteral("WHERE a = $2 AND b = $3 OR c = $2 AND d = $1"))) << out.toStdString();
    EXPECT_TRUE(out.startsWith(sql.left(sql.indexOf(QStringLiteral("WHERE"))))) << out.toStdString();
    // The server agrees: a "$" and a digit inside a literal is no parameter.
    Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT '$1 :p' AS s, $$ $2 $$ AS d, :p::int + 1 AS n -- $3"));
    q.setParam(QStringLiteral("p"), 41);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("s")).asString(), QStringLiteral("$1 :p"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("n")).asInteger(), 42);
    // The flags tell which parameters have a value. $2 has none and becomes NULL, and $3 moves
    // down to $2 so that the numbers stay without a gap; the marks in the string and the comment
    // are left alone.
    EXPECT_EQ(inlineNullParameters("SELECT '$1', $1, $2, $3 -- $2", {true, false, true}),
              QByteArray("SELECT '$1', $1, NULL, $2 -- $2"));
}

TEST_F(ParametersTest, NumbersDoNotFollowTheProcessLocale)
{
    // A null locale only asks for the current one. The answer is copied because a later
    // setlocale() call may overwrite it.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "hu_HU.UTF-8"), nullptr) << "the Hungarian locale is not installed";
    // Without a decimal comma in force, the checks below would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const Result r = conn->exec(QStringLiteral("SELECT 1.5::float8, $1::float8, $2::numeric, $3::numeric, $4::numeric"),
                                {2.25, 0.1, decv("-1234.5678"), 1e20});
    EXPECT_EQ(r.value(0, 0).toDouble(), 1.5);
    EXPECT_EQ(r.value(0, 1).toDouble(), 2.25);
    // The double 0.1 has to arrive as the short decimal, not as the long binary fraction behind
    // it.
    EXPECT_EQ(r.asDecimal(0, 2), dec("0.1"));
    EXPECT_EQ(r.asDecimal(0, 3), dec("-1234.5678"));
    EXPECT_EQ(r.asDecimal(0, 4), dec("100000000000000000000"));
    EXPECT_EQ(platform::Decimal::fromDouble(0.1), dec("0.1"));
    EXPECT_EQ(convertValue(FieldType::Decimal, 2.5, QStringLiteral("x")).value<platform::Decimal>(), dec("2.5"));
    std::setlocale(LC_ALL, old.c_str());
}

TEST_F(ParametersTest, SessionRunsInTheFirmsTimeZone)
{
    EXPECT_EQ(conn->exec(QStringLiteral("SHOW TimeZone")).asString(0, 0), QStringLiteral("Europe/Budapest"));
    auto p = conn->params();
    p.timeZone = QStringLiteral("America/New_York");
    Connection ny(QStringLiteral("NY"), p);
    ny.connect();
    // The cast to timestamp uses the session's zone: 12:00 UTC in July is 08:00 in New York.
    EXPECT_EQ(ny.exec(QStringLiteral("SELECT '2024-07-01 12:00+00'::timestamptz::timestamp")).asDateTime(0, 0).time(),
              QTime(8, 0));
    // A zone with more text behind it, shaped like a further server option, makes connect() throw.
    p.timeZone = QStringLiteral("Europe/Budapest -c work_mem=1GB");
    Connection bad(QStringLiteral("Bad"), p);
    EXPECT_THROW(bad.connect(), DbError);
}

TEST_F(ParametersTest, WallClockTimestampsSurviveTheDaylightSavingGap)
{
    // 02:30 on the last Sunday of March does not exist in Budapest local time.
    const QByteArray oldTz = qgetenv("TZ");
    // In this zone local clocks jump from 02:00 to 03:00 that night, so a conversion through local
    // time would move the value.
    qputenv("TZ", "Europe/Budapest");
    conn->exec(QStringLiteral("UPDATE par_t SET ts = '2024-03-31 02:30' WHERE id = 2"));
    Query q(conn.get());
    q.sql().setText(QStringLiteral("SELECT id, ts FROM par_t WHERE id = 2"));
    q.setUpdateTable(QStringLiteral("par_t"));
    q.open();
    const QDateTime ts = q.fieldByName(QStringLiteral("ts")).asDateTime();
    EXPECT_EQ(ts.date(), QDate(2024, 3, 31));
    EXPECT_EQ(ts.time(), QTime(2, 30));
    EXPECT_EQ(q.fieldByName(QStringLiteral("ts")).asString(), QStringLiteral("2024-03-31 02:30:00"));
    q.edit();
    // One minute on is 02:31, still inside the gap, and it must be stored as such.
    q.fieldByName(QStringLiteral("ts")).setValue(ts.addSecs(60));
    q.post();
    EXPECT_EQ(scalar("SELECT ts::text FROM par_t WHERE id = 2"), "2024-03-31 02:31:00");
    qputenv("TZ", oldTz);
}

} // namespace
