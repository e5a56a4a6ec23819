// An item's pending orders: the supplier orders through a listing run that
// leaves no rows behind, the customer orders read directly.

#include "data/dm_connection.h"
#include "orders_fixture.h"
#include "planning/orders/fuggo_rendelesek.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Writes orders through the fixture, asks for the open orders of item 100 in one warehouse and
// flattens the rows into a single "partner:quantity" string. One comparison thus covers the
// partner, the open quantity and the order of the rows.
class PendingOrdersTest : public OrdersTest {
protected:
    static QString text(const QList<FuggoSor>& sorok)
    {
        QStringList out;
        for (const FuggoSor& s : sorok) out << s.partner + u':' + s.mennyiseg.toString();
        return out.join(u' ');
    }
};

TEST_F(PendingOrdersTest, SupplierOrdersTwoRunsNoneLeft)
{
    EXPECT_TRUE(fuggoSzallitoiRendelesek(mainConnectionOf(dm()), 100, 1).isEmpty());
    order(11, 700, 1, {{100, "10", "4"}, {101, "3"}});
    order(11, 504, 1, {{100, "2"}});
    order(11, 700, 2, {{100, "9"}});
    order(11, 700, 1, {{100, "7"}}, 1, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    // Supplier 504 has 2 open and supplier 700 has 10 - 4 = 6; the 9 for warehouse 2 and the
    // cancelled 7 stay out.
    const QString elso = text(fuggoSzallitoiRendelesek(mainConnectionOf(dm()), 100, 1));
    EXPECT_EQ(elso, QStringLiteral("Saját Kft:2 Szállító:6"));
    EXPECT_EQ(text(fuggoSzallitoiRendelesek(mainConnectionOf(dm()), 100, 1)), elso);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _temp_tetel_rendeles")), QStringLiteral("0"));
}

TEST_F(PendingOrdersTest, CustomerOrdersOpenLinesOfLiveOrders)
{
    order(12, 601, 1, {{100, "10", "4"}});
    order(12, 602, 1, {{100, "3", "3"}});
    order(12, 602, 1, {{100, "5"}}, 1, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_kod = 1"));
    // Only 10 - 4 = 6 is left: the line of 3 is fully delivered and the line of 5 belongs to a
    // cancelled order.
    EXPECT_EQ(text(fuggoVevoiRendelesek(mainConnectionOf(dm()), 100, 1)), QStringLiteral("Alfa:6"));
    EXPECT_TRUE(fuggoVevoiRendelesek(mainConnectionOf(dm()), 100, 2).isEmpty());
}

} // namespace
} // namespace orderstest
