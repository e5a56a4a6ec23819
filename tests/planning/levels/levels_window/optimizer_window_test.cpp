// The stock-level optimiser on screen: the user's warehouse taken at show,
// the write started by its button after the question, refused by No, and the
// maximum chosen as the target by its button.

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "../../orders/orders/orders_fixture.h"
#include "data/dm_connection.h"
#include "planning/levels/window/keszlet_optimalizalo_form.h"
#include "platform/db/mem_table.h"

namespace orderstest {
namespace {

using planning::levels::Tminimal_maximum_keszlet_optimalizaloForm;
using platform::ui::DialogButton;

class OptimizerWindow : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
UPDATE _setup SET kizarolagos_raktar_kod = 1, kizarolagos_raktar = 1 WHERE userid = 'admin';
UPDATE tetel SET hasznalatban = 1;
)SQL"));
        stock(100, 40);
        // Sold 4, 4 and 2 from warehouse 1 last week.
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod) "
                                           "VALUES (2, 2, current_date - 7, current_date - 7, 601) RETURNING kod"))
                            .toInt();
        for (const char* q : {"4", "4", "2"})
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                                 "cel_raktar_kod) VALUES ($1::integer, 100, $2::numeric, 1, 0)"),
                                  {fej, QString::fromLatin1(q)});
    }
    void TearDown() override
    {
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET kizarolagos_raktar_kod = 0, kizarolagos_raktar = 0 WHERE userid = 'admin'"));
        OrdersTest::TearDown();
    }
    static QAbstractButton* button(QWidget& f, const char* name)
    {
        return f.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
};

TEST_F(OptimizerWindow, WriteAfterTheQuestion)
{
    Tminimal_maximum_keszlet_optimalizaloForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The user's own warehouse, which the user may not change.
    EXPECT_EQ(f.RaktarKod, 1);
    EXPECT_FALSE(f.SpeedButton_raktar->isEnabled());
    EXPECT_GT(f.CheckListBox_Mozgasnem_kod->count(), 0);
    EXPECT_FALSE(f.Megszakitas->isEnabled());

    // No: nothing is written and the controls come back.
    m_boxes.expect(QStringLiteral("Megkezdődhet a minimum készlet átírási folyamat?"), DialogButton::No);
    QTest::mouseClick(button(f, "Button_Betoltes"), Qt::LeftButton);
    EXPECT_EQ(stockField("minimum_keszlet", 100), QStringLiteral("0"));
    EXPECT_TRUE(f.findChild<QWidget*>(QStringLiteral("RadioGroup_kerek"))->isEnabled());
    ASSERT_EQ(f.tabla().recordCount(), 1);
    EXPECT_EQ(f.tabla().fieldByName(QStringLiteral("uj_minimum_keszlet")).asDecimal().toString(), QStringLiteral("4"));

    // The maximum from the period's total (10) over 3, always rounded up: 4.
    // (the window's size leaves the choices little room: each is clicked as its key would)
    f.CategoryButtons_from->button(2)->click();
    f.CategoryButtons_to->button(1)->click();
    f.SpinEdit_oszto->setValue(3);
    f.RadioGroup_kerek->button(1)->click();
    ASSERT_EQ(f.keres().cel, planning::levels::Cel::Maximum);
    m_boxes.expect(QStringLiteral("Megkezdődhet a maximum készlet átírási folyamat?"), DialogButton::Yes);
    m_boxes.expect(QStringLiteral("Módosított tételek száma: 1"), DialogButton::Ok);
    QTest::mouseClick(button(f, "Button_Betoltes"), Qt::LeftButton);
    EXPECT_EQ(stockField("maximum_keszlet", 100), QStringLiteral("4"));
    EXPECT_EQ(stockField("minimum_keszlet", 100), QStringLiteral("0"));
    EXPECT_EQ(f.utolsoIrtSzam(), 1);
    EXPECT_FALSE(f.Megszakitas->isEnabled());
    f.close();
}

} // namespace
} // namespace orderstest
