/*
 * Tests the partner group window and the grid of price rules inside it, from entering a rule to
 * the price it gives. The fixture shows the window and stands on group 1, and the rule grid must
 * follow whichever group is current. Rules are entered through the navigator or inserted straight
 * into the table, after which the grid needs a refresh. Results are read from the datasets, from
 * SQL and from computed prices, including those of a document that stays open while a rule is
 * added. Other tests cover rights, copying of rules, the name filter, the memo editor and picking
 * a group.
 */
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

#include "data/z_query.h"
#include "documents/entry/session/document_session.h"
#include "masters/memo_editor_form.h"
#include "platform/ui/action_boundary.h"
#include "partners/partner_csoport_form.h"
#include "partners/partner_csoport_rule_grid.h"
#include "prices_fixture.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace prices_test {
namespace {

class GroupRulesTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        form = std::make_unique<partners::TPartner_csoportForm>(dm(), nullptr, &conn());
        showForm(*form);
        standOnGroup(1);
    }
    void TearDown() override
    {
        form.reset();
        PricesTest::TearDown();
    }
    // Moves to a group and checks that the form and the rule grid agree on it. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void standOnGroup(int kod)
    {
        ASSERT_TRUE(form->editor().query().locate(QStringLiteral("kod"), kod, {}));
        ASSERT_EQ(form->currentGroup(), kod);
        ASSERT_EQ(form->Rules->owner(), kod);
    }
    // The categories the category window would hand back, by level.
    void pickCategories(const QVariantMap& levels)
    {
        // The levels are captured by value because the picker stays installed after this call
        // returns.
        app::services().picker<pick::FajtaPicker>() = std::make_shared<pick::FunctionPicker>(
            [levels](const pick::PickRequest&) {
                pick::PickResult r;
                r.KivalasztottKod = levels.value(QStringLiteral("fajta1"), QStringLiteral("x")).toString();
                r.extras = levels;
                return r;
            });
    }
    // A rule entered as the user does: the navigator's insert, the
    // categories from the category window, the price kind and the
    // multiplier in the grid, the navigator's post.
    void enterRule(int kind, const char* szorzo, const QVariantMap& levels)
    {
        partners::RuleGrid& g = *form->Rules;
        QTest::mouseClick(g.NavInsert, Qt::LeftButton);
        ASSERT_EQ(g.query()->state(), DatasetState::Insert);
        // With no levels the category window is not opened, and the rule keeps the empty
        // categories it started with.
        if (!levels.isEmpty()) {
            pickCategories(levels);
            g.FajtaKarbantartas->trigger();
        }
        g.query()->fieldByName(QStringLiteral("egysegar")).setValue(kind);
        // The multiplier goes through the grid model as a cell edit would, so the model's checks
        // apply to it. The row is asked for because the record is not posted yet.
        const int row = g.model()->insertingRow();
        ASSERT_TRUE(g.model()->setData(g.model()->index(row, g.model()->columnOf(QStringLiteral("szorzo"))),
                                       QVariant::fromValue(dec(szorzo))))
            << g.model()->lastError().toStdString();
        QTest::mouseClick(g.NavPost, Qt::LeftButton);
        ASSERT_EQ(g.query()->state(), DatasetState::Browse);
    }

    std::unique_ptr<partners::TPartner_csoportForm> form;
};

TEST_F(GroupRulesTest, ANewRuleStartsWithTheDefaultsAndOnlyFromTheNavigator)
{
    partners::RuleGrid& g = *form->Rules;
    // The grid's own append is refused without a word.
    g.RxDBGrid_egysegarak->setFocus();
    // Calling insertRule directly, without the navigator, must leave the dataset in Browse.
    platform::ui::runAction([&g] { g.insertRule(); });
    EXPECT_EQ(g.query()->state(), DatasetState::Browse);

    QTest::mouseClick(g.NavInsert, Qt::LeftButton);
    ASSERT_EQ(g.query()->state(), DatasetState::Insert);
    EXPECT_EQ(g.query()->fieldByName("partner_csoport_kod").asInteger(), 1);
    EXPECT_EQ(g.query()->fieldByName("egysegar").asInteger(), 1);
    EXPECT_EQ(g.query()->fieldByName("szorzo").asDecimal(), platform::Decimal(1));
    // Each level has its own empty code, supplied by ures(level), so the levels are compared one
    // by one.
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(g.query()->fieldByName(QStringLiteral("fajta%1").arg(level)).asInteger(), ures(level));
    // The pending rule is cancelled so that the next attempt starts from Browse and the final
    // count can be 0.
    QTest::mouseClick(g.NavCancel, Qt::LeftButton);

    // Without the insert right even the navigator starts nothing.
    setRight("i", 0);
    QTest::mouseClick(g.NavInsert, Qt::LeftButton);
    EXPECT_EQ(g.query()->state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_egysegarak"), 0);
}

TEST_F(GroupRulesTest, RulesEnteredInTheWindowPriceTheLines)
{
    // Level 1 "Gyümölcs" on the wholesale price × 0.9.
    enterRule(2, "0.9", {{"fajta1", "101"}});
    // The wholesale prices are 800 and 400, so × 0.9 gives 720 and 360.
    EXPECT_EQ(price(1), dec("720"));
    EXPECT_EQ(price(2), dec("360"));
    EXPECT_EQ(price(3), dec("100")) << "no rule matches iron: the default price kind";

    // Level 1 and 2 outweigh level 1 for the apples only.
    enterRule(3, "1", {{"fajta1", "101"}, {"fajta2", "201"}});
    // Both rules match the apples, and the one with two levels filled in wins: price kind 3 gives
    // 700 instead of 720. Item 2 is outside category 201 and keeps 360.
    EXPECT_EQ(price(1), dec("700"));
    EXPECT_EQ(price(2), dec("360"));

    // Six empty levels price every other item.
    enterRule(2, "0.5", {});
    // The wholesale price of iron is 90, so the general rule gives 45 in place of the default 100.
    EXPECT_EQ(price(3), dec("45"));
    // Of equal weights the later key wins.
    enterRule(2, "0.8", {});
    // Both general rules match with the same weight. The later one decides, 90 × 0.8 = 72, and the
    // two multipliers are not combined.
    EXPECT_EQ(price(3), dec("72"));
    // An item on sale takes no rule.
    EXPECT_EQ(price(4), dec("300"));
    EXPECT_TRUE(audit("TÉTEL-CSOPORT").isEmpty()) << "rules write no audit rows";
    EXPECT_EQ(scalar("SELECT c_userid FROM partner_csoport_egysegarak ORDER BY kod LIMIT 1"), "teszt");
}

// A document being entered while the rules change: its next line must ask the
// price anew, so a rule saved in the group window prices it at once.
TEST_F(GroupRulesTest, AnOpenDocumentPricesItsNextLineByANewRule)
{
    // Gives the document session the warehouse, item, partner and setup values that this test
    // relies on.
    conn().execScript(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);"
                        "UPDATE tetel SET tetel_tipus = 1, hasznalatban = 1, mennyisegi_egyseg = 1, tizedesjegy = 2;"
                        "UPDATE partner SET fizetesmod = 1, hasznalatban = 1 WHERE kod = 10;"
                        "UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6 WHERE userid = 'teszt';"
                        "UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0"));
    documents::entry::DocumentSession s(dm());
    // The session runs without its window, so the type button, the show event and the timer are
    // called by hand, in this order.
    s.pressTypeButton(5);
    s.FormShow();
    s.Timer5Timer();
    // Starts an edit only from Browse, so an insert or edit already under way is continued.
    const auto head = [&s](const char* field, const QVariant& v) {
        if (s.model().FejMemoryTable.state() == DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    };
    head("partner_kod", 10);
    head("mozgasnem_kod", 6);
    head("forras_raktar_kod", 1);
    head("fizetesmod_kod", 1);
    // The head is posted before the first line is priced.
    s.model().FejMemoryTable.post();
    // Prices an item on a newly appended line and then cancels that line, so no call leaves
    // anything behind for the next one.
    const auto linePrice = [&s](int tetel) {
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        const platform::Decimal netto = s.model().MemoryTable.fieldByName(QStringLiteral("netto_egysegar")).asDecimal();
        s.model().MemoryTable.cancel();
        return netto;
    };
    EXPECT_EQ(linePrice(1), dec("1200")) << "no rule yet: the default price kind";

    // The session stays open across this change. Item 1 goes from 1200 to 720 on its next line,
    // which shows that the earlier price was not reused.
    enterRule(2, "0.9", {{"fajta1", "101"}});
    EXPECT_EQ(linePrice(1), dec("720"));
    EXPECT_EQ(linePrice(3), dec("100")) << "iron is in no rule";
}

TEST_F(GroupRulesTest, EditAndDeleteNeedTheirRights)
{
    // Written straight to the table: group 1, price kind 2, multiplier 0.9. The grid sees it only
    // after the refresh.
    addRule("partner_csoport_egysegarak", 1, 2, "0.9");
    form->Rules->refresh();
    partners::RuleGrid& g = *form->Rules;
    ASSERT_EQ(g.query()->recordCount(), 1);

    setRight("e", 0);
    // The refusal comes from the cell edit itself: setData shows the message and returns false,
    // before anything is posted.
    expect("Nincs jogosultsága ehhez a művelethez!");
    const int row = 0;
    EXPECT_FALSE(g.model()->setData(g.model()->index(row, g.model()->columnOf("szorzo")), QVariant::fromValue(dec("2"))));
    setRight("e", 1);

    setRight("d", 0);
    // The right is checked before the question is asked, so the refusal is the only dialog for
    // this click.
    expect("Nincs jogosultsága ehhez a művelethez!");
    QTest::mouseClick(g.NavDelete, Qt::LeftButton);
    setRight("d", 1);
    expect("Törölhető a kijelölt tétel?", DialogButton::No);
    QTest::mouseClick(g.NavDelete, Qt::LeftButton);
    // Still 1 after two attempts, one refused for lack of the right and one answered with No.
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_egysegarak"), 1);
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    QTest::mouseClick(g.NavDelete, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_egysegarak"), 0);
}

TEST_F(GroupRulesTest, ANewGroupGetsNoRulesBeforeItIsSaved)
{
    form->Ujtetel->trigger();
    ASSERT_TRUE(form->editor().isInserting());
    // Rules are stored under their group's key, which a group being inserted does not have yet.
    // The grid is enabled again by the save.
    EXPECT_FALSE(form->Rules->isEnabled());
    typeText(form->FirstField, QStringLiteral("Új csoport"));
    form->Rogzites->trigger();
    EXPECT_TRUE(form->Rules->isEnabled());
    const QString kod = scalar("SELECT kod FROM partner_csoport WHERE lang_0000040e = 'Új csoport'");
    // The grid has moved to the key the new group received, so rules entered now belong to it.
    EXPECT_EQ(form->Rules->owner(), kod.toInt());
    EXPECT_EQ(audit("TÉTEL-CSOPORT"), QStringList{"Új tétel rögzítve: Új csoport; " + kod});
}

TEST_F(GroupRulesTest, APasteHappensOnceAndIntoItselfDoubles)
{
    partners::RuleGrid& g = *form->Rules;
    EXPECT_FALSE(g.SorokMasolasa->isEnabled()) << "nothing to copy";
    EXPECT_FALSE(g.SorokBeillesztese->isEnabled()) << "nothing copied";
    // Two rules of group 1: one without categories and one limited to level 1 category 101.
    addRule("partner_csoport_egysegarak", 1, 2, "0.9");
    addRule("partner_csoport_egysegarak", 1, 3, "1.1", 101);
    g.refresh();
    ASSERT_TRUE(g.SorokMasolasa->isEnabled());
    g.SorokMasolasa->trigger();
    EXPECT_TRUE(g.SorokBeillesztese->isEnabled());

    standOnGroup(2);
    // The copied rows outlive the change of group, and pasting them uses them up, so the action is
    // disabled afterwards.
    g.SorokBeillesztese->trigger();
    EXPECT_EQ(rules("partner_csoport_egysegarak", 2), QStringList({"2x0.9", "3x1.1"}));
    EXPECT_FALSE(g.SorokBeillesztese->isEnabled());

    standOnGroup(1);
    // The rows must be copied again after the first paste. Pasting into the source group appends
    // to its two rules and replaces nothing, which makes four.
    g.SorokMasolasa->trigger();
    g.SorokBeillesztese->trigger();
    EXPECT_EQ(rules("partner_csoport_egysegarak", 1), QStringList({"2x0.9", "3x1.1", "2x0.9", "3x1.1"}));
    EXPECT_EQ(g.query()->recordCount(), 4);
}

TEST_F(GroupRulesTest, TheGroupNameFilterTakesWildcardsLiterally)
{
    // The names come in pairs that tell a literal match from a LIKE pattern: as a pattern, "a_"
    // would also find "AB csoport" and "50%" would also find "500 forint".
    exec("INSERT INTO partner_csoport (lang_0000040e) VALUES ('A_csoport'), ('AB csoport'), ('50% kedvezmény'),"
         " ('500 forint'), ('O''Brien')");
    const auto names = [&](const QString& filter) {
        form->Edit_Nev->setText(filter);
        // The filter is applied by Return, not by setting the text.
        QTest::keyClick(form->Edit_Nev, Qt::Key_Return);
        return columnTexts(form->model(), 0);
    };
    EXPECT_EQ(names("a_"), QStringList{"A_csoport"});
    EXPECT_EQ(names("50%"), QStringList{"50% kedvezmény"});
    // The filter ignores case, and an apostrophe in it must not break the query.
    EXPECT_EQ(names("o'b"), QStringList{"O'Brien"});
    // An empty filter lists every group: the five inserted here and the two that were there
    // before.
    EXPECT_EQ(names("").size(), 7);
}

TEST_F(GroupRulesTest, ADoubleClickOnATextOpensTheMemoEditor)
{
    struct Case {
        QPlainTextEdit* memo;
        const char* field;
        const char* heading;
    };
    const Case cases[] = {
        {form->Memo_megjegyzes, "megjegyzes", "Partnercsoport megjegyzés"},
        {form->Memo_biz, "megjegyzes_biz", "Partnercsoport bizonylat megjegyzés"},
        {form->Memo_figyelmeztetes, "megjegyzes_figyelmeztetes", "Partnercsoport figyelmeztető megjegyzés"},
    };
    QString heading;
    QStringList shown;
    bool accept = true;
    // Takes the place of the memo editor. It records the heading and the text it was given, hands
    // back two fixed lines, and returns accept as the user's OK or cancel. It refers to locals of
    // this test, so it must not stay installed after the test.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& h) {
        heading = h;
        shown = lines;
        lines = QStringList{"első", "második"};
        return accept;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        form->Tabs->setCurrentIndex(2);
        // A QPlainTextEdit receives mouse events on its viewport, so the double click is sent
        // there.
        QTest::mouseDClick(c.memo->viewport(), Qt::LeftButton);
        EXPECT_EQ(heading, QString::fromUtf8(c.heading));
        ASSERT_TRUE(form->editor().isEditing());
        // The editor's lines are joined with a newline into one field.
        EXPECT_EQ(form->editor().query().fieldByName(c.field).asString(), "első\nmásodik");
        // Saving ends the edit, so each memo has to put the group into edit by itself.
        form->Rogzites->trigger();
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM partner_csoport WHERE kod = 1").arg(c.field)), "első\nmásodik");
    }

    // The editor shows the current text; leaving it without OK changes nothing.
    accept = false;
    QTest::mouseDClick(form->Memo_biz->viewport(), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({"első", "második"}));
    EXPECT_FALSE(form->editor().isEditing());

    // Taking the text puts the group into edit: the edit right applies.
    accept = true;
    setRight("e", 0);
    // The message is expected once, when the accepted text would start an edit. The stored memo
    // stays as it was.
    expect("Nincs jogosultsága ehhez a művelethez!");
    TMemo_editorForm::setRunner([](QStringList& lines, const QString&) {
        lines = QStringList{"tiltott"};
        return true;
    });
    QTest::mouseDClick(form->Memo_megjegyzes->viewport(), Qt::LeftButton);
    TMemo_editorForm::setRunner({});
    EXPECT_FALSE(form->editor().isEditing());
    EXPECT_EQ(scalar("SELECT megjegyzes FROM partner_csoport WHERE kod = 1"), "első\nmásodik");
}

TEST_F(GroupRulesTest, PickedGroupGivesCodeAndName)
{
    // SetUp has already shown the form. It is hidden so that pickRow can run it as a picker.
    form->hide();
    // Queued before pickRow is called, because pickRow returns only after a choice. The zero timer
    // fires once the event loop runs inside it.
    QTimer::singleShot(0, [this] {
        form->editor().query().locate("kod", 2, {});
        form->Kivalaszt->trigger();
    });
    pick::PickRequest req;
    // The search starts from group 1, so a result of 2 can only come from the row chosen in the
    // timer.
    req.KeresettKod = 1;
    const pick::PickResult r = form->pickRow(req);
    EXPECT_EQ(r.KivalasztottKod, "2");
    EXPECT_EQ(r.extras.value("KivalasztottNev").toString(), "Zöldségesek");
}

} // namespace
} // namespace prices_test
