/*
 * Checks the text export of datasets against a real PostgreSQL database. Each test opens a query
 * and builds the export twice, once through DatasetExportRows directly and once through ValueRows,
 * which hides all but the basic row interface; both texts must be equal. Chosen lines are then
 * compared with literal text, so that an error shared by both ways would still show. The database
 * is created once for the suite, while each test gets its own connection.
 */
#include "data/windows/ini_funct_widgets.h"

#include <gtest/gtest.h>

#include "platform/db/db_fixture.h"
#include "platform/db/query.h"

namespace export_db {

QString T8(const char* s) { return QString::fromUtf8(s); }

// The rows of a dataset read value by value, as the export wrote every cell
// before it learned to write the server's text on.
class ValueRows : public IniFunct::ExportRows {
public:
    explicit ValueRows(platform::db::Dataset& ds) : m_rows(ds) {}
    // Only these five calls are forwarded; any other virtual function of ExportRows keeps its base
    // class behaviour here. Forwarding more of them would bring both sides of the comparison
    // closer to the same path and weaken the tests.
    int columnCount() const override { return m_rows.columnCount(); }
    QString columnLabel(int c) const override { return m_rows.columnLabel(c); }
    bool isTextColumn(int c) const override { return m_rows.isTextColumn(c); }
    int rowCount() const override { return m_rows.rowCount(); }
    QString text(int r, int c) const override { return m_rows.text(r, c); }

private:
    IniFunct::DatasetExportRows m_rows;
};

class ExportDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDatabase>("ini_funct_export"); }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        // The connection belongs to the fixture object, so it is gone after each test, before
        // TearDownTestSuite drops the database. A query declared in a test body is destroyed
        // earlier still.
        conn = std::make_unique<platform::db::Connection>(QStringLiteral("ZConnection"), dbtest::paramsFor(*s_db));
        conn->connect();
    }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    std::unique_ptr<platform::db::Connection> conn;
};

// A list read from the server is written from the server's text: the same
// text, cell for cell, as its values give.
TEST_F(ExportDb, ServerRowsWriteTheSameTextAsTheirValues)
{
    platform::db::Query q(conn.get());
    // The values are picked for their text form: trailing zeros, a negative zero, and
    // 9007199254740993, which is 2^53 + 1 and would lose its last digit in a double. The casts in
    // the first row fix the column types for the rows below it.
    q.sql().add(QStringLiteral(
        "SELECT n, i, b, t, d, ts, f, l FROM (VALUES "
        "(12.5000::numeric, 1::int4, 9007199254740993::int8, 'Csavar 6\" hosszú'::text, date '2024-03-05', "
        "  timestamp '2024-03-05 10:11:12', 1.5::float8, true),"
        "(-0.00::numeric, -7, -1, 'plain', date '0099-12-31', NULL, NULL, false),"
        "(0.000500::numeric, 0, 0, '', NULL, NULL, NULL, NULL),"
        "(-1234567.891000::numeric, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        "(123456789012345678901234.5::numeric, NULL, NULL, 'ő\"ű\"', NULL, NULL, NULL, NULL),"
        "(0.1234567890123456789::numeric, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        "(100::numeric, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"
        ") v(n, i, b, t, d, ts, f, l)"));
    q.open();
    const QString text = IniFunct::BuildExportText(IniFunct::DatasetExportRows(q), true);
    EXPECT_EQ(text, IniFunct::BuildExportText(ValueRows(q), true));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // One header line, eight rows, and the empty piece that split leaves after the final line
    // break.
    ASSERT_EQ(lines.size(), 10);
    // Trailing zeros are gone, the decimal sign is a comma, and a quote inside a text becomes ˝ so
    // that it cannot end the quoted cell.
    EXPECT_EQ(lines[1], T8("12,5\t1\t9007199254740993\t\"Csavar 6˝ hosszú\"\t2024.03.05.\t2024.03.05. 10:11:12\t1,5\tTrue"));
    EXPECT_EQ(lines[2], T8("0\t-7\t-1\t\"plain\"\t0099.12.31.\t\t\tFalse"));
    EXPECT_EQ(lines[3], T8("0,0005\t0\t0\t\"\"\t\t\t\t"));
    // NULL leaves a number, date or flag cell empty, but a text cell still gets its pair of
    // quotes, just as the empty string does.
    EXPECT_EQ(lines[4], T8("-1234567,891\t\t\t\"\"\t\t\t\t"));
    EXPECT_EQ(lines[5], T8("123456789012345678901234,5\t\t\t\"ő˝ű˝\"\t\t\t\t"));
    EXPECT_EQ(lines[7], T8("100\t\t\t\"\"\t\t\t\t"));

    // The record being edited shows its edit buffer.
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("t")).setAsString(QStringLiteral("más"));
    EXPECT_TRUE(IniFunct::BuildExportText(IniFunct::DatasetExportRows(q), false).startsWith(T8("12,5\t1\t9007199254740993\t\"más\"")));
    q.cancel();
}

// Calculated numbers write the text of their values whether or not they
// were made before the export, zeros (of either sign) included; a number the
// handler leaves unset writes nothing.
TEST_F(ExportDb, CalculatedNumbersWriteTheSameTextAsTheirValues)
{
    using platform::Decimal;
    using platform::db::FieldType;
    platform::db::Query q(conn.get());
    q.sql().add(QStringLiteral("SELECT a, b FROM (VALUES (2.50::numeric, 2::numeric), (0, 3), (-1.5, 0), (NULL, NULL), "
                               "(0.000, -4)) v(a, b)"));
    q.addCalculatedField(QStringLiteral("szorzat"), FieldType::Decimal);
    q.addCalculatedField(QStringLiteral("nulla"), FieldType::Decimal);
    q.addCalculatedField(QStringLiteral("ures"), FieldType::Decimal);
    q.addCalculatedField(QStringLiteral("nev"), FieldType::String);
    q.events().onCalcFields = [](platform::db::Dataset& d) {
        const Decimal a = d.fieldByName(QStringLiteral("a")).asDecimal();
        const Decimal b = d.fieldByName(QStringLiteral("b")).asDecimal();
        d.fieldByName(QStringLiteral("szorzat")).setAsDecimal(a * b);
        d.fieldByName(QStringLiteral("nulla")).setAsDecimal(-(a - a)); // a zero of negative sign
        // Left unset where b is zero or NULL, so the column holds both a written zero and no value
        // at all.
        if (!b.isZero()) d.fieldByName(QStringLiteral("ures")).setAsDecimal(Decimal(0));
        d.fieldByName(QStringLiteral("nev")).setAsString(a.isZero() ? QStringLiteral("0") : QStringLiteral("\"x\""));
    };
    q.open();
    // This export has to come before the loop below, which reads each field once; the second
    // export then runs with the calculated values already made.
    const QString unread = IniFunct::BuildExportText(IniFunct::DatasetExportRows(q), true);
    for (q.first(); !q.eof(); q.next())
        for (int f = 0; f < q.fieldCount(); ++f) q.field(f).value();
    const QString read = IniFunct::BuildExportText(IniFunct::DatasetExportRows(q), true);
    EXPECT_EQ(read, unread);
    EXPECT_EQ(read, IniFunct::BuildExportText(ValueRows(q), true));
    const QStringList lines = read.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], T8("2,5\t2\t5\t0\t0\t\"˝x˝\""));
    EXPECT_EQ(lines[2], T8("0\t3\t0\t0\t0\t\"0\""));
    EXPECT_EQ(lines[3], T8("-1,5\t0\t0\t0\t\t\"˝x˝\""));
    // In the row of NULLs asDecimal gives 0, so the product and nulla are written as 0 while a and
    // b stay empty.
    EXPECT_EQ(lines[4], T8("\t\t0\t0\t\t\"0\""));
}

// A long list (its text reserved once, many megabytes) writes every row as
// its values give it.
TEST_F(ExportDb, LongListTheSameAsItsValues)
{
    platform::db::Query q(conn.get());
    q.sql().add(QStringLiteral("SELECT g AS kod, 'Árvíztűrő tükörfúrógép ' || g AS nev, (g / 8.0)::numeric(14,4) AS ar, "
                               "date '2024-01-01' + g % 400 AS datum FROM generate_series(1, 160000) g"));
    q.open();
    const QString text = IniFunct::BuildExportText(IniFunct::DatasetExportRows(q), true);
    // For 160000 rows this asks for a little over 52 characters a row on average.
    EXPECT_GT(text.size(), 8 * 1024 * 1024);
    EXPECT_EQ(text, IniFunct::BuildExportText(ValueRows(q), true));
    // 160000 is a multiple of 400, so the last row carries the starting date again, and 160000 / 8
    // gives 20000.
    EXPECT_TRUE(text.endsWith(T8("160000\t\"Árvíztűrő tükörfúrógép 160000\"\t20000\t2024.01.01.\r\n")));
}

} // namespace export_db
