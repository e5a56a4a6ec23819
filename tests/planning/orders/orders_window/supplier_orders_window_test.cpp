// The supplier-order table on screen: title clicks sort each tab on its own,
// the refresh rebuilds the filtered item, the rebuild button leaves the
// lists alone, the order print only on the order-lines tab.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "../orders/orders_fixture.h"
#include "data/dm_connection.h"
#include "data/z_query.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/window/rendelesek_form.h"

namespace orderstest {
namespace {

using planning::orders::TrendelesekForm;

class SupplierOrdersWindow : public OrdersTest {
protected:
    static QString column(QTableView* g, int col)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, col).data().toString();
        return out.join(u' ');
    }
    static QString ordered(TZReadOnlyQuery& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("rendelt")).asDecimal().toString();
        return out.join(u' ');
    }
    static void clickTitle(QTableView* g, int col)
    {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    }
};

TEST_F(SupplierOrdersWindow, TitleClicksRefreshAndRebuild)
{
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET alapertelmezett_tablazatsorrend_tetel_irany = 1 WHERE userid = 'admin'"));
    order(11, 700, 1, {{100, "10"}, {101, "3"}});
    order(11, 700, 2, {{100, "5"}});
    planning::orders::rendelesRendezes(mainConnectionOf(dm()), 0);
    TrendelesekForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Szállítói rendelés tábla kezelése"));
    EXPECT_FALSE(f.tablaRendezes().csokkeno);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
    // "Rendelt" is the fourth column: a click sorts by it ascending, a second descending.
    clickTitle(f.DBGrid1, 3);
    EXPECT_EQ(ordered(f.tabla()), QStringLiteral("3 5 10"));
    clickTitle(f.DBGrid1, 3);
    EXPECT_EQ(ordered(f.tabla()), QStringLiteral("10 5 3"));
    EXPECT_TRUE(f.tablaRendezes().csokkeno);
    // The other tab's order is untouched.
    EXPECT_EQ(f.sorRendezes().kulcs, QStringLiteral("1"));
    EXPECT_FALSE(f.sorRendezes().csokkeno);

    // The rebuild button leaves the lists as they are until a refresh.
    order(11, 700, 1, {{101, "4"}});
    QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(stockField("rendelt", 101), QStringLiteral("7"));
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
    // With an item filter the refresh rebuilds that item first.
    order(11, 700, 2, {{101, "1"}});
    f.TetelKod = 101;
    f.FrissitExecute();
    EXPECT_EQ(stockField("rendelt", 101, 2), QStringLiteral("1"));
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);

    // The order print is offered on the order-lines tab only.
    f.PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(f.FobizonylatMegjelenites->isEnabled());
    f.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(f.FobizonylatMegjelenites->isEnabled());
    f.PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(f.Forgalmi_adatlap->isEnabled());
    f.close();
    // Closing clears the filters for the next opening from the menu.
    EXPECT_EQ(f.TetelKod, 0);
}

} // namespace
} // namespace orderstest

#include "planning/orders/window/fuggo_rendelesek_form.h"

namespace orderstest {
namespace {

TEST_F(SupplierOrdersWindow, PendingOrdersOfAnItemLeaveNoRunBehind)
{
    order(11, 700, 1, {{100, "10", "4"}});
    planning::orders::Ttetel_rendelt_tablaForm f(dm());
    f.TetelKod = 100;
    f.RaktarKod = 1;
    for (int i = 0; i < 2; ++i) {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Függő SZÁLLÍTÓI rendelések"));
        EXPECT_EQ(f.Edit_raktar->text(), QStringLiteral("Központ"));
        ASSERT_EQ(f.sorok().recordCount(), 1);
        EXPECT_EQ(f.sorok().fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString(), QStringLiteral("6"));
        f.close();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _temp_tetel_rendeles")), QStringLiteral("0"));
}

} // namespace
} // namespace orderstest
