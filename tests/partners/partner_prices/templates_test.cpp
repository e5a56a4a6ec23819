/*
 * Tests rule templates: applying one to a partner group, and the template window with its own rule
 * grid. Each test starts from a template of three rules, an empty template and a group with two
 * rules of its own, then presses the form's button with the template choice replaced by a
 * function. Results are read from the tables with rules(), so a refusal or a failure shows as the
 * group's old rules still being there. The last two tests open the template window itself for its
 * filter, copying and cell menu.
 */
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QLineEdit>

#include "data/z_query.h"
#include "partners/partner_csoport_form.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/partner_csoport_sablon_form.h"
#include "prices_fixture.h"

using platform::ui::DialogButton;

namespace prices_test {
namespace {

const char* const kGroupRules = "partner_csoport_egysegarak";
const char* const kTemplateRules = "partner_csoport_egysegarak_sablon";
const QString kQuestion = QStringLiteral(
    "A kiválasztott partnercsoport kedvezmény lerása felülírható a kiválasztott sablonéval?");

// The group's two starting rules, 2x0.5 and 2x0.6, serve as the mark that nothing was replaced.
class TemplatesTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        exec("INSERT INTO partner_csoport_sablon (kod, lang_0000040e) VALUES (1, 'Alma sablon'), (2, 'Üres sablon')");
        // Rows inserted with their own kod do not move the sequence; without this the next
        // template would be given 1 and collide.
        exec("SELECT setval(pg_get_serial_sequence('partner_csoport_sablon', 'kod'), 2)");
        // The template's keys run against the order of its multipliers.
        addRule(kTemplateRules, 1, 3, "0.7", 101, 201);
        // With no second category given, addRule puts the level's placeholder there, so this row
        // covers all of category 101.
        addRule(kTemplateRules, 1, 2, "0.9", 101);
        addRule(kTemplateRules, 1, 1, "1.1");
        addRule(kGroupRules, 1, 2, "0.5");
        addRule(kGroupRules, 1, 2, "0.6");
        form = std::make_unique<partners::TPartner_csoportForm>(dm(), nullptr, &conn());
        showForm(*form);
        ASSERT_TRUE(form->editor().query().locate("kod", 1, {}));
    }
    void TearDown() override
    {
        // The form uses the fixture's connection and must go first.
        form.reset();
        PricesTest::TearDown();
    }
    // An empty kod stands for a choice window left without choosing.
    void chooseTemplate(const QString& kod)
    {
        // The function keeps its own copy of kod, as it runs later, when the button is pressed.
        form->sablonPick = [kod] {
            pick::PickResult r;
            r.KivalasztottKod = kod;
            return r;
        };
    }

    std::unique_ptr<partners::TPartner_csoportForm> form;
};

TEST_F(TemplatesTest, ApplyingReplacesTheRulesInTheTemplatesKeyOrder)
{
    chooseTemplate("1");
    expect(kQuestion, DialogButton::Yes);
    form->SablonButton->click();
    // The group's two old rules are gone and the three new ones got their keys in the template's
    // order.
    EXPECT_EQ(rules(kGroupRules, 1), QStringList({"3x0.7", "2x0.9", "1x1.1"}));
    // The grid on the form was read again, not just the table changed.
    EXPECT_EQ(form->Rules->query()->recordCount(), 3);
    // Item 1 is in categories 101 and 201, so the first row prices it: 700 × 0.7 = 490. The wider
    // row for 101 would have given 800 × 0.9 = 720.
    EXPECT_EQ(price(1), dec("490")) << "the applied rules price the lines";
}

TEST_F(TemplatesTest, AnEmptyTemplateLeavesNoRulesAndNoKeepsThem)
{
    chooseTemplate("1");
    expect(kQuestion, DialogButton::No);
    form->SablonButton->click();
    // Answering No leaves both rules as they were.
    EXPECT_EQ(rules(kGroupRules, 1), QStringList({"2x0.5", "2x0.6"}));

    chooseTemplate("");
    form->SablonButton->click(); // nothing chosen: no question

    // Template 2 has no rules, so applying it empties the group.
    chooseTemplate("2");
    expect(kQuestion, DialogButton::Yes);
    form->SablonButton->click();
    EXPECT_TRUE(rules(kGroupRules, 1).isEmpty());
}

TEST_F(TemplatesTest, RightsAreCheckedBeforeAnythingIsDeleted)
{
    chooseTemplate("1");
    // Replacing deletes and inserts, so both rights are needed; here the one to delete is missing.
    setRight("d", 0);
    expect(kQuestion, DialogButton::Yes);
    expect("Nincs jogosultsága ehhez a művelethez!");
    form->SablonButton->click();
    EXPECT_EQ(rules(kGroupRules, 1), QStringList({"2x0.5", "2x0.6"}));

    setRight("d", 1);
    // The one to insert is missing now. The old rules survive, so this right too is checked ahead
    // of the delete.
    setRight("i", 0);
    expect(kQuestion, DialogButton::Yes);
    expect("Nincs jogosultsága ehhez a művelethez!");
    form->SablonButton->click();
    EXPECT_EQ(rules(kGroupRules, 1), QStringList({"2x0.5", "2x0.6"}));
}

TEST_F(TemplatesTest, AFailingRowKeepsTheOldRules)
{
    // The trigger turns down the template's second row, so the replacement breaks off partway. The
    // old rules coming through shows that the delete and the inserts stand or fall together.
    conn().execScript(R"SQL(
CREATE FUNCTION no_second_rule() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.szorzo = 0.9 THEN RAISE EXCEPTION 'második szabály elutasítva'; END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER no_second_rule BEFORE INSERT ON partner_csoport_egysegarak
  FOR EACH ROW EXECUTE FUNCTION no_second_rule();
)SQL");
    chooseTemplate("1");
    expect(kQuestion, DialogButton::Yes);
    // Matched by a part of the text, since the database's message may carry more around it.
    expectContaining("második szabály elutasítva");
    form->SablonButton->click();
    EXPECT_EQ(rules(kGroupRules, 1), QStringList({"2x0.5", "2x0.6"}));
}

TEST_F(TemplatesTest, TheTemplateWindowFiltersByACaseSensitivePrefix)
{
    // These three take the kod from the sequence set in SetUp.
    exec("INSERT INTO partner_csoport_sablon (lang_0000040e) VALUES ('alma kicsi'), ('A_minta'), ('AB minta')");
    partners::TPartner_csoport_sablonForm sablon(dm(), nullptr, &conn());
    showForm(sablon);
    // The filter value takes effect with Frissit, which reads the list again.
    const auto names = [&](const QString& filter) {
        sablon.editor().setFilterValue("nev", filter);
        sablon.editor().Frissit();
        return columnTexts(sablon.model(), 0);
    };
    // "Alma sablon" is left out, so case counts in this filter.
    EXPECT_EQ(names("alma"), QStringList{"alma kicsi"});
    EXPECT_EQ(names("Alma"), QStringList{"Alma sablon"});
    // "_" is taken as a plain character; as a wildcard it would also find "AB minta".
    EXPECT_EQ(names("A_"), QStringList{"A_minta"});
    // Its rules follow the current template; a paste into itself doubles.
    names("");
    ASSERT_TRUE(sablon.editor().query().locate("kod", 1, {}));
    EXPECT_EQ(sablon.Rules->query()->recordCount(), 3);
    // Copies the three rules of template 1 and adds them to the same template: 3 + 3 = 6.
    sablon.Rules->SorokMasolasa->trigger();
    sablon.Rules->SorokBeillesztese->trigger();
    EXPECT_EQ(rules(kTemplateRules, 1).size(), 6);
    // A copy can be pasted once; the action is off again afterwards.
    EXPECT_FALSE(sablon.Rules->SorokBeillesztese->isEnabled());
}

TEST_F(TemplatesTest, AClickOnACategoryCellOpensTheCategoryMenuOfItsWindow)
{
    partners::TPartner_csoport_sablonForm sablon(dm(), nullptr, &conn());
    showForm(sablon);
    ASSERT_TRUE(sablon.editor().query().locate("kod", 1, {}));
    // A grid with the menu entries its window should offer.
    struct Case {
        partners::RuleGrid* grid;
        QStringList items;
    };
    const QStringList ruleMenu{"Fajta karbantartás", "Kedvezmény definíciós sorok másolása",
                               "Kedvezmény definíciós sorok beillesztése", "Kedvezmény definíciós sorok törlése"};
    for (const Case& c : {Case{sablon.Rules, {"Fajta karbantartás ablak megnyitása"}}, Case{form->Rules, ruleMenu}}) {
        QTableView* grid = c.grid->RxDBGrid_egysegarak;
        // Without a row there would be no cell to click.
        ASSERT_GT(c.grid->query()->recordCount(), 0);
        // Column 1 of the first row is a category cell.
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(c.grid->CellMenu->isVisible());
        QStringList items;
        for (QAction* a : c.grid->CellMenu->actions())
            if (!a->isSeparator()) items << a->text();
        // The group's rule menu may carry more items than these; the template's not.
        if (c.items.size() == 1) {
            // The template window's menu is compared in full, the group's only for the entries
            // named.
            EXPECT_EQ(items, c.items);
        } else {
            for (const QString& item : c.items) EXPECT_TRUE(items.contains(item)) << item.toStdString();
        }
        // The menu is closed so that it does not take the click of the next round.
        c.grid->CellMenu->hide();
    }
}

} // namespace
} // namespace prices_test
