// Purchase planning on screen: the list of the user's warehouse, an edited
// need and price reaching the order, the supplier taken from a row.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableView>

#include "../orders/orders_fixture.h"
#include "platform/db/mem_table.h"
#include "planning/orders/window/beszerzes_tervezes_form.h"
#include "data/dm_connection.h"

namespace orderstest {
namespace {

using planning::orders::TBeszerzesTervezesForm;
using platform::ui::DialogButton;

class PlanningWindow : public OrdersTest {};

// Follows a need from the planning table to stored order lines: the edits go into the dataset,
// tablaSorok collects them, rendelesKitolt fills a document builder, and Rogzites saves it.
TEST_F(PlanningWindow, EditedNeedReachesTheOrder)
{
    // Ties the user to warehouse 1 and sets the item sort to ascending. The direction matters
    // because the rows are edited by position below: item 100 has to come first and item 101
    // second.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET kizarolagos_raktar_kod = 1, kizarolagos_raktar = 0, alapertelmezett_tablazatsorrend_tetel_irany = 1 WHERE userid = 'admin'"));
    stock(100, 0);
    stock(101, 0);
    // With no stock and 3 reserved, each item needs 3. The update has no WHERE, so it reaches
    // every item and warehouse row.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET foglalt = 3"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE partner SET jellemzo_deviza_nev = 'HUF' WHERE kod = 700"));
    TBeszerzesTervezesForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.raktarak(), QList<int>{1});
    ASSERT_EQ(f.tabla().recordCount(), 2); // confirmations only: 3 reserved each
    EXPECT_FALSE(f.RendelesElokeszites->isEnabled());

    // The supplier from a row's double click, after the question.
    m_boxes.expect(QStringLiteral("A kijelölt beszállítóra beállítja a szűrést?"), DialogButton::Yes);
    // Called directly instead of through a mouse event; it takes the supplier of the table's
    // current row, here partner 700.
    f.SorBeszallito();
    EXPECT_EQ(f.BeszallitoKod, 700);
    EXPECT_TRUE(f.RendelesElokeszites->isEnabled());

    // The buyer sets the first row's need to 0 and the second's price.
    auto& t = f.tabla();
    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("szukseges")).setValue(QVariant::fromValue(Decimal(0)));
    // Each row is posted before the cursor moves on, and posting the price is followed by a
    // recalculated value: 3 pieces at 9 give 27.
    t.post();
    t.next();
    t.edit();
    t.fieldByName(QStringLiteral("egysegar")).setValue(QVariant::fromValue(Decimal(9)));
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("szukseges_ertek")).asDecimal().toString(), QStringLiteral("27"));
    // Both rows are handed over, including the one with a need of 0. rendelesKitolt leaves that
    // one out, so it returns 1 line for 2 rows.
    const QList<planning::orders::TervSor> sorok = f.tablaSorok();
    ASSERT_EQ(sorok.size(), 2);
    auto b = docbuild::create();
    planning::orders::RendelesKeszites r;
    r.partnerKod = f.BeszallitoKod;
    r.raktarKod = 1;
    r.interaktiv = false;
    EXPECT_EQ(planning::orders::rendelesKitolt(dm(), *b, r, sorok), 1);
    const TBizonylat saved = b->Rogzites();
    ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
    // Joins the stored lines as item:quantity:price. trim_scale drops trailing zeros, so the text
    // does not depend on the scale of the columns, and an extra line for item 100 would make the
    // comparison fail.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(tetel_kod || ':' || trim_scale(mennyiseg) || ':' || trim_scale(netto_egysegar), ' ') "
                                 "FROM raktar_mozgas WHERE fej_kod = $1"),
                  {saved.kod}),
              QStringLiteral("101:3:9"));
    f.close();
}

// Here the owner's tax number and the user's own warehouse together put the window in branch mode,
// so both are set before it is created.
TEST_F(PlanningWindow, OwnersBranchUserPlansForTheBranch)
{
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod) VALUES (8, 'Fiók', 1, 1, 0)
  ON CONFLICT DO NOTHING;
UPDATE tulajdonos SET adoszam = '90417326-2-13';
UPDATE _setup SET kizarolagos_raktar_kod = 8, kizarolagos_raktar = 0 WHERE userid = 'admin';
)SQL"));
    TBeszerzesTervezesForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The branch's warehouse only, no supplier picker, the order ready without a supplier.
    EXPECT_EQ(f.raktarak(), QList<int>{8});
    // The warehouse list is locked, so the user cannot plan for any warehouse but the branch's
    // own.
    EXPECT_FALSE(f.CheckListBox_raktar->isEnabled());
    EXPECT_FALSE(f.Edit_beszallito->isEnabled());
    EXPECT_TRUE(f.RendelesElokeszites->isEnabled());
    f.close();
    // Puts back the owner's tax number, which other tests compare literally, and removes the
    // user's tie to warehouse 8.
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
UPDATE tulajdonos SET adoszam = '12345676-2-13';
UPDATE _setup SET kizarolagos_raktar_kod = 0 WHERE userid = 'admin';
)SQL"));
}

} // namespace
} // namespace orderstest
