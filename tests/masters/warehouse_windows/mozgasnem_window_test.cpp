/*
 * Drives the movement-type window through key presses, clicks and picker calls, then checks the
 * grid, the database, the audit log and the scripted dialogs. A main movement type is paired with
 * a "Sztornó" twin row, found by sztorno = 1 and kapcsolt_mozgas equal to the main row's kod;
 * saving and deleting the main row must carry the twin along. The fixture changes the data before
 * it builds the form, so the form never sees the unprepared rows. Expected dialogs are queued
 * before the action that opens them, and pick mode, which blocks, is driven from a zero-delay
 * timer.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "data/windows/master_editor/master_fixture.h"
#include "platform/ui/action_boundary.h"
#include "masters/mozgasnem_form.h"
#include "platform/report/report.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
const QString kCategory = QStringLiteral("MOZGÁSNEM");

// The cases rely on fixed keys that the base fixture's data already holds: 1 "Raktári bevét", 2
// "Raktári kiadás", 3 "Raktárközi mozgás", 5 "Szállítólevelés értékesítés" and 10 "Felvásárlás".
// Renumbering those rows breaks the queries below.
class MozgasnemWindowTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (10, 'Központi raktár', 1), "
             "(11, 'Bolt', 1)");
        // Together with the next update this feeds the filter case: source 10 matches rows 2 and
        // 3, and adding target 11 leaves only row 3.
        exec("UPDATE mozgasnem SET forras_raktar = 10 WHERE kod = 2");
        exec("UPDATE mozgasnem SET forras_raktar = 10, cel_raktar = 11 WHERE kod = 3");
        // Row 10 drops out of pick mode but stays in the normal list, which the printing case
        // still expects to show it.
        exec("UPDATE mozgasnem SET hasznalatban = 0 WHERE kod = 10");
        // Has to follow the updates: pick mode must hide "Sztornó Felvásárlás" as well, so the
        // twin needs the in-use mark just written to its main row.
        exec("SELECT sztorno_mozgasnem_frissites()");
        form = std::make_unique<TMozgasnemForm>(dm());
    }
    void TearDown() override
    {
        // The picker registry is reached through app::services(), not owned by this fixture, so a
        // picker left here could answer in a later test.
        app::services().picker<pick::RaktarPicker>() = nullptr;
        // The form was built on dm(), so it goes before the base class takes its own state down.
        form.reset();
        MasterFixture::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }
    master::MasterEditor& ed() { return form->editor(); }
    QStringList names() { return columnTexts(*form, 0); }
    // The row with kod 0 is left out, so the differences checked below count real movement types
    // and their twins.
    int rows() { return count("SELECT count(*) FROM mozgasnem WHERE kod <> 0"); }
    int twins() { return count("SELECT count(*) FROM mozgasnem WHERE sztorno = 1"); }
    // ASSERT_* leaves only this helper, not the calling test. After a failed lookup the caller
    // carries on with whatever row was current.
    void selectRow(const QString& name)
    {
        const int row = int(names().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGridMAIN->setCurrentIndex(form->model()->index(row, 0));
        // Proves that the dataset moved with the grid; the cases read fields through ds() and
        // would otherwise judge another row.
        ASSERT_EQ(ds().fieldByName("lang_0000040e").asString(), name);
    }
    void wireRaktar(int kod)
    {
        // kod is captured by value because the picker runs later, when the button is clicked and
        // this function has long returned.
        app::services().picker<pick::RaktarPicker>() = std::make_shared<pick::FunctionPicker>(
            [kod](const pick::PickRequest&) { return pick::PickResult{QString::number(kod), {}}; });
    }

    std::unique_ptr<TMozgasnemForm> form;
};

TEST_F(MozgasnemWindowTest, ANewMovementTypeGetsItsTwinWithTheSave)
{
    showForm(*form);
    const int before = rows();
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(ds().fieldByName("tipus").asInteger(), 1);
    EXPECT_EQ(ds().fieldByName("hasznalatban").asInteger(), 1);
    // The name is still empty, so the save must stop at this message, leave the insert open and
    // write neither the row nor a twin.
    dialogs->expect({QStringLiteral("A mozgásnem mező nem maradhat üresen!"), DialogButton::Ok, Match::Exact,
                     QStringLiteral("Tétel felviteli hiba")});
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(rows(), before);

    form->FirstField->setFocus();
    typeText(form->FirstField, QStringLiteral("Selejtezés"));
    // The insert began with tipus 1; the second button of the group changes it to 2, which both
    // the main row and the twin must then hold.
    form->TipusGroup->buttons().at(1)->click();
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    const QString kod = scalar("SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Selejtezés'");
    EXPECT_EQ(count("SELECT tipus FROM mozgasnem WHERE kod = $1", {kod.toInt()}), 2);
    EXPECT_EQ(scalar("SELECT lang_0000040e || '/' || tipus FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = $1",
                     {kod.toInt()}),
              "Sztornó Selejtezés/2");
    // One save adds two rows, the main one and its twin, yet the audit log gets a single entry,
    // for the main row.
    EXPECT_EQ(rows(), before + 2);
    EXPECT_EQ(audit(kCategory), QStringList({"Új tétel rögzítve: Selejtezés; " + kod}));
    // The list shows main rows only while the panel is open.
    EXPECT_FALSE(names().contains("Sztornó Selejtezés"));
    EXPECT_TRUE(names().contains("Selejtezés"));
}

TEST_F(MozgasnemWindowTest, DeletingAMovementTypeDeletesExactlyItsTwin)
{
    const int before = rows();
    const int twin = count("SELECT kod FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = 5");
    ASSERT_GT(twin, 0);
    // Takes the keys of all rows except 5 and its twin. Ordering the aggregate makes the text
    // comparable after the delete, so a wrongly removed row shows up even if the count happens to
    // fit.
    const QString others = scalar("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM mozgasnem "
                                  "WHERE kod NOT IN (5, $1)", {twin});
    showForm(*form);
    selectRow("Szállítólevelés értékesítés");
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(rows(), before - 2);
    EXPECT_EQ(scalar("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM mozgasnem"), others);
    EXPECT_EQ(audit(kCategory), QStringList({"Törölve: Szállítólevelés értékesítés; 5"}));
}

TEST_F(MozgasnemWindowTest, ATwinIsNeitherEditedNorDeletedAndNothingIsSaid)
{
    const int twin = count("SELECT kod FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = 1");
    // A collapsed panel lists the twins as the last picker allowed.
    form->StornoValaszthato = true;
    showForm(*form);
    ASSERT_FALSE(names().contains("Sztornó Raktári bevét"));
    // Collapses the panel. Twins appear only now, although StornoValaszthato was set before the
    // form was shown.
    form->Becsuk->trigger();
    ASSERT_TRUE(names().contains("Sztornó Raktári bevét"));
    selectRow("Sztornó Raktári bevét");
    const int before = rows();
    // Without the delete right a twin's delete is still refused before the right is asked.
    setRight("mozgasnem", "d", 0);
    key(form->DBGridMAIN, Qt::Key_Delete);
    key(form->DBGridMAIN, Qt::Key_Return);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    form->FirstField->setFocus();
    // Typing into the name field is a second way into editing besides Return; it must not open the
    // row either.
    typeText(form->FirstField, QStringLiteral("x"));
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM mozgasnem WHERE kod = $1", {twin}), "Sztornó Raktári bevét");
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_TRUE(audit(kCategory).isEmpty());
}

TEST_F(MozgasnemWindowTest, PickModeOffersTwinsOnlyWhenAllowedAndOnlyTypesInUse)
{
    QStringList listed;
    QString picked;
    auto pickWith = [&](const QVariantMap& presets) {
        // pickRow does not return until the form is closed, so the keystrokes are queued first and
        // run inside its event loop. The list is copied there too, while the pick filters are in
        // force.
        QTimer::singleShot(0, form.get(), [&] {
            listed = names();
            selectRow("Sztornó Raktári kiadás");
            key(form->DBGridMAIN, Qt::Key_Return);
        });
        watchdog(form.get());
        pick::PickRequest req;
        req.presets = presets;
        picked = form->pickRow(req).KivalasztottKod;
    };
    pickWith({{"StornoValaszthato", true}});
    EXPECT_TRUE(listed.contains("Sztornó Raktári kiadás"));
    EXPECT_FALSE(listed.contains("Felvásárlás"));          // not in use
    EXPECT_FALSE(listed.contains("Sztornó Felvásárlás"));
    EXPECT_EQ(picked, scalar("SELECT kod FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = 2"));

    // A contract's picker: no twins, "Kiadás" preset.
    QTimer::singleShot(0, form.get(), [&] {
        listed = names();
        form->reject();
    });
    watchdog(form.get());
    pick::PickRequest req;
    // The type filter counts from zero: 1 selects "Kiadás" here, and 0 selects "Bevét" in the
    // printing case.
    req.presets = {{"StornoValaszthato", false}, {"TipusSzuro", 1}};
    // Rejecting the form must yield an empty code, which callers can tell from a chosen row.
    EXPECT_TRUE(form->pickRow(req).KivalasztottKod.isEmpty());
    EXPECT_EQ(form->SzuroTipusCombo->currentText(), "Kiadás");
    EXPECT_FALSE(listed.join(",").contains("Sztornó"));
    EXPECT_TRUE(listed.contains("Raktári kiadás"));
    EXPECT_FALSE(listed.contains("Raktári bevét"));
}

TEST_F(MozgasnemWindowTest, WarehouseFiltersAndTheirClearing)
{
    showForm(*form);
    wireRaktar(10);
    form->SzuroForrasRaktarButton->click();
    EXPECT_EQ(form->SzuroForrasRaktarEdit->text(), "Központi raktár");
    EXPECT_EQ(names(), QStringList({"Raktári kiadás", "Raktárközi mozgás"}));
    wireRaktar(11);
    form->SzuroCelRaktarButton->click();
    // The two filters narrow each other: rows 2 and 3 have source 10, but only row 3 also has
    // target 11.
    EXPECT_EQ(names(), QStringList({"Raktárközi mozgás"}));
    EXPECT_EQ(ed().filterLine(), "Szűrő: Forrás raktár = Központi raktár  *  Cél raktár = Bolt");

    // The collapsed bar blinks while a warehouse filter is set.
    form->Timer1Timer();
    EXPECT_TRUE(form->isBarHighlighted());
    form->Timer1Timer();
    EXPECT_FALSE(form->isBarHighlighted());

    form->SzuroTorlesButton->click();
    EXPECT_TRUE(form->SzuroForrasRaktarEdit->text().isEmpty());
    EXPECT_TRUE(form->SzuroCelRaktarEdit->text().isEmpty());
    EXPECT_EQ(form->SzuroTipusCombo->currentIndex(), -1);
    // Eleven is the number of main rows; the one not in use counts, the twins do not.
    EXPECT_EQ(names().size(), 11);
    form->Timer1Timer();
    EXPECT_FALSE(form->isBarHighlighted());

    // Delete in a filter edit clears that filter.
    wireRaktar(10);
    form->SzuroForrasRaktarButton->click();
    // The bar has been collapsed so far; it is opened so that its edit can take the focus and the
    // Delete key.
    form->toggleFilterBar();
    form->SzuroForrasRaktarEdit->setFocus();
    key(form->SzuroForrasRaktarEdit, Qt::Key_Delete);
    EXPECT_EQ(form->ForrasRaktarSzuro, 0);
    EXPECT_EQ(names().size(), 11);
}

TEST_F(MozgasnemWindowTest, DefaultWarehousesByPickerAndTheTypesControls)
{
    showForm(*form);
    // An incoming type has only a target warehouse and an outgoing one only a source, so the
    // unused side is locked. The transfer row further down uses both.
    selectRow("Raktári bevét");
    EXPECT_FALSE(form->ForrasRaktarButton->isEnabled());
    EXPECT_TRUE(form->CelRaktarButton->isEnabled());
    EXPECT_FALSE(form->ForrasRaktarEdit->isEnabled());
    selectRow("Raktári kiadás");
    EXPECT_TRUE(form->ForrasRaktarButton->isEnabled());
    EXPECT_FALSE(form->CelRaktarButton->isEnabled());
    EXPECT_FALSE(form->CelRaktarEdit->isEnabled());
    EXPECT_EQ(form->ForrasRaktarEdit->text(), "Központi raktár");

    selectRow("Raktárközi mozgás");
    wireRaktar(11);
    // Choosing a warehouse puts the browsed row into edit state by itself; no edit() call comes
    // before it.
    QTest::mouseClick(form->ForrasRaktarButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(form->ForrasRaktarEdit->text(), "Bolt");
    form->CelRaktarEdit->setFocus();
    key(form->CelRaktarEdit, Qt::Key_Delete);
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Joining with || gives NULL if either side is NULL, so "11/0" also proves that the cleared
    // target is stored as 0.
    EXPECT_EQ(scalar("SELECT forras_raktar || '/' || cel_raktar FROM mozgasnem WHERE kod = 3"), "11/0");
    // The twin followed its main row.
    EXPECT_EQ(scalar("SELECT forras_raktar || '/' || cel_raktar FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = 3"),
              "11/0");
}

TEST_F(MozgasnemWindowTest, ThePrintedListShowsTheTwinsEvenWhenTheScreenDoesNot)
{
    QStringList printed;
    QString filter;
    // Replaces the report output with a reader that walks the data source as printing would. It
    // holds references to the two locals above, so it is taken out again right after the key
    // press.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        filter = r.report->control("QRLabel_szuro")->caption;
        platform::report::DataSource* src = r.report->dataSource;
        for (src->first(); !src->eof(); src->next()) printed << src->value("lang_0000040e").toString();
    });
    showForm(*form);
    form->setTipusSzuro(0);
    ASSERT_EQ(names(), QStringList({"Felvásárlás", "Raktári bevét"}));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    master::setListReportRunner({});
    // Two main rows pass the filter and each brings its twin: 2 + 2 = 4. Afterwards the screen
    // must be back to the two main rows.
    EXPECT_EQ(printed.size(), 4);
    EXPECT_TRUE(printed.contains("Sztornó Raktári bevét"));
    EXPECT_EQ(filter, "Szűrő: Tipus = Bevét");
    EXPECT_EQ(names(), QStringList({"Felvásárlás", "Raktári bevét"}));
    EXPECT_TRUE(form->CsakNemStorno);
}

// One refused operation: the right to take away, the key press that needs it, and the name shown
// for the case.
struct RightsCase {
    const char* name;
    const char* right;
    enum Op { Insert, EditByEnter, Delete } op;
};

class MozgasnemRightsTest : public MozgasnemWindowTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(MozgasnemRightsTest, RefusedWithTheMessageAndNothingWritten)
{
    const RightsCase& c = GetParam();
    setRight("mozgasnem", c.right, 0);
    showForm(*form);
    selectRow("Raktári bevét");
    const int before = rows();
    // The delete case queues no answer to "Törölhető a kijelölt tétel?", because the refusal has
    // to come before that question.
    expect(kNoRight);
    switch (c.op) {
    case RightsCase::Insert: key(form->DBGridMAIN, Qt::Key_Insert); break;
    case RightsCase::EditByEnter: key(form->DBGridMAIN, Qt::Key_Return); break;
    case RightsCase::Delete: key(form->DBGridMAIN, Qt::Key_Delete); break;
    }
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(audit(kCategory).isEmpty());
}

// The last argument turns the name field into the test's suffix, such as
// Table/MozgasnemRightsTest.RefusedWithTheMessageAndNothingWritten/NoEditRight. GoogleTest needs
// these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, MozgasnemRightsTest,
                         ::testing::Values(RightsCase{"NoInsertRight", "i", RightsCase::Insert},
                                           RightsCase{"NoEditRight", "e", RightsCase::EditByEnter},
                                           RightsCase{"NoDeleteRight", "d", RightsCase::Delete}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
