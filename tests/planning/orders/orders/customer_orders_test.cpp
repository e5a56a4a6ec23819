// The three lists of the customer-order table: order lines with their
// filters, the need of items short in stock, the customers with open orders.

#include "data/dm_connection.h"
#include "data/z_query.h"
#include "orders_fixture.h"
#include "planning/orders/foglalasok.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Reads the lists through the same read-only query type, opened by megnyit, and turns rows into
// short texts that the tests compare.
class CustomerOrdersTest : public OrdersTest {
protected:
    // "<column>" of every row, joined by blanks.
    static QString column(const Lekerdezes& l, const char* col)
    {
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        megnyit(q, l, QStringLiteral("teszt.sql"));
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            // A null shows as "-", so it cannot be confused with an empty text.
            const auto& f = q.fieldByName(QString::fromLatin1(col));
            out << (f.isNull() ? QStringLiteral("-") : f.asString());
        }
        return out.join(u' ');
    }
    // Looks through the need list for the item and returns its need as text. "none" means the item
    // is not listed, which differs from being listed with a need of 0.
    static QString needOf(const FoglalasSzuro& sz, int tetel)
    {
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        megnyit(q, szuksegletSql(sz), QStringLiteral("teszt.sql"));
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("tetel_kod")).asInteger() == tetel)
                return q.fieldByName(QStringLiteral("szukseglet")).asDecimal().toString();
        return QStringLiteral("none");
    }
};

// Free stock −5 (stock 3, reserved 8) with goods on order.
struct Szukseglet {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* rendelt;       // open on a supplier order, "" none
    int rendelesNapja;         // the supplier order's age in days
    bool tiltas;               // "Megrendelés alatti tételek tiltása"
    // An open supplier order no older than this many weeks keeps the item off the list.
    int hetek;
    const char* varhato;       // need listed, "none" when not listed
};

// Runs the one test body below for each case, with the helpers of CustomerOrdersTest at hand.
class NeedTest : public CustomerOrdersTest, public ::testing::WithParamInterface<Szukseglet> {};

TEST_P(NeedTest, NeedOfWarehouseOne)
{
    const Szukseglet& c = GetParam();
    stock(100, 3);
    order(12, 601, 1, {{100, "8"}});
    // An empty quantity means that no supplier order is created at all, not one with quantity 0.
    if (*c.rendelt) order(11, 700, 1, {{100, c.rendelt}}, c.rendelesNapja);
    // Both calls come after the orders are in place, so that they take them into account, and
    // before the need is read.
    foglalasRendezes(mainConnectionOf(dm()), 0);
    rendelesRendezes(mainConnectionOf(dm()), 0);
    FoglalasSzuro sz;
    sz.megrendelesAlattiTiltas = c.tiltas;
    sz.hetek = c.hetek;
    EXPECT_EQ(needOf(sz, 100), QString::fromLatin1(c.varhato));
}

// The need is 8 - 3 = 5, less what is on order: 3 on order leaves 2. With 8 on order nothing is
// missing, so the item disappears when the box is ticked and stays with 0, not -3, when it is not.
// An order 10 days old is past one week (7 days) but within two (14) or four (28), and then the
// item is not listed, ticked or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedTest,
    ::testing::Values(Szukseglet{"none_on_order", "", 0, true, 1, "5"},
                      Szukseglet{"three_on_order_ticked", "3", 30, true, 1, "2"},
                      Szukseglet{"three_on_order_unticked", "3", 30, false, 1, "2"},
                      Szukseglet{"eight_on_order_ticked", "8", 30, true, 1, "none"},
                      Szukseglet{"eight_on_order_unticked", "8", 30, false, 1, "0"},
                      Szukseglet{"ten_days_old_one_week", "3", 10, true, 1, "2"},
                      Szukseglet{"ten_days_old_two_weeks", "3", 10, true, 2, "none"},
                      Szukseglet{"ten_days_old_four_weeks", "3", 10, false, 4, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerOrdersTest, NeedListReadsWarehouseOneOnly)
{
    stock(100, 0, 2);
    // Warehouse 2 is short by 4, so the item would be listed if that warehouse counted.
    order(12, 601, 2, {{100, "4"}});
    foglalasRendezes(mainConnectionOf(dm()), 0);
    EXPECT_EQ(needOf(FoglalasSzuro{}, 100), QStringLiteral("none"));
}

TEST_F(CustomerOrdersTest, OrderLinesByFilters)
{
    order(12, 601, 1, {{100, "10", "4"}, {101, "2", "2"}});
    // 75 days is beyond two months but within three, so this order tells the two periods apart.
    order(12, 602, 1, {{100, "3"}}, 75);
    order(12, 602, 1, {{101, "1"}}, 2, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    // A supplier order for the same item, which must not turn up in any of the lists.
    order(11, 700, 1, {{100, "9"}});
    struct Eset {
        const char* name;
        // Changes only the settings the case is about; the rest of the filter keeps its defaults.
        std::function<void(FoglalasSzuro&)> allit;
        const char* varhato; // "customer:item:open"
    };
    // The open part is ordered less fulfilled: 10 - 4 = 6, and 2 - 2 = 0 for the line that counts
    // as fulfilled. Hiding fulfilled and cancelled lines removes 601:101:0 and 602:101:1. The
    // three-month case shows the default order, by item and then by customer.
    const std::vector<Eset> esetek = {
        {"two months", [](FoglalasSzuro&) {}, "601:100:6 601:101:0 602:101:1"},
        {"three months", [](FoglalasSzuro& s) { s.idoszak = FoglalasIdoszak::HaromHonap; },
         "601:100:6 602:100:3 601:101:0 602:101:1"},
        {"hide fulfilled and cancelled", [](FoglalasSzuro& s) { s.teljesultRejt = s.sztornozottRejt = true; }, "601:100:6"},
        {"customer", [](FoglalasSzuro& s) { s.partnerKod = 602; s.idoszak = FoglalasIdoszak::Osszes; },
         "602:100:3 602:101:1"},
        {"item", [](FoglalasSzuro& s) { s.tetelKod = 101; }, "601:101:0 602:101:1"},
        {"other supplier", [](FoglalasSzuro& s) { s.beszallitoKod = 504; }, ""},
        {"by customer name", [](FoglalasSzuro& s) { s.sorrend = FoglalasSorrend::PartnerNeve; },
         "601:100:6 601:101:0 602:101:1"},
    };
    for (const Eset& e : esetek) {
        FoglalasSzuro sz;
        // Each case starts from a new filter, so settings do not carry over.
        e.allit(sz);
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        megnyit(q, foglalasokSql(sz), QStringLiteral("teszt.sql"));
        QStringList sorok;
        for (q.first(); !q.eof(); q.next())
            sorok << QStringLiteral("%1:%2:%3")
                         .arg(q.fieldByName(QStringLiteral("partner_kod")).asInteger())
                         .arg(q.fieldByName(QStringLiteral("tetel_kod")).asInteger())
                         .arg(q.fieldByName(QStringLiteral("fennmaradt")).asDecimal().toString());
        EXPECT_EQ(sorok.join(u' '), QString::fromLatin1(e.varhato)) << e.name;
    }
}

TEST_F(CustomerOrdersTest, CustomersWithOpenOrderValue)
{
    // The fourth value is the price: 6 x 100 + 0 x 50 + 3 x 10 = 630 of open value for customer
    // 601.
    order(12, 601, 1, {{100, "10", "4", "100"}, {101, "2", "2", "50"}, {101, "3", "0", "10"}});
    order(12, 602, 1, {{100, "3", "0", "5"}}, 2, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    // The cancelled order above adds nothing, so customer 602 is left with 1 x 7 = 7. This order
    // is in warehouse 2, so unlike the need list this one is not confined to warehouse 1.
    order(12, 602, 2, {{100, "1", "0", "7"}});
    FoglalasSzuro sz;
    // The customer key is padded with zeros to eight digits.
    EXPECT_EQ(column(vevokSql(sz), "partner_kod_szoveg"), QStringLiteral("00000601 00000602"));
    sz.uzletkotoKod = 1;
    EXPECT_EQ(column(vevokSql(sz), "partner_nev"), QStringLiteral("Alfa"));
    TZReadOnlyQuery q(&mainConnectionOf(dm()));
    // Uses a new filter, because sz is now narrowed by uzletkotoKod and would give one customer
    // only.
    megnyit(q, vevokSql(FoglalasSzuro{}), QStringLiteral("teszt.sql"));
    QStringList ertekek;
    for (q.first(); !q.eof(); q.next()) ertekek << q.fieldByName(QStringLiteral("fennallo_ertek")).asDecimal().toString();
    EXPECT_EQ(ertekek.join(u' '), QStringLiteral("630 7"));
}

TEST_F(CustomerOrdersTest, WeeksCaptions)
{
    // The caption spells the number of weeks as a word, "egy" for 1 and "négy" for 4.
    EXPECT_EQ(hetekFelirat(1), QStringLiteral("Legfeljebb egy hétnél régebbi kimenő rendelése van."));
    EXPECT_EQ(hetekFelirat(4), QStringLiteral("Legfeljebb négy hétnél régebbi kimenő rendelése van."));
}

} // namespace
} // namespace orderstest
