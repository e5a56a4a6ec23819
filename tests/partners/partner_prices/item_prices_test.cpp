/*
 * Tests the item prices of a partner group along two roads: typed into the line editor, and
 * listed, filtered, deleted, imported and exported on the price tab of the group form.
 * ItemPricesTest saves lines through enterLine and then asks the inherited price() what the
 * partner pays, so an editor rule and its effect on pricing are checked together. ItemTabTest
 * builds on it with a fixed set of lines in running, expired, ending and future campaigns and
 * opens the form on group 1. Dialog texts have to be scripted with expect() before the action that
 * raises them.
 */
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>

#include "data/z_query.h"
#include "partners/partner_csoport_form.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/rules/partner_csoport_rules.h"
#include "partners/partner_csoport_tetel_karbantarto.h"
#include "partners/partner_csoport_tetel_tab.h"
#include "data/windows/master_editor.h"
#include "prices_fixture.h"

using platform::ui::DialogButton;

namespace prices_test {
namespace {

// Partner 10 belongs to group 1, so whatever enterLine saves for that group shows up in price().
class ItemPricesTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        // The gross mode is shared by all editors and outlives them, so a test that switched it on
        // would change how the next one reads its prices.
        partners::TPartner_csoport_tetel_karbantartoForm::BruttoMod() = false;
        today = partners::csoport::CampaignDay();
        // Ten days on either side of the campaign day keep this campaign running whenever the
        // tests are run.
        current = campaign("Tavasz", today.addDays(-10), today.addDays(10));
    }
    // A line entered in the line editor as the user does; true when saved.
    bool enterLine(int item, const QString& ar, const QString& m1, const QString& m2, int kampany, bool brutto = false,
                   int arSorKod = 0)
    {
        // A new editor per call, so nothing typed for an earlier line is left in the fields.
        partners::TPartner_csoport_tetel_karbantartoForm editor(dm(), conn());
        editor.CsoportKod = 1;
        // 0 makes a new line; the kod of a stored line opens that one for a change.
        editor.ArSorKod = arSorKod;
        editor.Betolt();
        // With item 0 the editor keeps the item of the line it loaded, which is how a stored line
        // is changed.
        if (item) editor.setTetel(item);
        // A click on the label flips between net and gross, so it is clicked only when the mode
        // differs; a needless click would turn it the wrong way.
        if (brutto != partners::TPartner_csoport_tetel_karbantartoForm::BruttoMod())
            QTest::mouseClick(editor.ArLabel, Qt::LeftButton);
        editor.ArEdit->setText(ar);
        editor.Mennyiseg1Edit->setText(m1);
        editor.Mennyiseg2Edit->setText(m2);
        // findData gives -1 for a code the list does not hold, and index -1 selects nothing;
        // passing 0 thus stands for a line without a campaign.
        editor.DBLookupComboBox_kampanynev->setCurrentIndex(editor.DBLookupComboBox_kampanynev->findData(kampany));
        QTest::mouseClick(editor.RogzitesButton, Qt::LeftButton);
        // A dialog that was not accepted still has the result Rejected, so a refused save returns
        // false.
        return editor.result() == QDialog::Accepted;
    }

    QDate today;
    int current = 0;
};

TEST_F(ItemPricesTest, AGrossPriceIsStoredNetAtTheItemsRate)
{
    // At the rate of 27 % the gross 1270 is 1270 / 1.27 = 1000 net.
    ASSERT_TRUE(enterLine(1, "1270", "", "", current, true));
    // Both amounts are kept, each with four decimals.
    EXPECT_EQ(scalar("SELECT egysegar::text || '/' || egysegar_brutto::text FROM partner_csoport_tetel"),
              "1000.0000/1270.0000");
    // The group's line wins over the retail price of 1200.
    EXPECT_EQ(price(1), dec("1000"));
    // The label's choice stays for the next showing.
    partners::TPartner_csoport_tetel_karbantartoForm again(dm(), conn());
    // A second editor, made without any click, already shows the gross label because the mode is
    // shared.
    EXPECT_EQ(again.ArLabel->text(), "Bruttó egységár:");
}

TEST_F(ItemPricesTest, BandsCampaignsAndTheLowestPrice)
{
    // Both limits are 2, so the line holds for a rounded quantity of exactly 2.
    ASSERT_TRUE(enterLine(1, "1000", "2", "2", current));
    EXPECT_EQ(price(1, "2.5"), dec("1000")) << "2.5 rounds to 2";
    // Without a matching line, and with no rule in the group yet, the item's retail price of 1200
    // remains.
    EXPECT_EQ(price(1, "3.5"), dec("1200")) << "3.5 rounds to 4: outside the band";

    // An item on sale takes the group's item price, but no rule.
    addRule("partner_csoport_egysegarak", 1, 2, "0.5");
    // The rule would give 200 × 0.5 = 100, but an item on sale skips the rules and keeps its
    // retail price of 300.
    EXPECT_EQ(price(4), dec("300"));
    ASSERT_TRUE(enterLine(4, "250", "", "", current));
    EXPECT_EQ(price(4), dec("250"));

    // A line of price 0 that applies hides the others: the rule prices.
    ASSERT_TRUE(enterLine(1, "0", "", "", current));
    // The line of 1000 for quantity 2 still exists, yet the rule decides: 800 × 0.5 = 400.
    EXPECT_EQ(price(1, "2"), dec("400"));

    // An expired campaign's line counts for nothing.
    const int old = campaign("Tél", today.addDays(-30), today.addDays(-1));
    // The editor accepts an expired campaign; only pricing leaves its line out.
    ASSERT_TRUE(enterLine(2, "10", "", "", old));
    // The rule again: 400 × 0.5 = 200, not the 10 of the expired line.
    EXPECT_EQ(price(2), dec("200"));
}

TEST_F(ItemPricesTest, SavingNeedsACampaignAndTheRight)
{
    expect("A Kampány mező nem maradhat üresen!");
    // Campaign 0 leaves the campaign box without a selection.
    EXPECT_FALSE(enterLine(1, "900", "", "", 0));
    setRight("i", 0);
    expect("Nincs jogosultsága ehhez a művelethez!");
    EXPECT_FALSE(enterLine(1, "900", "", "", current));
    // Neither refusal may leave a row behind, so the table is still empty.
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel"), 0);

    setRight("i", 1);
    ASSERT_TRUE(enterLine(1, "900", "", "", current));
    // The key of the saved line lets the editor open it again below.
    const int kod = scalar("SELECT kod FROM partner_csoport_tetel").toInt();
    setRight("e", 0);
    expect("Nincs jogosultsága ehhez a művelethez!");
    // Changing a line asks for the right "e", separately from the right "i" for a new one.
    EXPECT_FALSE(enterLine(0, "1", "", "", current, false, kod));
    // The price of 900 stands, so the refused change did not reach the table.
    EXPECT_EQ(price(1), dec("900"));
    setRight("e", 1);
    ASSERT_TRUE(enterLine(0, "850", "", "", current, false, kod));
    EXPECT_EQ(price(1), dec("850"));
}

// Puts the tab to work on nine lines of group 1 and one of group 2; the latter must not appear in
// the list of group 1.
class ItemTabTest : public ItemPricesTest {
protected:
    void SetUp() override
    {
        ItemPricesTest::SetUp();
        // The names come in pairs that a pattern search would mix up: A_1 and AB1 if "_" were a
        // wildcard, 50% and 500 if "%" were one, and one name holds a quote mark.
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, sor3, afa_kulcs) VALUES"
             " (11, 'A_1', '', '', 1), (12, 'AB1', '', '', 1), (13, '50% akció', '', '', 1),"
             " (14, '500 Ft', '', '', 1), (15, 'O''Brien', '', '', 1)");
        const int expired = campaign("Tél", today.addDays(-30), today.addDays(-1));
        const int endsToday = campaign("Ma", today.addDays(-3), today);
        const int future = campaign("Nyár", today.addDays(1), today.addDays(30));
        // Items 11 to 15 run in the current campaign; items 1, 2 and 3 get the expired, the ending
        // and the future one, and item 4 has none.
        exec("INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, kampany_kod) VALUES"
             " (1, 11, 1, $1), (1, 12, 2, $1), (1, 13, 3, $1), (1, 14, 4, $1), (1, 15, 5, $1),"
             " (1, 1, 6, $2), (1, 2, 7, $3), (1, 3, 8, $4), (1, 4, 9, NULL), (2, 1, 10, $1)",
             {current, expired, endsToday, future});
        form = std::make_unique<partners::TPartner_csoportForm>(dm(), nullptr, &conn());
        showForm(*form);
        // The tab lists the lines of the form's current group, so the form is put on group 1
        // first.
        ASSERT_TRUE(form->editor().query().locate("kod", 1, {}));
        tab = form->Items;
    }
    void TearDown() override
    {
        // The form works on the fixture's connection and has to go before the base class takes
        // that down.
        form.reset();
        ItemPricesTest::TearDown();
    }
    // Types the filter, applies it with Return and gives back the sorted item names of the rows.
    QStringList names(const QString& filter)
    {
        tab->Edit_tetel_kereso->setText(filter);
        QTest::keyClick(tab->Edit_tetel_kereso, Qt::Key_Return);
        QStringList out = columnTexts(tab->model(), 0);
        // The cell joins several parts with " | "; the first is the name.
        for (QString& s : out) s = s.section(QStringLiteral(" | "), 0, 0);
        // Sorting makes the comparison independent of the list's own order; by character code "%"
        // comes before "0" and "B" before "_".
        out.sort();
        return out;
    }

    std::unique_ptr<partners::TPartner_csoportForm> form;
    partners::ItemPriceTab* tab = nullptr;
};

TEST_F(ItemTabTest, ItemFiltersTakeTheTextLiterally)
{
    // Upper and lower case do not matter here, but "_" stands for itself, so AB1 is not found.
    EXPECT_EQ(names("a_"), QStringList{"A_1"});
    EXPECT_EQ(names("50%"), QStringList{"50% akció"});
    EXPECT_EQ(names("o'b"), QStringList{"O'Brien"});
    // A click on the label switches the search from the name to the item's code.
    QTest::mouseClick(tab->Label_kereses, Qt::LeftButton);
    ASSERT_EQ(tab->Label_kereses->text(), "Kód:");
    EXPECT_EQ(names("12"), QStringList{"AB1"});
    EXPECT_TRUE(names("abc").isEmpty()) << "not a number: item 0";
    // The filter stays on "abc", read as item 0, so a line of that item has to turn up after a
    // refresh.
    exec("INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar) VALUES (1, 0, 1)");
    EXPECT_EQ(tab->filter().text, "abc");
    tab->refresh();
    EXPECT_EQ(tab->model()->rowCount(), 1) << "the line of item 0";
}

TEST_F(ItemTabTest, HidingTheInactiveAgreesWithPricing)
{
    // Shown: running campaigns, one ending today, a line without campaign;
    // hidden: expired and not yet begun.
    QStringList shown = names("");
    // Seven of the nine: the five running ones, the one ending today and the one without a
    // campaign.
    EXPECT_EQ(shown, QStringList({"50% akció", "500 Ft", "AB1", "A_1", "Akciós alma", "Körte", "O'Brien"}));
    // The last day of a campaign still counts, so its 7 beats the retail price of 500.
    EXPECT_EQ(price(2), dec("7"));
    EXPECT_EQ(price(1), dec("1200")) << "the expired line is not priced";
    EXPECT_EQ(price(3), dec("100")) << "the future line is not priced";
    // Switching the hiding off brings back the expired and the future line: 7 + 2 = 9.
    QTest::mouseClick(tab->CheckBox_kifutottak_elrejtese, Qt::LeftButton);
    EXPECT_EQ(tab->model()->rowCount(), 9);
}

TEST_F(ItemTabTest, DeletingALineNeedsTheRightAndTheQuestion)
{
    // Narrowed to the line of item 12, so the delete can only concern that one.
    names("AB");
    ASSERT_EQ(tab->model()->rowCount(), 1);
    setRight("d", 0);
    // Only the refusal is scripted: without the right the question is not reached.
    expect("Nincs jogosultsága ehhez a művelethez!");
    tab->TetelTorlesAction->trigger();
    setRight("d", 1);
    expect("Törölhető a kijelölt tétel?", DialogButton::No);
    tab->TetelTorlesAction->trigger();
    // Answering No leaves the line in the table.
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel WHERE tetel_kod = 12"), 1);
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    tab->TetelTorlesAction->trigger();
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel WHERE tetel_kod = 12"), 0);
    // The list is read again after the delete and has nothing left under the filter.
    EXPECT_EQ(tab->model()->rowCount(), 0);
}

TEST_F(ItemTabTest, TheCampaignFilterPicksFromTheCampaignWindow)
{
    // A function takes the place of the campaign window and returns the running campaign; the base
    // TearDown resets the services, so the captured fixture is not kept beyond the test.
    app::services().picker<pick::KampanyPicker>() = std::make_shared<pick::FunctionPicker>(
        [this](const pick::PickRequest&) {
            pick::PickResult r;
            r.KivalasztottKod = QString::number(current);
            return r;
        });
    tab->Edit_kampany_szuro->setFocus();
    QTest::keyClick(tab->Edit_kampany_szuro, Qt::Key_F2);
    // The picker hands back a code only; the tab looks up the name it shows.
    EXPECT_EQ(tab->Edit_kampany_szuro->text(), "Tavasz");
    // The five lines of items 11 to 15 belong to this campaign.
    EXPECT_EQ(tab->model()->rowCount(), 5);
    QTest::keyClick(tab->Edit_kampany_szuro, Qt::Key_Delete);
    // 0 means no campaign filter.
    EXPECT_EQ(tab->KampanySzuroKod, 0);
}

TEST_F(ItemTabTest, TheItemPriceOwnerOpensOnItemPricesOthersOnTheRules)
{
    EXPECT_EQ(form->Tabs->currentIndex(), 0);
    // The owner's tax number decides which tab opens, and it is read again at each showing: the
    // same form is closed and shown, not rebuilt.
    exec("UPDATE tulajdonos SET adoszam = '90417326-2-13'");
    form->close();
    showForm(*form);
    EXPECT_EQ(form->Tabs->currentWidget(), form->Items);
    exec("UPDATE tulajdonos SET adoszam = '90740657-2-13'");
    form->close();
    showForm(*form);
    EXPECT_EQ(form->Tabs->currentIndex(), 0);
}

TEST_F(ItemTabTest, AClickInAGridSizesTheLowerPanel)
{
    form->resize(900, 700);
    // Lets the resize events through before heights are compared.
    QTest::qWait(10);
    auto click = [](QTableView* grid) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); };
    click(form->DBGridMAIN);
    EXPECT_EQ(form->Panel_Also->maximumHeight(), 259);
    // Equal minimum and maximum pin the panel to one height.
    EXPECT_EQ(form->Panel_Also->minimumHeight(), 259);

    auto* bar = form->findChild<QToolBar*>(QStringLiteral("ActionToolBar1"));
    ASSERT_NE(bar, nullptr);
    // For the two lower grids the panel takes what the window's height of 700 leaves after the
    // tool bar, the head panel and 134 more.
    const int expected = form->height() - bar->height() - form->PanelFej->height() - 134;
    form->Tabs->setCurrentWidget(form->Items);
    click(tab->RxDBGrid_partner_csoport_tetel);
    EXPECT_EQ(form->Panel_Also->maximumHeight(), expected);
    form->Tabs->setCurrentIndex(0);
    click(form->Rules->RxDBGrid_egysegarak);
    EXPECT_EQ(form->Panel_Also->maximumHeight(), expected);

    // A resize keeps the rule of the grid with the focus.
    form->Rules->RxDBGrid_egysegarak->setFocus();
    form->resize(900, 800);
    QTest::qWait(10);
    // The window grew from 700 to 800 and the other terms stayed, so the panel gains the same 100.
    EXPECT_EQ(form->Panel_Also->maximumHeight(), expected + 100);

    // Collapsed, the panel has no height; opened, the last one again.
    form->Becsuk->trigger();
    EXPECT_EQ(form->Panel_Also->maximumHeight(), 0);
    EXPECT_EQ(form->Panel_Also->minimumHeight(), 0);
    form->Kinyit->trigger();
    // Reopening restores the height from after the resize, not the one from the first click.
    EXPECT_EQ(form->Panel_Also->maximumHeight(), expected + 100);
}

TEST_F(ItemTabTest, TheImportAddsItsRowsToTheGroupAndTheExportTakesTheGroupsLines)
{
    // With the hiding off the count taken before the import covers all nine lines.
    QTest::mouseClick(tab->CheckBox_kifutottak_elrejtese, Qt::LeftButton);
    ASSERT_TRUE(tab->TetelMenu->actions().contains(tab->ImportAction));
    EXPECT_EQ(tab->ImportAction->text(), "Importálás XLS-ből");
    EXPECT_EQ(tab->ExportAction->text(), "Exportálás");
    // The import writes through the list: a row it adds is the group's,
    // whatever the sheet says, and the list shows it afterwards.
    master::ImportRequest got;
    // Takes the place of the import window and writes one row without naming a group, as a sheet
    // might.
    master::setImportRunner([&](const master::ImportRequest& r) {
        got = r;
        r.dataset->append();
        r.dataset->fieldByName("tetel_kod").setValue(13);
        r.dataset->fieldByName("egysegar").setAsString("42");
        r.dataset->post();
    });
    const int before = tab->model()->rowCount();
    tab->ImportAction->trigger();
    // The runner refers to a local variable, so it is taken out as soon as the import is done.
    master::setImportRunner({});
    ASSERT_EQ(got.dataset, tab->query());
    EXPECT_EQ(got.conn, &conn());
    // The row's key and its group are not the sheet's to set.
    for (const char* f : {"kod", "partner_csoport_kod", "nev", "kampany"})
        EXPECT_TRUE(got.neverImported.contains(QLatin1String(f))) << f;
    // Item 13 already had a line at 3 in the running campaign; the price of 42 and the missing
    // campaign tell the new row apart.
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel WHERE partner_csoport_kod = 1 AND tetel_kod = 13"
                    " AND egysegar = 42 AND kampany_kod IS NULL"),
              1);
    EXPECT_EQ(tab->model()->rowCount(), before + 1);
    EXPECT_TRUE(tab->query()->isReadOnly()) << "the list takes no typing after the import";

    // The export: the statement the list read, the group and filters bound.
    master::ExportRequest exp;
    master::setExportRunner([&](const master::ExportRequest& r) { exp = r; });
    names("AB");
    tab->ExportAction->trigger();
    master::setExportRunner({});
    EXPECT_EQ(exp.params.value("kod").toInt(), 1);
    EXPECT_FALSE(exp.sqlLines.contains(QString())) << "no blank lines";
    // The captured statement is run on a query of its own, to show that text and parameters
    // together are enough to give the listed rows.
    TZQuery run(&conn());
    run.sql().setLines(exp.sqlLines);
    for (auto it = exp.params.cbegin(); it != exp.params.cend(); ++it) run.setParam(it.key(), it.value());
    run.open();
    // Only the line of item 12 comes back, so the filter "AB" travelled with the export.
    ASSERT_EQ(run.recordCount(), 1);
    EXPECT_EQ(run.fieldByName("tetel_kod").asInteger(), 12);
}

} // namespace
} // namespace prices_test
