// Who sees which menu item, and the one dispatcher that every road into a
// window goes through.
#include <algorithm>
#include <thread>

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include "data/user_layouts.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_rights.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"

using platform::ui::DialogButton;

namespace {

class Rights : public ShellTest {
protected:
    Rights() : ShellTest("shell_rights") {}
};

QStringList visibleItems(TMenuForm& menu)
{
    QStringList out;
    for (const auto& d : shell::MenuTable())
        if (menu.MenuAction(d.Name())->isVisible()) out << d.Name();
    return out;
}

} // namespace

TEST_F(Rights, ASuperusersFirstLoginStoresEveryItemOnceAndSeesAll)
{
    setAdminPassword("titok");
    ASSERT_TRUE(logIn("admin", "titok"));
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'admin'"), std::to_string(shell::MenuTable().size()));
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'admin' and menuitemvisible <> 0"), "0");
    // separators and submenu headers too
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'admin' and menuitem in ('N1', 'Fjl1', 'Tzs1')"), "3");
    // Every item but the help pages, which need the maker's help address
    // this workstation's settings do not hold.
    const auto helpPages = std::count_if(shell::MenuTable().begin(), shell::MenuTable().end(),
                                         [](const shell::MenuItemDef& d) { return d.open == shell::MenuOpen::HelpPage; });
    ASSERT_GT(helpPages, 0);
    EXPECT_EQ(visibleItems(*menu).size(), qsizetype(shell::MenuTable().size()) - qsizetype(helpPages));
    EXPECT_FALSE(menu->MenuAction("Segtsgaprogramhasznlathoz1")->isVisible());
}

TEST_F(Rights, TwoWorkstationsLoggingTheSameAdministratorInAtOnceStoreNoDuplicate)
{
    // Two sessions of their own run the insert at the same moment.
    const std::string stmt =
        "insert into _menus (userid, menuitem, menuitemvisible) select 'admin', m, 0 from "
        "unnest(array(select 'x_' || g from generate_series(1, 300) g)) m on conflict (userid, menuitem) do nothing";
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&] {
            try {
                sql(stmt);
            } catch (...) {
                ++failures;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    shell::InsertMissingSuperuserRows("admin");
    shell::InsertMissingSuperuserRows("admin");
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'admin' and menuitem not like 'x\\_%'"),
              std::to_string(shell::MenuTable().size()));
    EXPECT_EQ(sql("select count(*) from (select menuitem from _menus group by userid, menuitem having count(*) > 1) d"),
              "0");
}

TEST_F(Rights, VisibilityFollowsTheStoredStateAndTheFixedItems)
{
    addUser("bea", "jelszo");
    ASSERT_TRUE(logIn("bea", "jelszo"));
    // Without rows only the always-shown items: leaving, logging in as
    // someone else and help; never an item that works on the firm's data
    // (the tax authority's data export).
    QStringList expected{"Fjl1", "Kilps1", "LogItem", "Segtsg1", "vsegtsgkrsinternetentvelrsbiztostsa1", "Nvjegy1"};
    QStringList seen = visibleItems(*menu);
    std::sort(expected.begin(), expected.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(menu->MenuAction("NAVadhatsgiellenrzsiadatszolgltats1")->isEnabled());

    // A stored 1 counts as shown, 0 shows, -1 hides; reserved items stay
    // hidden whatever is stored.
    sql("insert into _menus (userid, menuitem, menuitemvisible) values "
        "('bea', 'rtkests1', 0), ('bea', 'Szmlsrtkests1', 1), ('bea', 'Szmlzs1', 1), ('bea', 'Szmlabizonylatok1', -1), "
        "('bea', 'Belltsokkezelse1', 0), ('bea', 'Mentestreszabsa1', 0), ('bea', 'Munkatrs1', 0)");
    Ini_MenuManager::ActivateMenu(*menu);
    EXPECT_TRUE(visible("rtkests1"));
    EXPECT_TRUE(visible("Szmlzs1"));
    EXPECT_FALSE(visible("Szmlabizonylatok1"));
    EXPECT_FALSE(visible("Belltsokkezelse1"));
    EXPECT_FALSE(visible("Mentestreszabsa1"));
    EXPECT_FALSE(visible("Munkatrs1"));
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("bea", "Mentestreszabsa1"), -2);
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("bea", "Nvjegy1"), 3);
    // The dispatcher lets her log in as someone else, and keeps the data
    // export from her.
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("bea", "LogItem"), 3);
    EXPECT_LT(layoutsOf(dm()).GetMenuVisible("bea", "NAVadhatsgiellenrzsiadatszolgltats1"), 0);
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("bea", "Szmlzs1"), 0);
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("bea", "Partner1"), -1);
    // hidden items are disabled as well
    EXPECT_FALSE(menu->MenuAction("Partner1")->isEnabled());
}

TEST_F(Rights, KeysAndButtonsOfHiddenItemsAreRefusedByTheOneDispatcher)
{
    addUser("bea", "jelszo");
    ASSERT_TRUE(logIn("bea", "jelszo"));
    ASSERT_FALSE(visible("Szmlzs1"));
    boxes.expect("Nincs jogosultsága ehhez a művelethez!");
    QTest::keyClick(menu.get(), Qt::Key_S, Qt::ControlModifier);
    boxes.expect("Nincs jogosultsága ehhez a művelethez!");
    menu->RunMenuItem("Csekknyomtats1");
    // Ctrl+N has no menu shortcut but reaches the same dispatcher.
    boxes.expect("Nincs jogosultsága ehhez a művelethez!");
    QTest::keyClick(menu.get(), Qt::Key_N, Qt::ControlModifier);
}

TEST_F(Rights, AnItemWithoutItsWindowKeepsItsPlaceAndOnlyTellsSo)
{
    setAdminPassword("titok");
    ASSERT_TRUE(logIn("admin", "titok"));
    QAction* partner = menu->MenuAction("Partner1");
    EXPECT_TRUE(partner->isVisible());
    EXPECT_TRUE(partner->font().italic());
    EXPECT_EQ(partner->toolTip(), "Még nem érhető el");
    EXPECT_FALSE(menu->MenuAction("Kilps1")->font().italic());
    boxes.expect("Ez a funkció ebben a változatban még nem érhető el.");
    QTest::keyClick(menu.get(), Qt::Key_P, Qt::ControlModifier);
    boxes.expect("Ez a funkció ebben a változatban még nem érhető el.");
    menu->RunMenuItem("Szmlzs1");
}

TEST_F(Rights, SuperuserOnlyItemsAskForTheRightEvenWhenShown)
{
    addUser("bea", "jelszo");
    sql("insert into _menus (userid, menuitem, menuitemvisible) values ('bea', 'ImportlsaPelsor2000programbl1', 0)");
    ASSERT_TRUE(logIn("bea", "jelszo"));
    boxes.expect("Csak adminisztrátori joggal indítható!");
    menu->RunMenuItem("ImportlsaPelsor2000programbl1");
}
