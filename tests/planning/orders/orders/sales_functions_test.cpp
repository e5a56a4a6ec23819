// The sales the stock-level optimiser reads: total quantity sold, and the
// largest quantity sold on one line at least n times.

#include "data/dm_connection.h"
#include "orders_fixture.h"

namespace orderstest {
namespace {

class SalesFunctionsTest : public OrdersTest {
protected:
    // An issue of the item from warehouse 1 with one line per quantity.
    static int sale(const QStringList& mennyisegek, int napja = 1, const QString& extra = {}, int cel = 0)
    {
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod) "
                                           "VALUES (2, 2, current_date - $1::integer, current_date - $1::integer, 601) RETURNING kod"),
                            {napja})
                            .toInt();
        if (!extra.isEmpty())
            mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = $1").arg(extra), {fej});
        for (const QString& m : mennyisegek)
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                                 "cel_raktar_kod) VALUES ($1::integer, 100, $2::numeric, 1, $3::integer)"),
                                  {fej, m, cel});
        return fej;
    }
    static QString total() { return num(QStringLiteral("_get_osszes_ert_menny(1, 100, current_date - 30, current_date)")); }
    static QString largest(int n)
    {
        return num(QStringLiteral("_get_legnagyobb_ert_menny_min_alkalommal(1, 100, current_date - 30, current_date, %1)").arg(n));
    }
};

TEST_F(SalesFunctionsTest, TotalsAndLargestRepeatedQuantity)
{
    EXPECT_EQ(total(), QString());
    EXPECT_EQ(largest(1), QString());
    stock(100, 100);
    sale({QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("3")});
    sale({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("8")});
    // Not counted: a cancelled sale, one before the period, a transfer.
    sale({QStringLiteral("8")}, 1, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    sale({QStringLiteral("8")}, 60);
    sale({QStringLiteral("4")}, 1, {}, 2);
    EXPECT_EQ(total(), QStringLiteral("27"));
    EXPECT_EQ(largest(1), QStringLiteral("8"));
    EXPECT_EQ(largest(2), QStringLiteral("5"));
    EXPECT_EQ(largest(3), QStringLiteral("3"));
    EXPECT_EQ(largest(4), QString());
}

} // namespace
} // namespace orderstest
