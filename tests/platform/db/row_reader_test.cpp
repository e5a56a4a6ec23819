// Reading rows into structs by a table of columns: every kind of member from
// its column, nulls as the empty value, the rows' own step after the table,
// and a column the statement lacks refused before any row.

#include "db_fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

using namespace platform::db;
using dbtest::dec;

namespace {

struct Sor {
    int kod = -1;
    QString nev = QStringLiteral("?");
    platform::Decimal menny = dec("9");
    QDate nap = QDate(2000, 1, 1);
    QDateTime ido = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    QString ket; // filled by the rows' step
};

class RowReaderTest : public dbtest::DbTest {};

TEST_F(RowReaderTest, EveryMemberFromItsColumnAndNullsEmpty)
{
    const Result r = conn->exec(QStringLiteral(
        "SELECT * FROM (VALUES (1, 'alma', 1.5::numeric, date '2024-01-31', timestamp '2024-01-31 10:00'), "
        "(NULL::int, NULL::text, NULL::numeric, NULL::date, NULL::timestamp)) AS v(kod, nev, menny, nap, ido)"));
    const QList<Sor> s = readRows<Sor>(
        r, {{"kod", &Sor::kod}, {"nev", &Sor::nev}, {"menny", &Sor::menny}, {"nap", &Sor::nap}, {"ido", &Sor::ido}},
        [](Sor& sor, int i) { sor.ket = sor.nev + QString::number(i); });
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].kod, 1);
    EXPECT_EQ(s[0].nev, QStringLiteral("alma"));
    EXPECT_EQ(s[0].menny, dec("1.5"));
    EXPECT_EQ(s[0].nap, QDate(2024, 1, 31));
    EXPECT_EQ(s[0].ido, QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    EXPECT_EQ(s[0].ket, QStringLiteral("alma0"));
    EXPECT_EQ(s[1].kod, 0);
    EXPECT_TRUE(s[1].nev.isEmpty());
    EXPECT_EQ(s[1].menny, platform::Decimal());
    EXPECT_TRUE(s[1].nap.isNull());
    EXPECT_TRUE(s[1].ido.isNull());
    EXPECT_EQ(s[1].ket, QStringLiteral("1"));
}

TEST_F(RowReaderTest, AMissingColumnIsRefusedEvenWithoutRows)
{
    const Result r = conn->exec(QStringLiteral("SELECT 1 AS kod WHERE false"));
    EXPECT_THROW(readRows<Sor>(r, {{"kod", &Sor::kod}, {"nev", &Sor::nev}}), DbError);
    EXPECT_TRUE(readRows<Sor>(r, {{"kod", &Sor::kod}}).isEmpty());
}

} // namespace
