// The per-user menu editor and the quick-start buttons.
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include "shell/bm_form.h"
#include "shell/button_manager_dialog_form.h"
#include "shell/menu_manager_form.h"
#include "shell/menu_table.h"
#include "shell_fixture.h"

using platform::ui::DialogButton;

namespace {

class Manager : public ShellTest {
protected:
    Manager() : ShellTest("shell_manager")
    {
        setAdminPassword("titok");
        addUser("bea", "jelszo");
    }

    // The editor with `user`'s menu loaded.
    std::unique_ptr<TMenuManagerForm> editor(const QString& user)
    {
        auto f = std::make_unique<TMenuManagerForm>(*menu);
        // The user list is filled before the lookup, since findData searches the box's entries and
        // gives -1 for a name it lacks, which setCurrentIndex takes as no selection.
        f->ReloadUsers();
        f->RxLookupEditUserId->setCurrentIndex(f->RxLookupEditUserId->findData(user));
        f->BetoltesExecute();
        return f;
    }
};

// Reads a node's state by its menu item name. The numbers used below are -2 for reserved, -1 for
// hidden, 0 for shown and 3 for always shown.
int state(TMenuManagerForm& f, const char* item)
{
    return TMenuManagerForm::State(f.Node(QString::fromLatin1(item)));
}

} // namespace

TEST_F(Manager, TogglingShowsAncestorsAndHidesAnEmptiedSubmenu)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    auto f = editor("bea");
    EXPECT_EQ(f->LoadedUser(), "bea");
    // nothing stored: hidden, reserved and always-shown as the rule says
    EXPECT_EQ(state(*f, "Szmlzs1"), -1);
    EXPECT_EQ(state(*f, "Mentestreszabsa1"), -2);
    EXPECT_EQ(state(*f, "Kilps1"), 3);
    EXPECT_EQ(state(*f, "Fjl1"), 3);

    // showing an item shows all its ancestors
    f->TreeView1->setCurrentItem(f->Node("Szmlzs1"));
    // The click acts on the tree's current item, so that is set first. Szmlzs1 goes from -1 to 0,
    // and the two headers above it follow without being clicked.
    f->N1Click();
    EXPECT_EQ(state(*f, "Szmlzs1"), 0);
    EXPECT_EQ(state(*f, "Szmlsrtkests1"), 0);
    EXPECT_EQ(state(*f, "rtkests1"), 0);
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->Mentes->isEnabled());
    // a header shown with its children; hiding the last shown child hides it
    f->TreeView1->setCurrentItem(f->Node("Szmlzs1"));
    f->N1Click();
    EXPECT_EQ(state(*f, "Szmlzs1"), -1);
    EXPECT_EQ(state(*f, "Szmlsrtkests1"), -1);
    EXPECT_EQ(state(*f, "rtkests1"), -1);
    // a whole submenu at once, reserved children untouched
    f->TreeView1->setCurrentItem(f->Node("Belltsokkezelse1"));
    boxes.expect("Letiltott menüpont, magasabb jogosultsági szintet igényel - nem aktiválható!");
    f->N1Click();
    // Asks for state 0 below Fjl1. Alapbelltsok1 takes it, while the items at -2 keep their value,
    // so a bulk change cannot open what a single click refuses.
    TMenuManagerForm::MindKapcsol(f->Node("Fjl1"), 0, true);
    EXPECT_EQ(state(*f, "Alapbelltsok1"), 0);
    EXPECT_EQ(state(*f, "Mentestreszabsa1"), -2);
    EXPECT_EQ(state(*f, "Belltsokkezelse1"), -2);
    // popup captions
    f->PreparePopup(f->Node("Mentestreszabsa1"));
    EXPECT_EQ(f->N1->text(), "Felhasználónkénti menü testreszabása [LETILTVA]");
    f->PreparePopup(f->Node("Szmlzs1"));
    EXPECT_EQ(f->N1->text(), "Számla készítés [MEGJELENÍT]");
    f->PreparePopup(f->Node("Alapbelltsok1"));
    EXPECT_EQ(f->N1->text(), "Alapbeállítások [ELREJT]");
    EXPECT_TRUE(f->N1->isChecked());
    // an always-shown item cannot be hidden
    f->TreeView1->setCurrentItem(f->Node("Kilps1"));
    boxes.expect("Fontos menüpont, minden esetben aktív - nem rejthető el!");
    f->N1Click();
    EXPECT_EQ(state(*f, "Kilps1"), 3);
}

TEST_F(Manager, SzEllenorLooksAtTheChildrenUpToTheRoot)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    auto f = editor("bea");
    // one shown grandchild keeps the chain shown; none hides it
    TMenuManagerForm::SetState(f->Node("Ellegszmlakszts1"), 0);
    // SzEllenor starts at the header given and climbs. The leaf below was just set to 0, so
    // Ellegszmlzs1, Szmlsrtkests1 and rtkests1 each have a shown child and become 0.
    TMenuManagerForm::SzEllenor(f->Node("Ellegszmlzs1"));
    EXPECT_EQ(state(*f, "Ellegszmlzs1"), 0);
    EXPECT_EQ(state(*f, "Szmlsrtkests1"), 0);
    EXPECT_EQ(state(*f, "rtkests1"), 0);
    TMenuManagerForm::SetState(f->Node("Ellegszmlakszts1"), -1);
    TMenuManagerForm::SzEllenor(f->Node("Ellegszmlzs1"));
    EXPECT_EQ(state(*f, "Ellegszmlzs1"), -1);
    EXPECT_EQ(state(*f, "Szmlsrtkests1"), -1);
    EXPECT_EQ(state(*f, "rtkests1"), -1);
}

TEST_F(Manager, SavingWritesTheTreeInOneGoAndTheUserSeesIt)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    auto f = editor("bea");
    f->TreeView1->setCurrentItem(f->Node("Szmlzs1"));
    f->N1Click();
    f->MentesExecute();
    EXPECT_FALSE(f->Modified());
    // The state number itself is stored: 0 for the item just shown and -1 for the untouched
    // Partner1. Hidden items get a row as well.
    EXPECT_EQ(sql("select menuitemvisible from _menus where userid = 'bea' and menuitem = 'Szmlzs1'"), "0");
    EXPECT_EQ(sql("select menuitemvisible from _menus where userid = 'bea' and menuitem = 'Partner1'"), "-1");
    // one row per node: headers and separators too
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'bea'"), std::to_string(shell::MenuTable().size()));
    ASSERT_TRUE(logIn("bea", "jelszo"));
    EXPECT_TRUE(visible("Szmlzs1"));
    EXPECT_FALSE(visible("Partner1"));
}

TEST_F(Manager, AnAdministratorsMenuIsNotSavedAndOnlyAnAdministratorSaves)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    auto f = editor("admin");
    const std::string before = sql("select count(*) from _menus");
    boxes.expect("Adminisztrátor jogosultsággal együtt jár az összes menüpont használati engedélye,\rígy egyik "
                 "menüpont sem tiltható le az andminisztrátor elől.");
    f->MentesExecute();
    EXPECT_EQ(sql("select count(*) from _menus"), before);

    auto g = editor("bea");
    // The editor was opened and loaded under the administrator. Changing the user afterwards shows
    // that the right to save is judged at the save, not when the editor opens.
    ASSERT_TRUE(logIn("bea", "jelszo"));
    boxes.expect("Nincs jogosultsága ehhez a művelethez!");
    g->MentesExecute();
    EXPECT_EQ(sql("select count(*) from _menus where userid = 'bea'"), "0");
}

TEST_F(Manager, ASaveBrokenByALostConnectionKeepsTheOldRows)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    sql("insert into _menus (userid, menuitem, menuitemvisible) values ('bea', 'Szmlzs1', 0), ('bea', 'rtkests1', 0)");
    auto f = editor("bea");
    f->TreeView1->setCurrentItem(f->Node("Partner1"));
    f->N1Click();
    // the server ends the program's session under the save
    sql("select pg_terminate_backend(pid) from pg_stat_activity where datname = current_database() and pid <> "
        "pg_backend_pid()");
    boxes.expect("A menü mentése nem sikerült!");
    f->MentesExecute();
    // Both old rows are there and Partner1 is not, so removing old rows and writing new ones stand
    // or fall together. The expected order, r before S, needs a language collation; plain byte
    // order would put S first.
    EXPECT_EQ(sql("select string_agg(menuitem, ',' order by menuitem) from _menus where userid = 'bea'"),
              "rtkests1,Szmlzs1");
}

namespace {

// Fixture for the quick-start buttons. The random icon source is shared state that outlives the
// fixture: the constructor fixes it at 17, and the destructor swaps in one that gives the lower
// bound.
class Buttons : public ShellTest {
protected:
    Buttons() : ShellTest("shell_buttons")
    {
        setAdminPassword("titok");
        Ini_ButtonManager::RandomIcon() = [](int lo, int hi) {
            EXPECT_EQ(lo, 4);
            EXPECT_EQ(hi, 72);
            return 17;
        };
    }
    ~Buttons() override
    {
        Ini_ButtonManager::RandomIcon() = [](int lo, int) { return lo; };
    }

    QStringList toolbarTexts()
    {
        QStringList out;
        // Children are walked in the order they were created, which gives the buttons from left to
        // right. Tool buttons without an ImageIndex property, such as Qt's own overflow button,
        // are skipped.
        for (QObject* o : Ini_ButtonManager::Toolbar(*menu)->findChildren<QWidget*>()) {
            if (auto* b = qobject_cast<QToolButton*>(o); b && b->property("ImageIndex").isValid())
                out << b->text();
            else if (o->objectName() == "Separator")
                out << "|";
        }
        return out;
    }
};

} // namespace

TEST_F(Buttons, AUserWithoutRowsGetsTheThreeDefaults)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    const auto& list = Ini_ButtonManager::ButtonList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].caption, "Kilép");
    EXPECT_EQ(list[0].menuItem, "Kilps1");
    EXPECT_EQ(list[0].icon, 2);
    EXPECT_EQ(list[1].caption, "Segítség");
    EXPECT_EQ(list[1].menuItem, "Segtsgaprogramhasznlathoz1");
    EXPECT_EQ(list[1].icon, 3);
    EXPECT_EQ(list[2].caption, "|");
    EXPECT_EQ(toolbarTexts(), (QStringList{"Kilép", "Segítség", "|"}));
    // A random icon can be asked for up to 72 and numbering starts at 0, hence 73 images.
    EXPECT_GE(Ini_ButtonManager::ImageCount(), 73);
    for (int i = 0; i < Ini_ButtonManager::ImageCount(); ++i)
        EXPECT_FALSE(Ini_ButtonManager::Image(i).pixmap(32, 32).isNull()) << "icon " << i;
}

TEST_F(Buttons, StoredRowsComeBackInOrderAndAnUnknownItemIsDropped)
{
    // The rows go in as 2, 0, 1, 3, so the toolbar's order has to come from the button column. The
    // empty caption turns up as a dash, nil stands for a separator's menu item, and NincsIlyen1 is
    // not in the menu.
    sql("insert into _buttons (userid, button, caption, iconno, menuobject) values "
        "('admin', 2, 'Csekk', 40, 'Csekknyomtats1'), ('admin', 0, '', 9, 'Szmlzs1'), "
        "('admin', 1, '|', 0, 'nil'), ('admin', 3, 'Régi', 5, 'NincsIlyen1')");
    ASSERT_TRUE(logIn("admin", "titok"));
    EXPECT_EQ(toolbarTexts(), (QStringList{"-", "|", "Csekk"}));
    EXPECT_EQ(menu->MenuAction("Csekknyomtats1")->property("ImageIndex").toInt(), 40);

    // the editor stores what it shows, without the unknown row
    TBMForm f(*menu);
    f.FillFromButtonList();
    ASSERT_EQ(f.ListView1->count(), 3);
    EXPECT_EQ(f.ListView1->item(1)->text(), TBMForm::SeparatorText());
    f.ListView1->setCurrentRow(2);
    // Leaves a stray text in the dialog, so the check for Csekk below proves that the dialog is
    // filled from the chosen row.
    f.Dialog->Edit_GombAliras->setText("x");
    f.RunDialog = [](TButtonManager_DialogForm& d) {
        EXPECT_EQ(d.Label1->text(), "Csekk nyomtatás");
        EXPECT_EQ(d.Edit_GombAliras->text(), "Csekk");
        EXPECT_EQ(d.Icon(), 40);
        d.Edit_GombAliras->setText("Csekkek");
        EXPECT_EQ(d.SpeedButton_minta->text(), "Csekkek");
        d.ChooseIcon(41);
        return int(QDialog::Accepted);
    };
    f.TulajdonsagokExecute();
    EXPECT_TRUE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Kilepes->isEnabled());
    f.MentesExecute();
    // Row 0 was loaded with an empty caption and is written back with the dash it was shown as.
    // The unknown row 3 is gone from the table.
    EXPECT_EQ(sql("select string_agg(button || ':' || caption || ':' || iconno || ':' || menuobject, ';' order by "
                  "button) from _buttons where userid = 'admin'"),
              "0:-:9:Szmlzs1;1:|:0:nil;2:Csekkek:41:Csekknyomtats1");
    EXPECT_EQ(toolbarTexts(), (QStringList{"-", "|", "Csekkek"}));
}

TEST_F(Buttons, ANewButtonTakesTenCharactersAndARandomIconButNoSubmenuHeader)
{
    ASSERT_TRUE(logIn("admin", "titok"));
    TBMForm f(*menu);
    f.FillFromButtonList();
    f.TreeView1->clear();
    f.ReadMenuData(QString(), nullptr);
    f.ListView1->setCurrentRow(0);
    f.TreeView1->setCurrentItem(f.Node("Szmlzs1"));
    // The new button goes in after the current row, so it becomes item 1. Számla készítés is cut
    // to its first ten characters, Számla kés, and 17 comes from the fixture.
    ASSERT_TRUE(f.UjgombExecute());
    EXPECT_EQ(f.ListView1->item(1)->text(), "Számla kés");
    EXPECT_EQ(TBMForm::IconOf(f.ListView1->item(1)), 17);
    EXPECT_EQ(TBMForm::ItemName(f.ListView1->item(1)), "Szmlzs1");

    f.TreeView1->setCurrentItem(f.Node("Szmlsrtkests1"));
    boxes.expect("Menü nem, csak menüpont kapcsolható gombhoz!");
    EXPECT_FALSE(f.UjgombExecute());
    f.TreeView1->setCurrentItem(f.Node("Kilps1"));
    boxes.expect("Letiltott menüpont nem kapcsolható gombhoz!");
    EXPECT_FALSE(f.UjgombExecute());
    // The list is now Kilép, the new button, Segítség and the separator, as the two refused
    // attempts added nothing. Row 3 is therefore the separator.
    f.ListView1->setCurrentRow(3);
    boxes.expect("Csak a gombok tulajdonsága módosítható! ");
    f.TulajdonsagokExecute();

    // an empty list stores nothing; the defaults come back
    while (f.ListView1->count() > 0) {
        // The row is chosen again on each round because the deletion acts on the current row; the
        // loop ends once the list is empty.
        f.ListView1->setCurrentRow(0);
        f.GombtorlesExecute();
    }
    f.MentesExecute();
    EXPECT_EQ(sql("select count(*) from _buttons"), "0");
    EXPECT_EQ(Ini_ButtonManager::ButtonList().size(), 3u);
}

TEST_F(Buttons, AButtonOfAHiddenItemIsRefusedAndTheTreeShowsOnlyVisibleItems)
{
    addUser("bea", "jelszo");
    // Bea has no stored menu rows, so Szmlzs1 is hidden from her. Her button for it is still
    // built, and the refusal comes at the click.
    sql("insert into _buttons (userid, button, caption, iconno, menuobject) values ('bea', 0, 'Számla', 9, 'Szmlzs1')");
    ASSERT_TRUE(logIn("bea", "jelszo"));
    QToolButton* b = Ini_ButtonManager::Toolbar(*menu)->findChild<QToolButton*>("Button_Szmlzs1");
    ASSERT_NE(b, nullptr);
    boxes.expect("Nincs jogosultsága ehhez a művelethez!");
    b->click();
    TBMForm f(*menu);
    f.ReadMenuData(QString(), nullptr);
    EXPECT_EQ(f.Node("Szmlzs1"), nullptr);
    // Kilps1 is shown to everyone, so finding it proves that the tree was filled and Szmlzs1 is
    // missing because it is hidden.
    EXPECT_NE(f.Node("Kilps1"), nullptr);
}
