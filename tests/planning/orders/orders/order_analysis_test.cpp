// The customer-order analysis: which open lines the warehouse's stock can
// serve, the item's total open quantity over the listed orders, the row
// colour, the sort keys of the titles and the item's stock beside the list.

#include "data/dm_connection.h"
#include "orders_fixture.h"
#include "planning/orders/foglalasok_mini.h"
#include "platform/db/query.h"

namespace orderstest {
namespace {

using namespace planning::orders;

class OrderAnalysisTest : public OrdersTest {
protected:
    // The rows of the statement, each its fields joined by ':'.
    static QStringList rows(const Lekerdezes& l, const QStringList& mezok)
    {
        platform::db::Query q(&mainConnectionOf(dm()));
        megnyit(q, l, QStringLiteral("teszt_mini.sql"));
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList r;
            for (const QString& m : mezok) {
                const QVariant v = q.fieldByName(m).value();
                r << (v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString() : v.toString());
            }
            out << r.join(u':');
        }
        return out;
    }
    static MiniSzuro szuro(Lefedettseg l)
    {
        MiniSzuro sz;
        sz.lefedettseg = l;
        return sz;
    }
};

TEST_F(OrderAnalysisTest, StockCoverageOfTheOpenPart)
{
    stock(100, 6);
    stock(101, 6);
    order(12, 601, 1, {{100, "10"}});      // 10 against 6: short
    order(12, 602, 1, {{101, "10", "4"}}); // 4 delivered, 6 open: servable
    order(12, 602, 1, {{101, "3", "3"}});  // fulfilled: not open
    const QStringList mezok{QStringLiteral("tetel_kod"), QStringLiteral("fennmaradt")};
    EXPECT_EQ(rows(foglalasokMiniSql(szuro(Lefedettseg::Kiszolgalhato)), mezok), QStringList{QStringLiteral("101:6")});
    EXPECT_EQ(rows(foglalasokMiniSql(szuro(Lefedettseg::Keszlethianyos)), mezok), QStringList{QStringLiteral("100:10")});
    EXPECT_EQ(rows(foglalasokMiniSql(szuro(Lefedettseg::Mind)), mezok).size(), 2);
    // A line whose item has no stock row in the order's warehouse is not listed.
    order(12, 601, 2, {{100, "1"}});
    EXPECT_EQ(rows(foglalasokMiniSql(szuro(Lefedettseg::Mind)), mezok).size(), 2);
}

TEST_F(OrderAnalysisTest, TotalOpenQuantityOverTheListedOrders)
{
    stock(100, 8);
    order(12, 601, 1, {{100, "6"}});
    order(12, 602, 1, {{100, "5"}});
    // A cancelled order, and one from a warehouse without the item's stock row.
    order(12, 602, 1, {{100, "3"}}, 1, QStringLiteral("sztornozo_bizonylat_kod = 99999"));
    order(12, 601, 2, {{100, "1"}});
    const QStringList mezok{QStringLiteral("partner_kod"), QStringLiteral("fennmaradt"), QStringLiteral("fennmaradt_osszesen"),
                            QStringLiteral("keszlet")};
    MiniSzuro sz = szuro(Lefedettseg::Kiszolgalhato);
    sz.rendezes = QStringLiteral("fennmaradt");
    const QStringList elo = rows(foglalasokMiniSql(sz), mezok);
    // Both servable alone; together (with the other warehouse's line) 12 exceed the 8 in stock.
    EXPECT_EQ(elo, (QStringList{QStringLiteral("601:6:12:8"), QStringLiteral("602:5:12:8")}));
    EXPECT_EQ(miniSorSzin(Decimal(6), Decimal(0), Decimal(12), Decimal(8)), MiniSzin::Bordo);
    EXPECT_EQ(miniSorSzin(Decimal(6), Decimal(0), Decimal(8), Decimal(8)), MiniSzin::Fekete);
    EXPECT_EQ(miniSorSzin(Decimal(6), Decimal(6), Decimal(12), Decimal(8)), MiniSzin::Szurke);
    // With the cancelled orders shown, it is listed and counted too.
    sz.sztornozottRejt = false;
    EXPECT_EQ(rows(foglalasokMiniSql(sz), mezok),
              (QStringList{QStringLiteral("601:6:15:8"), QStringLiteral("602:5:15:8"), QStringLiteral("602:3:15:8")}));
    // The customer filter narrows the total as well.
    sz.partnerKod = 602;
    EXPECT_EQ(rows(foglalasokMiniSql(sz), mezok), (QStringList{QStringLiteral("602:5:8:8"), QStringLiteral("602:3:8:8")}));
}

TEST_F(OrderAnalysisTest, TitlesSortByTheirExpressions)
{
    stock(100, 20);
    order(12, 601, 1, {{100, "2"}}, 1, QStringLiteral("telj_datum = current_date + 3"));
    order(12, 602, 1, {{100, "9"}}, 1, QStringLiteral("telj_datum = current_date + 1"));
    order(12, 601, 1, {{100, "5"}}, 1, QStringLiteral("telj_datum = current_date + 2"));
    const QStringList mezok{QStringLiteral("foglalt")};
    MiniSzuro sz = szuro(Lefedettseg::Mind);
    // Shown by the latest delivery first.
    EXPECT_EQ(rows(foglalasokMiniSql(sz), mezok), (QStringList{QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9")}));
    // "Foglalt" stands on the delivery date: a new column keeps the direction, the same one reverses it.
    EXPECT_EQ(miniRendezesKifejezes(QStringLiteral("foglalt")), QStringLiteral("4"));
    ASSERT_TRUE(miniKattintas(sz, QStringLiteral("foglalt")));
    EXPECT_EQ(rows(foglalasokMiniSql(sz), mezok), (QStringList{QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("9")}));
    ASSERT_TRUE(miniKattintas(sz, QStringLiteral("foglalt")));
    EXPECT_FALSE(sz.csokkeno);
    EXPECT_EQ(rows(foglalasokMiniSql(sz), mezok), (QStringList{QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("2")}));
    // Looked-up names sort by their text; keys do not sort.
    EXPECT_EQ(miniRendezesKifejezes(QStringLiteral("partner_txt")), QStringLiteral("p2.nev"));
    EXPECT_FALSE(miniKattintas(sz, QStringLiteral("raktar_kod")));
    EXPECT_EQ(sz.rendezes, QStringLiteral("foglalt"));
    ASSERT_TRUE(miniKattintas(sz, QStringLiteral("partner_txt")));
    EXPECT_EQ(rows(foglalasokMiniSql(sz), {QStringLiteral("partner_txt")}).first(), QStringLiteral("Alfa"));
}

TEST_F(OrderAnalysisTest, UserFilterIsAValue)
{
    stock(100, 20);
    order(12, 601, 1, {{100, "2"}});
    MiniSzuro sz = szuro(Lefedettseg::Mind);
    sz.felhasznalo = QStringLiteral("admin");
    EXPECT_EQ(rows(foglalasokMiniSql(sz), {QStringLiteral("foglalt")}).size(), 1);
    sz.felhasznalo = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(rows(foglalasokMiniSql(sz), {QStringLiteral("foglalt")}).isEmpty());
}

TEST_F(OrderAnalysisTest, StockOfTheItemInEveryWarehouse)
{
    stock(100, 6, 1);
    stock(100, 0, 2);
    stock(101, 3, 2);
    EXPECT_EQ(rows(miniRaktarakSql(100), {QStringLiteral("raktar"), QStringLiteral("szabad")}),
              QStringList{QStringLiteral("Központ:6")});
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET keszlet = 4, foglalt = 5, szabad = -1 WHERE tetel_kod = 100 AND raktar_kod = 2"));
    EXPECT_EQ(rows(miniRaktarakSql(100), {QStringLiteral("raktar")}).size(), 2);
    EXPECT_EQ(rows(miniOsszesenSql(100), {QStringLiteral("keszlet"), QStringLiteral("foglalt"), QStringLiteral("szabad")}),
              QStringList{QStringLiteral("10:5:5")});
    EXPECT_EQ(rows(miniOsszesenSql(0), {QStringLiteral("keszlet")}), QStringList{QStringLiteral("0")});
}

} // namespace
} // namespace orderstest
