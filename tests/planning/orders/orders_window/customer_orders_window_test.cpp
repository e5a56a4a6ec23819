// The customer-order table on screen: the three lists, the filters by key,
// the stale refresh, the reservation rebuild and the confirmation print.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "../orders/orders_fixture.h"
#include "data/dm_connection.h"
#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/z_query.h"
#include "planning/orders/window/foglalasok_form.h"

namespace orderstest {
namespace {

using planning::orders::TFoglalasokForm;

class ScriptedItemPicker : public pick::Picker {
public:
    QStringList answers;
    pick::PickResult pick(const pick::PickRequest&) override
    {
        return {answers.isEmpty() ? QString() : answers.takeFirst(), {}};
    }
};

class RecordingPrinter : public IniFunct::DocumentPrinter {
public:
    QList<IniFunct::PrintRequest> requests;
    void print(const IniFunct::PrintRequest& r) override { requests << r; }
};

class CustomerOrdersWindow : public OrdersTest {
protected:
    static int rows(QTableView* g) { return g->model()->rowCount(); }
    static QString cell(QTableView* g, int row, int col) { return g->model()->index(row, col).data().toString(); }
    void open(TFoglalasokForm& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

TEST_F(CustomerOrdersWindow, ListsFiltersAndRebuild)
{
    stock(100, 3);
    order(12, 601, 1, {{100, "8", "0"}, {101, "2", "2"}});
    order(12, 602, 1, {{101, "1"}}, 80);
    TFoglalasokForm f(dm(), mainConnectionOf(dm()));
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vevői rendelés tábla (visszaigazolásokból)"));
    EXPECT_EQ(rows(f.DBGrid1), 2); // the two-month period
    EXPECT_EQ(rows(f.DBGrid2), 0); // reservations not yet rebuilt
    EXPECT_EQ(rows(f.DBGrid3), 1);
    // Fulfilled lines grey, untouched ones red.
    const QColor c0 = f.DBGrid1->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>();
    const QColor c1 = f.DBGrid1->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(c0, QColor(Qt::red));
    EXPECT_EQ(c1, QColor(Qt::gray));

    // The reservation button rebuilds every item and refreshes.
    QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(stockField("szabad", 100), QStringLiteral("-5"));
    // The goods item short by 5, and the leather item reserved 1 with no stock.
    ASSERT_EQ(rows(f.DBGrid2), 2);

    // A period button refreshes at once.
    QTest::mouseClick(f.Idoszak->button(1), Qt::LeftButton);
    EXPECT_EQ(rows(f.DBGrid1), 3);

    // A tick box only marks the refresh stale; Enter in a filter edit refreshes.
    f.CheckBox_teljesult->setChecked(true);
    EXPECT_TRUE(f.frissitendo());
    EXPECT_EQ(rows(f.DBGrid1), 3);
    f.Edit_tetel->setFocus();
    QTest::keyClick(f.Edit_tetel, Qt::Key_Return);
    EXPECT_FALSE(f.frissitendo());
    EXPECT_EQ(rows(f.DBGrid1), 2);

    // F2 on the item: a service item is refused and the filter stays; a goods item is taken.
    auto picker = std::make_shared<ScriptedItemPicker>();
    picker->answers = {QStringLiteral("102"), QStringLiteral("101")};
    app::services().picker<pick::TetelPicker>() = picker;
    m_boxes.expect(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."));
    QTest::keyClick(f.Edit_tetel, Qt::Key_F2);
    EXPECT_EQ(f.TetelKod, 0);
    QTest::keyClick(f.Edit_tetel, Qt::Key_F2);
    EXPECT_EQ(f.TetelKod, 101);
    EXPECT_EQ(f.Edit_tetel->text(), QStringLiteral("Bőr"));
    EXPECT_TRUE(f.frissitendo());
    f.Frissit->trigger();
    EXPECT_EQ(rows(f.DBGrid1), 1);
    // Delete clears it.
    QTest::keyClick(f.Edit_tetel, Qt::Key_Delete);
    EXPECT_EQ(f.TetelKod, 0);
    EXPECT_TRUE(f.Edit_tetel->text().isEmpty());
    app::services().picker<pick::TetelPicker>() = nullptr;
    f.close();
}

TEST_F(CustomerOrdersWindow, ConfirmationPrintsTheSavedOrderOnTheOrderTabOnly)
{
    const int sor = order(12, 601, 1, {{100, "8"}}).first();
    auto printer = std::make_shared<RecordingPrinter>();
    auto& slot = app::services().printer;
    const auto elozo = slot;
    slot = printer;
    TFoglalasokForm f(dm(), mainConnectionOf(dm()));
    open(f);
    ASSERT_EQ(rows(f.DBGrid1), 1);
    const QPoint p = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1)).center();
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(printer->requests.size(), 1);
    EXPECT_EQ(printer->requests.first().kod, headerOf(sor));
    EXPECT_EQ(printer->requests.first().kind, IniFunct::PrintKind::Preview);
    EXPECT_EQ(printer->requests.first().role, IniFunct::PrintRole::Document);
    EXPECT_FALSE(printer->requests.first().draft);
    f.PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(f.Visszaigazolas->isEnabled());
    EXPECT_TRUE(f.Edit_partner->isEnabled());
    f.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(f.Edit_partner->isEnabled());
    f.close();
    slot = elozo;
}

} // namespace
} // namespace orderstest
