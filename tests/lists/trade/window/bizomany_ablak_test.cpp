// The consignment list window: the consignees picked (twice too) and the
// agent tick their warehouses, the exclusive warehouse is the only one
// ticked at show, and a list without a warehouse asks for one.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "lists/trade/window/bizomanyban_levo_tetelek_lista_form.h"
#include "lists/trade/window/kod_valaszto.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Drives the consignment window through its keys and checks which warehouses end up ticked. SetUp
// seeds two warehouses, each belonging to one partner, and only the first partner has an agent, so
// every choice has a distinct pattern of ticks that jeloltek() reads back. The pickers are
// replaced by stubs in the shared app services before the key that opens them is pressed.
// FormShow() has to come first, and the key tests also show the window and focus the field.
class BizomanyAblakTest : public testsupport::FirmTest {
protected:
    BizomanyAblakTest() : FirmTest("lists_trade_bizomany_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács'), (2, 'Nagy')");
        // Alfa belongs to agent 1 and Béta to none, which leaves agent 2 without partners and
        // therefore without warehouses.
        exec("INSERT INTO partner (kod, nev, uzletkoto_kod) VALUES (100, 'Alfa Kft', 1), (101, 'Béta Bt', 0)");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod) VALUES "
             "(11, 'Alfa bizomány', 3, 1, 100), (12, 'Béta bizomány', 3, 1, 101)");
    }
    // The services outlive the test, and one stub captures a local counter by reference, so the
    // stubs must be removed before another test could call them.
    void TearDown() override
    {
        app::services().partnerPick = {};
        app::services().pickers.erase(pick::UzletkotoPicker::key());
        FirmTest::TearDown();
    }
    // Gives one flag per row in the order of the list: {false, true} means that warehouse 12 alone
    // is ticked.
    static QList<bool> jeloltek(const Tbizomanyban_levo_tetelek_listaForm& f)
    {
        QList<bool> out;
        for (int i = 0; i < f.CheckListBox_raktar_kod->count(); ++i)
            out << (f.CheckListBox_raktar_kod->item(i)->checkState() == Qt::Checked);
        return out;
    }
};

TEST_F(BizomanyAblakTest, ExclusiveWarehouseOnlyTickedAndLocked)
{
    // Written before the window is built, so that the setting is in place when the window reads
    // it. Warehouse 12 is the second row, hence the second tick.
    exec("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 12 WHERE userid = 'teszt'");
    Tbizomanyban_levo_tetelek_listaForm f(dm(), conn());
    f.FormShow();
    EXPECT_EQ(jeloltek(f), (QList<bool>{false, true}));
    EXPECT_FALSE(f.CheckListBox_raktar_kod->isEnabled());
    // The filter carries the warehouse's code, 12, not its row in the list.
    EXPECT_EQ(f.szuro().raktarak, QList<int>{12});
}

TEST_F(BizomanyAblakTest, ConsigneesPickedTwiceTickTheirWarehouses)
{
    int hivas = 0;
    app::services().partnerPick = [&hivas](const pick::PartnerPickRequest& r) {
        ++hivas;
        EXPECT_EQ(r.partnerTipusIndex, 3);
        EXPECT_EQ(r.hasznalatbanIndex, 0);
        pick::PartnerPickResult res;
        res.KivalasztottKod = QStringLiteral("101");
        res.KivalasztottKodok = {QStringLiteral("101")};
        res.KivalasztottNevek = {QStringLiteral("Béta Bt")};
        return res;
    };
    Tbizomanyban_levo_tetelek_listaForm f(dm(), conn());
    f.FormShow();
    f.show();
    f.ListBox_partner_nev->setFocus();
    QTest::keyClick(f.ListBox_partner_nev, Qt::Key_F2);
    // The second pick adds to the first and does not drop the duplicate: the codes become 101, 101
    // with two lines in the box. The warehouse's tick is set, not toggled, so it survives the
    // repeat.
    QTest::keyClick(f.ListBox_partner_nev, Qt::Key_F2);
    EXPECT_EQ(hivas, 2);
    EXPECT_EQ(f.Partnerek.kodok, (QList<int>{101, 101}));
    EXPECT_EQ(f.ListBox_partner_nev->count(), 2);
    EXPECT_EQ(jeloltek(f), (QList<bool>{false, true}));
    // Backspace drops every consignee and unticks.
    QTest::keyClick(f.ListBox_partner_nev, Qt::Key_Backspace);
    EXPECT_TRUE(f.Partnerek.kodok.isEmpty());
    EXPECT_EQ(jeloltek(f), (QList<bool>{false, false}));
}

TEST_F(BizomanyAblakTest, AgentWithoutWarehousesLeavesNoneAndTheListAsks)
{
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("1"));
    Tbizomanyban_levo_tetelek_listaForm f(dm(), conn());
    f.FormShow();
    f.show();
    f.Edit_Uzletkoto_kod->setFocus();
    QTest::keyClick(f.Edit_Uzletkoto_kod, Qt::Key_F2);
    EXPECT_EQ(f.Edit_Uzletkoto_kod->text(), QStringLiteral("Kovács"));
    EXPECT_EQ(jeloltek(f), (QList<bool>{true, false}));
    // The stub is swapped while the window is open. Agent 2 has no warehouse, and picking him also
    // removes the tick left by agent 1, so an agent's ticks replace the earlier ones.
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("2"));
    QTest::keyClick(f.Edit_Uzletkoto_kod, Qt::Key_F2);
    EXPECT_EQ(jeloltek(f), (QList<bool>{false, false}));
    // Expected before the trigger, because the message appears while the action is still running.
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.Nyomtatas->trigger();
    // Delete clears the agent.
    QTest::keyClick(f.Edit_Uzletkoto_kod, Qt::Key_Delete);
    // No agent is held as -1, not 0.
    EXPECT_EQ(f.UzletkotoKod, -1);
    EXPECT_TRUE(f.Edit_Uzletkoto_kod->text().isEmpty());
}

} // namespace
