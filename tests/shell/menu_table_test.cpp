/*
 * Checks the static menu table and the registry that maps window names to windows. The table tests
 * walk every row for the structural rules, then compare chosen rows field by field with the values
 * an opener depends on. The registry test uses a registry of its own, so it shares no
 * registrations with other code. A row's target is the name under which a window is registered,
 * which joins the two parts.
 */
#include <set>

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

#include "shell/menu_table.h"
#include "shell/window_registry.h"

using shell::FindMenuItem;
using shell::MenuOpen;
using shell::MenuTable;

TEST(MenuTable, NamesAreUniqueAndEveryParentComesFirst)
{
    // Filled as the walk goes on, so it holds just the rows already passed. A parent further down
    // the table would be missing from it and fail, and a repeated name makes insert report false.
    std::set<QString> seen;
    for (const auto& d : MenuTable()) {
        EXPECT_TRUE(seen.insert(d.Name()).second) << d.name;
        if (d.parent[0]) {
            EXPECT_TRUE(seen.count(d.Parent())) << d.name << " before its parent " << d.parent;
            ASSERT_NE(FindMenuItem(d.Parent()), nullptr);
            EXPECT_TRUE(FindMenuItem(d.Parent())->isSubmenu()) << d.parent;
        }
        if (d.isSeparator()) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^N\\d+$")).match(d.Name()).hasMatch()) << d.name;
            EXPECT_EQ(d.Caption(), "-");
        }
    }
    // The menu editor saves one row per table row, so a new entry changes this number and the
    // count stored for each saved user.
    EXPECT_EQ(MenuTable().size(), 284u);
    EXPECT_EQ(shell::MenuChildren(u"").size(), 11u);
}

TEST(MenuTable, RowsCarryWhatTheOpenerNeeds)
{
    struct Case {
        const char* name;
        MenuOpen open;
        const char* target;
        int kind;
        const char* hint;
        const char* shortcut;
    };
    // Rows can share a target and differ in kind: TRaktarmozgasForm appears with 5, 14 and 3. The
    // hint name is a value of its own; for Felvsrlsijegykszts1 it is Szmlzs1, and it may be empty.
    const Case cases[] = {
        {"Szmlzs1", MenuOpen::DocumentEntry, "TRaktarmozgasForm", 5, "Szmlzs1", "Ctrl+S"},
        {"Felvsrlsijegykszts1", MenuOpen::DocumentEntry, "TRaktarmozgasForm", 14, "Szmlzs1", ""},
        {"Komissibizonylatok4", MenuOpen::Documents, "TFoBizonylatok_Form", 118, "Komissibizonylatok1", ""},
        {"Partner1", MenuOpen::Window, "TPartnerForm", 0, "Partner1", "Ctrl+P"},
        {"Fknyviszmoktrzse1", MenuOpen::Window, "TfokonyviszamForm", 0, "", ""},
        {"Bizomnybanlevtteleklistja1", MenuOpen::Window, "Tbizomanyban_levo_tetelek_listaForm", 0,
         "Tbizomanyban_levo_tetelek_listaForm", ""},
        {"Csekknyomtats1", MenuOpen::Window, "TCsekkNyomtatasForm", 0, "Csekknyomtats1", ""},
        {"Kilps1", MenuOpen::Exit, "", 0, "Kilps1", ""},
        {"LogItem", MenuOpen::Relogin, "TLoginForm", 0, "LogItem", ""},
        {"Segtsgaprogramhasznlathoz1", MenuOpen::HelpPage, "", 95, "Segtsgaprogramhasznlathoz1", ""},
        {"Nyugtselada1", MenuOpen::DocumentEntry, "TRaktarmozgasForm", 3, "Nyugtselada1", ""},
    };
    for (const Case& c : cases) {
        const auto* d = FindMenuItem(QString::fromLatin1(c.name));
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->open, c.open) << c.name;
        EXPECT_EQ(d->Target(), c.target) << c.name;
        EXPECT_EQ(d->kind, c.kind) << c.name;
        EXPECT_EQ(d->HintName(), c.hint) << c.name;
        EXPECT_EQ(QString::fromLatin1(d->shortcut), c.shortcut) << c.name;
    }
    // cash desk to cash desk with a voucher; consignment invoicing
    const auto* cash = FindMenuItem(u"Kszpnztvtelmsikpnztrbl1");
    EXPECT_EQ(cash->forras, 1);
    EXPECT_EQ(cash->cel, 1);
    EXPECT_TRUE(cash->penztarBizonylat);
    EXPECT_TRUE(FindMenuItem(u"Bizomnyosittelszmlzsa1")->bizomanyos);
    EXPECT_FALSE(FindMenuItem(u"Szmlzs1")->bizomanyos);
    EXPECT_TRUE(FindMenuItem(u"telfajtaszorzkkarbantartsa1")->superuserOnly);
    // the audit log is for superusers
    EXPECT_TRUE(FindMenuItem(u"Mesternaplmegjelentse1")->superuserOnly);
    EXPECT_TRUE(FindMenuItem(u"Nvjegy1")->modeless);
    // captions are the program's own, trailing blanks included
    EXPECT_EQ(FindMenuItem(u"Nyugtsrtkests1")->Caption(), "Nyugtás értékesítés    ");
    EXPECT_EQ(FindMenuItem(u"Proformaszmlakszts2")->Caption(), "'Pro forma' számla készítés");
}

TEST(WindowRegistry, AnUnregisteredTargetIsNotAvailableAndAWindowIsMadeOnce)
{
    shell::WindowRegistry reg;
    EXPECT_FALSE(reg.IsAvailable("TPartnerForm"));
    // An empty target names no window, as with Kilps1, so it counts as available.
    EXPECT_TRUE(reg.IsAvailable(""));
    int made = 0;
    reg.RegisterWindow("TPartnerForm", [&made] {
        ++made;
        return new QWidget;
    });
    EXPECT_TRUE(reg.IsAvailable("TPartnerForm"));
    QWidget* first = reg.Window("TPartnerForm");
    EXPECT_EQ(reg.Window("TPartnerForm"), first);
    reg.CreateAll();
    // One count covers both Window calls and CreateAll, which must skip a window that is already
    // made.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(reg.Window("Tnothing"), nullptr);
    EXPECT_EQ(shell::NotAvailableNotice(), "Ez a funkció ebben a változatban még nem érhető el.");
}
