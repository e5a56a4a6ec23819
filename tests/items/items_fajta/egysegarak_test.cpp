/*
 * Drives the price kind editor through its grid, fields and buttons, then checks the stored rows,
 * the audit entries and the dialogs. The fixture adds currencies and builds the form; a test shows
 * it, works through the small helpers and reads the outcome with SQL or from the dataset state.
 * Answers to dialogs are queued before the key or click that raises them. The main rule under test
 * is one default kind per currency, kept on saving, on deleting and by the database itself.
 * Rights, formulas, recomputation, sorting and picking a row follow.
 */
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "items/egysegarak_form.h"
#include "data/windows/master_editor/master_fixture.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
const QString kDelete = QStringLiteral("Törölhető a kijelölt tétel?");
// Asked only after a Yes to the first question; the kind is deleted when both are answered with
// Yes.
const QString kDeleteSecond = QStringLiteral(
    "Az egységártörlés a tételek egységár értékeinek végleges törlését vonja magaután. Indulhat a törlés ?");
const QString kRecompute = QStringLiteral(
    "Azérték képlet alapján mező tartalma megváltozott, kívánja elindítani a tételtörzsre vonatkozó aktuálizálást?");

// The seed has 1 "Kiskereskedelmi ár" (HUF, default) and 2 "Nagykereskedelmi
// ár" (HUF); the fixture adds EUR with one default price kind.
class PriceKindsTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // USD gets no price kind here, so a test can create the first one of that currency.
        exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró'), ('USD', 'Dollár')");
        // The code is fixed at 20 because the pick test expects exactly that value back.
        exec("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (20, 'Euró lista', 'EUR', 1)");
        // The form is built here but not shown. Rows that a test needs in the list are inserted
        // before it calls showForm().
        form = std::make_unique<TEgysegarakForm>(dm());
    }
    void TearDown() override
    {
        // The form uses the fixture's data module and has to be destroyed first.
        form.reset();
        MasterFixture::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }
    QString defaults(const QString& deviza)
    {
        // Joins the names of the default kinds of one currency. Two defaults would come back as
        // "A,B", so comparing with a single name also proves that there is just one.
        return scalar("SELECT string_agg(lang_0000040e, ',' ORDER BY kod) FROM egysegarak"
                      " WHERE alapertelmezett = 1 AND deviza_nev = $1",
                      {deviza});
    }
    void selectRow(const QString& name)
    {
        const int row = int(columnTexts(*form, 0).indexOf(name));
        // indexOf() gives -1 for a name that is not in the list.
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGridMAIN->setCurrentIndex(form->model()->index(row, 0));
        // Makes sure that the dataset moved along with the grid; the steps after this act on its
        // current row.
        ASSERT_EQ(ds().fieldByName("lang_0000040e").asString(), name);
    }
    // Clicks near the left edge at half height, where the box is drawn. The centre of a wide check
    // box can lie beyond its label, where a click does nothing.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    void typeName(const QString& name)
    {
        form->FirstField->setFocus();
        form->FirstField->selectAll();
        QTest::keyClicks(form->FirstField, name);
    }
    void post() { QTest::mouseClick(form->RogzitesButton, Qt::LeftButton); }
    void newKind(const QString& name, const QString& deviza, bool def = false)
    {
        key(form->DBGridMAIN, Qt::Key_Insert);
        ASSERT_EQ(ds().state(), DatasetState::Insert);
        EXPECT_TRUE(form->DevizaCombo->isEnabled());
        typeName(name);
        // The currency is chosen before the mark is set, because a kind marked as default refuses
        // a change of currency.
        choose(form->DevizaCombo, deviza);
        if (def) tick(form->AlapertelmezettCheck);
        post();
        // Back in Browse means that the save went through; a refused one would leave the row open.
        ASSERT_EQ(ds().state(), DatasetState::Browse);
    }

    std::unique_ptr<TEgysegarakForm> form;
};

// Neither kind is ticked by hand. The first one of USD is marked by the save, the second must not
// take the mark over.
TEST_F(PriceKindsTest, FirstKindOfACurrencyBecomesItsDefault)
{
    showForm(*form);
    newKind("Dollar lista", "USD");
    EXPECT_EQ(defaults("USD"), "Dollar lista");
    newKind("Dollar akcio", "USD");
    EXPECT_EQ(defaults("USD"), "Dollar lista");
    EXPECT_EQ(scalar("SELECT deviza_nev FROM egysegarak WHERE lang_0000040e = 'Dollar akcio'"), "USD");
    // The currency can be chosen only while inserting.
    EXPECT_FALSE(form->DevizaCombo->isEnabled());
    EXPECT_EQ(audit("EGYSÉGÁRAK").size(), 2);
}

TEST_F(PriceKindsTest, ASecondHufDefaultLeavesOneAndEurUntouched)
{
    showForm(*form);
    selectRow("Nagykereskedelmi ár");
    tick(form->AlapertelmezettCheck);
    post();
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(defaults("HUF"), "Nagykereskedelmi ár");
    EXPECT_EQ(defaults("EUR"), "Euró lista");
    // The default's mark is not taken off by hand.
    tick(form->AlapertelmezettCheck);
    // The click has no effect on the field: a default loses its mark when another kind of the
    // currency takes it.
    EXPECT_EQ(ds().fieldByName("alapertelmezett").asInteger(), 1);
    // The click may have opened the row for editing, so the edit is cancelled before the stored
    // state is read.
    if (ds().state() == DatasetState::Edit) form->Visszavonas->trigger();
    EXPECT_EQ(defaults("HUF"), "Nagykereskedelmi ár");
}

TEST_F(PriceKindsTest, ADefaultKeepsItsCurrency)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    typeName("Uj alap");
    tick(form->AlapertelmezettCheck);
    expect("Alapértelmezett egységár deviza besorolása nem módosítható!");
    // The method itself shows the refusal, which is why the message is expected just before the
    // call.
    EXPECT_FALSE(form->DevizaValaszthato());
    form->Visszavonas->trigger();
    key(form->DBGridMAIN, Qt::Key_Insert);
    // A new row without the mark may choose again, so the refusal hangs on the row and not on the
    // form.
    EXPECT_TRUE(form->DevizaValaszthato());
    form->Visszavonas->trigger();
}

TEST_F(PriceKindsTest, TheDatabaseKeepsOneDefaultPerCurrency)
{
    // Kind 1 is already the HUF default, so a second mark is rejected even when the form is not
    // involved. The insert below passes because USD has none.
    EXPECT_THROW(exec("UPDATE egysegarak SET alapertelmezett = 1 WHERE kod = 2"), platform::db::DbError);
    EXPECT_NO_THROW(exec("INSERT INTO egysegarak (lang_0000040e, deviza_nev, alapertelmezett) VALUES ('USD', 'USD', 1)"));
}

TEST_F(PriceKindsTest, DeletingTheDefaultPromotesTheLowestCode)
{
    // HUF now has the kinds 1, 2 and 30. Once 1 is deleted, 2 is the lowest code left and takes
    // the mark.
    exec("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev) VALUES (30, 'Akciós ár', 'HUF')");
    exec("INSERT INTO tetel (kod, lang_0000040e) VALUES (900, 'Próba')");
    // The new item received its price row for kind 1 without an insert of its own, so the delete
    // has something to remove.
    ASSERT_EQ(count("SELECT count(*) FROM tetel_egysegar WHERE egysegar_kod = 1"), 1);
    showForm(*form);
    selectRow("Kiskereskedelmi ár");
    expect(kDelete, DialogButton::Yes);
    expect(kDeleteSecond, DialogButton::Yes);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE kod = 1"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egysegar WHERE egysegar_kod = 1"), 0);
    EXPECT_EQ(defaults("HUF"), "Nagykereskedelmi ár");
    EXPECT_EQ(defaults("EUR"), "Euró lista");
    EXPECT_EQ(audit("EGYSÉGÁRAK"), QStringList({"Törölve: Kiskereskedelmi ár; 1"}));
    // The list shows the promotion.
    selectRow("Nagykereskedelmi ár");
    EXPECT_TRUE(form->AlapertelmezettCheck->isChecked());
}

// The Yes to the first question is not enough: the kind stays and no audit entry is written.
TEST_F(PriceKindsTest, NoToTheSecondQuestionDeletesNothing)
{
    showForm(*form);
    selectRow("Nagykereskedelmi ár");
    expect(kDelete, DialogButton::Yes);
    expect(kDeleteSecond, DialogButton::No);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE kod = 2"), 1);
    EXPECT_TRUE(audit("EGYSÉGÁRAK").isEmpty());
}

TEST_F(PriceKindsTest, APromotionThatFailsTakesTheDeleteBack)
{
    // The promotion runs in the delete's transaction: when it cannot be
    // written, the price kind (and its item prices) stay.
    exec("CREATE FUNCTION teszt_tiltas() RETURNS trigger LANGUAGE plpgsql AS $$"
         " BEGIN RAISE EXCEPTION 'tiltva'; END $$");
    // Blocks updates only. The delete itself can run, and the failure comes from the update that
    // would mark the next default.
    exec("CREATE TRIGGER teszt_tiltas BEFORE UPDATE ON egysegarak FOR EACH ROW EXECUTE FUNCTION teszt_tiltas()");
    showForm(*form);
    selectRow("Kiskereskedelmi ár");
    expect(kDelete, DialogButton::Yes);
    expect(kDeleteSecond, DialogButton::Yes);
    expectContaining("tiltva");
    expectContaining("tiltva");
    key(form->DBGridMAIN, Qt::Key_Delete);
    dialogs->unanswered(); // the refusal may be reported once or twice
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE kod = 1"), 1);
    EXPECT_EQ(defaults("HUF"), "Kiskereskedelmi ár");
}

// What the user may not do is refused with the message and writes nothing.
struct PriceRightsCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters or digits.
    const char* name;
    const char* right;
    enum Op { Insert, Edit, Delete } op;
};

class PriceKindsRightsTest : public PriceKindsTest, public ::testing::WithParamInterface<PriceRightsCase> {};

TEST_P(PriceKindsRightsTest, RefusedWithTheMessage)
{
    const PriceRightsCase& c = GetParam();
    // Withdrawn before the form is shown; the other rights stay as the fixture set them.
    setRight("egysar", c.right, 0);
    showForm(*form);
    selectRow("Nagykereskedelmi ár");
    // Codes and names of all kinds in one string, so an added, removed or renamed row shows up in
    // the comparison.
    const QString before = scalar("SELECT string_agg(kod::text || lang_0000040e, ',' ORDER BY kod) FROM egysegarak");
    expect(kNoRight);
    switch (c.op) {
    case PriceRightsCase::Insert: key(form->DBGridMAIN, Qt::Key_Insert); break;
    case PriceRightsCase::Edit: key(form->DBGridMAIN, Qt::Key_Return); break;
    case PriceRightsCase::Delete: key(form->DBGridMAIN, Qt::Key_Delete); break;
    }
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT string_agg(kod::text || lang_0000040e, ',' ORDER BY kod) FROM egysegarak"), before);
    EXPECT_TRUE(audit("EGYSÉGÁRAK").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, PriceKindsRightsTest,
                         ::testing::Values(PriceRightsCase{"NoInsert", "i", PriceRightsCase::Insert},
                                           PriceRightsCase{"NoEdit", "e", PriceRightsCase::Edit},
                                           PriceRightsCase{"NoDelete", "d", PriceRightsCase::Delete}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriceKindsTest, FormulaTwoTicksReadOnlyAndAsksOnceAfterSaving)
{
    showForm(*form);
    selectRow("Nagykereskedelmi ár");
    key(form->DBGridMAIN, Qt::Key_Return);
    ASSERT_EQ(ds().state(), DatasetState::Edit);
    choose(form->KepletCombo, "Legutolsó beszerzésiár + haszonkulcs %");
    // The first formula ticks the box, and changing to another formula leaves it ticked.
    EXPECT_TRUE(form->CsakOlvashatoCheck->isChecked());
    choose(form->KepletCombo, "Legutolsó beszerzésiár");
    EXPECT_TRUE(form->CsakOlvashatoCheck->isChecked());
    expect(kRecompute, DialogButton::No);
    post();
    // The last choice was saved, formula 1 with read-only 1, although the recomputation was
    // declined.
    EXPECT_EQ(scalar("SELECT automatikus_ertek || '/' || csak_olvashato FROM egysegarak WHERE kod = 2"), "1/1");

    // Only the name: no question.
    key(form->DBGridMAIN, Qt::Key_Return);
    // No answer is queued for this save or the next, so a question here would be an unexpected
    // dialog.
    typeName("Nagyker");
    post();
    // A new kind without a formula after another's formula changed: none.
    key(form->DBGridMAIN, Qt::Key_Insert);
    typeName("Harmadik");
    post();
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE lang_0000040e IN ('Nagyker', 'Harmadik')"), 2);
}

TEST_F(PriceKindsTest, RecomputationFollowsTheFormulaAndStopsWhenAsked)
{
    // Formula 2 is the last purchase price plus margin: 1000 with 10 percent gives 1100. It is set
    // in SQL, so no question about recomputing comes up.
    exec("UPDATE egysegarak SET automatikus_ertek = '2' WHERE kod = 2");
    exec("INSERT INTO tetel (kod, lang_0000040e, utolsobeszerzesiar, haszonkulcs) VALUES"
         " (901, 'Alma', 1000, 10), (902, 'Barack', 2000, 10), (903, 'Citrom', 3000, 10)");
    showForm(*form);
    // Stop after the first item: the second is left as it was.
    form->AktualizalLepes = [this](int position) {
        // This runs in the middle of the recomputation, while the stop button replaces the start
        // button and the grid is locked.
        EXPECT_TRUE(form->Megszakitas->isVisible());
        EXPECT_FALSE(form->Aktualizal->isVisible());
        EXPECT_FALSE(form->DBGridMAIN->isEnabled());
        // Position 1 is the first item. Its price is kept, and the other two stay at 0.
        if (position == 1) form->Megszakitas->trigger();
    };
    form->Aktualizal->trigger();
    EXPECT_EQ(scalar("SELECT string_agg(egysegar::text, ',' ORDER BY tetel_kod) FROM tetel_egysegar"
                     " WHERE egysegar_kod = 2 AND tetel_kod > 900"),
              "1100.0000,0.0000,0.0000");
    EXPECT_TRUE(form->Aktualizal->isVisible());
    EXPECT_FALSE(form->Megszakitas->isVisible());
    EXPECT_TRUE(form->DBGridMAIN->isEnabled());
    EXPECT_TRUE(form->Kilepes->isEnabled());
    EXPECT_FALSE(form->Visszavonas->isEnabled());

    // Without this the second run would stop after its first item too.
    form->AktualizalLepes = {};
    form->Aktualizal->trigger();
    EXPECT_EQ(scalar("SELECT string_agg(egysegar::text, ',' ORDER BY tetel_kod) FROM tetel_egysegar"
                     " WHERE egysegar_kod = 2 AND tetel_kod > 900"),
              "1100.0000,2200.0000,3300.0000");
}

TEST_F(PriceKindsTest, NamesSortTheHungarianWay)
{
    exec("INSERT INTO egysegarak (lang_0000040e, deviza_nev) VALUES ('Zebra', 'HUF'), ('Ábel', 'HUF'),"
         " ('abel', 'HUF'), ('Csaba', 'HUF'), ('Cukor', 'HUF'), ('Öcsi', 'HUF'), ('Ozor', 'HUF')");
    showForm(*form);
    QStringList names = columnTexts(*form, 0);
    // The seeded names and the one from the fixture contain a space and drop out, leaving the
    // seven inserted here.
    names.removeIf([](const QString& n) { return n.contains(' '); });
    // "Cs" counts as a letter of its own after "C", so Cukor comes before Csaba, and "Ö" follows
    // "O". "Á" sorts with "A" and only decides between otherwise equal names.
    EXPECT_EQ(names, QStringList({"abel", "Ábel", "Cukor", "Csaba", "Ozor", "Öcsi", "Zebra"}));
}

TEST_F(PriceKindsTest, PickReturnsTheNameAndMarks)
{
    pick::PickResult result;
    // pickRow() does not return until a row is chosen, so the choice is scheduled beforehand and
    // runs once events are handled inside the call.
    QTimer::singleShot(0, form.get(), [&] {
        selectRow("Euró lista");
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    result = form->pickRow({});
    EXPECT_EQ(result.KivalasztottKod, "20");
    EXPECT_EQ(result.extras.value("KivalasztottNev").toString(), "Euró lista");
    EXPECT_EQ(result.extras.value("alapertelmezett").toInt(), 1);
}

} // namespace
