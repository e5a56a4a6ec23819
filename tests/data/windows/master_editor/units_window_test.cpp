/*
 * Runs TMennyisegi_egysegForm through rights, saving, deleting, sorting, picking, closing and
 * printing, on the six units that the base fixture supplies. SetUp only builds the form; a test
 * either shows it with showForm or lets pickRow open it. Since pickRow blocks until the window
 * closes, the user's steps are queued on a zero timer beforehand, with a watchdog to end a pick
 * that hangs. Boxes are scripted before the step that raises them, and results are checked in the
 * dataset, the table and the audit log.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "items/mennyisegi_egyseg_form.h"
#include "platform/report/report.h"
#include "master_fixture.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
// Category under which this window's audit rows are stored and read back.
const QString kCategory = QStringLiteral("MENNYISÉGI EGYSÉG");

class UnitsWindowTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        form = std::make_unique<TMennyisegi_egysegForm>(dm());
    }
    // The form goes first because it works on the data module owned by the base fixture.
    void TearDown() override
    {
        form.reset();
        MasterFixture::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }
    int units() { return count("SELECT count(*) FROM mennyisegi_egyseg"); }
    // Selects the grid row whose Hungarian name is `name`.
    void selectRow(const QString& name)
    {
        // Looks the row up in the texts shown now, so it works under any sort order. A failed
        // ASSERT leaves only this helper, not the calling test.
        const int row = int(columnTexts(*form, 0).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGridMAIN->setCurrentIndex(form->model()->index(row, 0));
        // Confirms that the dataset followed the grid, since edits and deletes act on the
        // dataset's current record.
        ASSERT_EQ(ds().fieldByName("lang_0000040e").asString(), name);
    }
    // A click on the box itself (the control is wider than its box and text).
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    // The old text is selected first, so the typed name replaces it instead of being added to it.
    void typeName(const QString& name)
    {
        form->FirstField->setFocus();
        form->FirstField->selectAll();
        QTest::keyClicks(form->FirstField, name);
    }

    std::unique_ptr<TMennyisegi_egysegForm> form;
};

// Rights, mandatory field and audit rows, each a row of one table: what
// the user does, the box expected, and what the table and log show after.
struct RightsCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    const char* right; // the right taken away, or ""
    enum Op { Insert, EditByEnter, Delete } op;
    // True when the missing right must stop the operation with a box; false for the delete that is
    // allowed but answered with No.
    bool refused;
};

// Joins the window fixture with a parameter, so each table row runs with a database and form set
// up afresh.
class UnitsRightsTest : public UnitsWindowTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(UnitsRightsTest, RefusedWithTheMessageAndNothingWritten)
{
    const RightsCase& c = GetParam();
    // An empty string has the terminator as its first character, so the case without a missing
    // right changes nothing. The right must be taken before the form is shown, because the buttons
    // are checked straight after.
    if (*c.right) setRight("mee", c.right, 0);
    showForm(*form);
    EXPECT_EQ(form->Ujtetel->isEnabled(), QString(c.right) != "i");
    EXPECT_EQ(form->Torles->isEnabled(), QString(c.right) != "d");
    selectRow("kg");
    const int before = units();
    // Without the insert right the button is disabled, but the Insert key on the grid still leads
    // to the box, so each refused case expects one.
    if (c.refused) expect(kNoRight);
    switch (c.op) {
    case RightsCase::Insert: key(form->DBGridMAIN, Qt::Key_Insert); break;
    case RightsCase::EditByEnter: key(form->DBGridMAIN, Qt::Key_Return); break;
    case RightsCase::Delete:
        // Only an allowed delete gets as far as the question. Answering No must leave the count
        // and the log as they were, just like a refusal.
        if (!c.refused) expect("Törölhető a kijelölt tétel?", DialogButton::No);
        key(form->DBGridMAIN, Qt::Key_Delete);
        break;
    }
    if (c.refused) {
        EXPECT_EQ(ds().state(), DatasetState::Browse);
        EXPECT_TRUE(form->Kilepes->isEnabled());
    }
    EXPECT_EQ(units(), before);
    EXPECT_TRUE(audit(kCategory).isEmpty());
}

// The last argument names each test after its name field instead of a running index.
INSTANTIATE_TEST_SUITE_P(Table, UnitsRightsTest,
                         ::testing::Values(RightsCase{"NoInsertRight", "i", RightsCase::Insert, true},
                                           RightsCase{"NoEditRight", "e", RightsCase::EditByEnter, true},
                                           RightsCase{"NoDeleteRight", "d", RightsCase::Delete, true},
                                           RightsCase{"DeleteAnsweredNo", "", RightsCase::Delete, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitsWindowTest, WithoutEditRightARowCanStillBePicked)
{
    setRight("mee", "e", 0);
    pick::PickResult result;
    QTimer::singleShot(0, form.get(), [&] {
        selectRow("l");
        // In a pick Return chooses the row, while in the normal window it opens an edit. That is
        // why the missing edit right raises no box here.
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    result = form->pickRow({});
    EXPECT_EQ(result.KivalasztottKod, "3");
    // Pick mode ends with the pick, so the same form can serve as a normal window afterwards.
    EXPECT_FALSE(form->editor().KivalasztoMod);
}

TEST_F(UnitsWindowTest, EmptyNameIsRefusedAndTheRowStaysInInsert)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->isEditPanelOpen());
    EXPECT_FALSE(form->Kilepes->isEnabled());
    EXPECT_TRUE(form->Visszavonas->isEnabled());
    dialogs->expect({QStringLiteral("A mennyiségi egység mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->FirstField->hasFocus());
    // The six units of the base data; the refused save added nothing.
    EXPECT_EQ(units(), 6);
    EXPECT_TRUE(audit(kCategory).isEmpty());
}

TEST_F(UnitsWindowTest, ASecondDefaultLeavesExactlyOne)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    typeName("doboz");
    choose(form->NavCombo, "CARTON");
    tick(form->AlapertelmezettCheck);
    // The tick reaches the dataset at once, before the record is saved.
    EXPECT_EQ(ds().fieldByName("alapertelmezett").asInteger(), 1);
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    // The result is a single name only if the old default lost its mark in the same save; two
    // marked rows would give a list.
    EXPECT_EQ(scalar("SELECT string_agg(lang_0000040e, ',') FROM mennyisegi_egyseg WHERE alapertelmezett = 1"),
              "doboz");
    EXPECT_EQ(scalar("SELECT nav_code FROM mennyisegi_egyseg WHERE lang_0000040e = 'doboz'"), "CARTON");
    // The list was read again: the old default shows unticked, and the
    // window stays on the new row.
    EXPECT_EQ(ds().fieldByName("lang_0000040e").asString(), "doboz");
    selectRow("db");
    EXPECT_FALSE(form->AlapertelmezettCheck->isChecked());

    // Marking an existing row moves the mark again.
    selectRow("kg");
    // No edit is opened beforehand: a tick on a browsed row is enough for the save button to store
    // the change.
    tick(form->AlapertelmezettCheck);
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT string_agg(lang_0000040e, ',') FROM mennyisegi_egyseg WHERE alapertelmezett = 1"), "kg");
}

TEST_F(UnitsWindowTest, TheDatabaseKeepsAtMostOneDefault)
{
    // "db" already holds the mark, so a second one is refused by the database itself, even for a
    // write that goes around the editor.
    EXPECT_THROW(exec("UPDATE mennyisegi_egyseg SET alapertelmezett = 1 WHERE kod = 2"), platform::db::DbError);
}

TEST_F(UnitsWindowTest, AuditRowsForInsertEditAndDeleteAfterTheWrite)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    typeName("rekesz");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    // The key is generated by the database, so it is read back for the checks and audit texts
    // below.
    const QString kod = scalar("SELECT kod FROM mennyisegi_egyseg WHERE lang_0000040e = 'rekesz'");
    ASSERT_FALSE(kod.isEmpty());
    EXPECT_EQ(scalar("SELECT c_userid FROM mennyisegi_egyseg WHERE kod = $1", {kod.toInt()}), "teszt");

    // Return acts on the current row, so this relies on the window staying on the new row after
    // the save.
    key(form->DBGridMAIN, Qt::Key_Return); // edit
    ASSERT_EQ(ds().state(), DatasetState::Edit);
    typeName("rekesz2");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT m_userid FROM mennyisegi_egyseg WHERE kod = $1", {kod.toInt()}), "teszt");

    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod = $1", {kod.toInt()}), 0);

    // A unit an item uses cannot go: the refusal leaves no "Törölve: " row.
    exec("INSERT INTO tetel (kod, lang_0000040e, mennyisegi_egyseg) VALUES (900, 'Próba', 2)");
    form->editor().Frissit();
    selectRow("kg");
    // Three boxes in this order: the question, the window's own explanation, then the general
    // error box.
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    expectContaining("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.");
    expectContaining("[DbError]"); // the plain form: the general handler too
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod = 2"), 1);

    // Each text has the name as it was at that moment: "rekesz" on insert, "rekesz2" after the
    // edit and on delete. The list is compared whole, so a row for the refused delete of "kg"
    // would fail it.
    EXPECT_EQ(audit(kCategory), QStringList({"Új tétel rögzítve: rekesz; " + kod, "Módosítás rögzítve: rekesz2; " + kod,
                                             "Törölve: rekesz2; " + kod}));
}

TEST_F(UnitsWindowTest, TitleClickSortsAscendingThenDescending)
{
    showForm(*form);
    EXPECT_EQ(form->editor().RendezoMezo, "lang_0000040e");
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"csomag", "db", "kg", "l", "m", "óra"}));
    clickTitle(*form, 1);
    // The field reads 2 while the list is ascending and 1 after the second click makes it
    // descending; the header arrow is checked separately against the order shown.
    EXPECT_EQ(form->editor().RendezesIrany, 2);
    EXPECT_EQ(columnTexts(*form, 1), QStringList({"hour", "kg", "l", "m", "pack", "pcs"}));
    EXPECT_EQ(form->DBGridMAIN->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(form->DBGridMAIN->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(*form, 1);
    EXPECT_EQ(form->editor().RendezesIrany, 1);
    EXPECT_EQ(columnTexts(*form, 1), QStringList({"pcs", "pack", "m", "l", "kg", "hour"}));
    EXPECT_EQ(form->DBGridMAIN->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending, with the direction it was left in.
    clickTitle(*form, 0);
    EXPECT_EQ(form->editor().RendezoMezo, "lang_0000040e");
}

TEST_F(UnitsWindowTest, DoubleClickPicksWithThePanelClosedAndKilepesPicksNothing)
{
    form->editor().KeresettKod = 4;
    // Starts as true, the failing value, so the check after the pick also proves that the queued
    // steps ran.
    bool panelOpen = true;
    QTimer::singleShot(0, form.get(), [&] {
        panelOpen = form->isEditPanelOpen();
        EXPECT_TRUE(form->Kivalaszt->isVisible());
        EXPECT_EQ(ds().fieldByName("kod").asInteger(), 4); // positioned on KeresettKod
        // Sorted by name the list starts "csomag", "db", so row 1 is the unit with kod 1. The pick
        // must return this row and not the one it was positioned on.
        doubleClickRow(form->DBGridMAIN, 1);
    });
    watchdog(form.get());
    pick::PickRequest req;
    req.KeresettKod = 4;
    pick::PickResult result = form->pickRow(req);
    EXPECT_FALSE(panelOpen);
    EXPECT_EQ(result.KivalasztottKod, "1"); // "db" is the second row by name
    EXPECT_FALSE(form->isVisible());

    // Leaving by Kilepes must give an empty code, although a row was current and an earlier pick
    // on this form had returned "1".
    QTimer::singleShot(0, form.get(), [&] { form->Kilepes->trigger(); });
    watchdog(form.get());
    result = form->pickRow({});
    EXPECT_TRUE(result.KivalasztottKod.isEmpty());

    // Opened from the menu afterwards, it is no picker.
    showForm(*form);
    EXPECT_FALSE(form->editor().KivalasztoMod);
    EXPECT_TRUE(form->isEditPanelOpen());
}

TEST_F(UnitsWindowTest, ThroughThePickContract)
{
    // The picker asks for the window through a function and gets a plain pointer; the fixture
    // remains the owner. The slot is emptied after the pick, so it does not outlast the form.
    app::services().picker<pick::MennyisegiEgysegPicker>() = std::make_shared<master::FormPicker>([this] { return form.get(); });
    QTimer::singleShot(0, form.get(), [&] {
        selectRow("m");
        form->Kivalaszt->trigger();
    });
    watchdog(form.get());
    const pick::PickResult r = pick::MennyisegiEgysegPicker::pick({});
    app::services().picker<pick::MennyisegiEgysegPicker>() = nullptr;
    EXPECT_EQ(r.KivalasztottKod, "4");

    // With the slot empty again, the same call shows the shared notice and returns a result that
    // counts as not picked.
    expect("Ez a funkció ebben a változatban még nem érhető el.");
    EXPECT_FALSE(pick::MennyisegiEgysegPicker::pick({}).picked());

    // The fake a caller's test wires in the window's place.
    pick::PickRequest seen;
    // This picker is a plain function, so no window opens. It stores the request in a local by
    // reference, which is why the slot is emptied before the test ends.
    app::services().picker<pick::TermekdijPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        seen = r;
        return pick::PickResult{QStringLiteral("11"), {{QStringLiteral("nev"), QStringLiteral("Fólia")}}};
    });
    pick::PickRequest req;
    req.KeresettKod = 10;
    req.presets.insert(QStringLiteral("nev"), QStringLiteral("F"));
    const pick::PickResult fake = pick::TermekdijPicker::pick(req);
    app::services().picker<pick::TermekdijPicker>() = nullptr;
    // Both directions of the contract are checked: the code and presets reach the picker, and the
    // code and extras come back to the caller.
    EXPECT_EQ(seen.KeresettKod, 10);
    EXPECT_EQ(seen.presets.value("nev").toString(), "F");
    EXPECT_EQ(fake.KivalasztottKod, "11");
    EXPECT_EQ(fake.extras.value("nev").toString(), "Fólia");
}

TEST_F(UnitsWindowTest, ClosingMidEditAsksAndNoKeepsTheEdit)
{
    showForm(*form);
    selectRow("kg");
    key(form->DBGridMAIN, Qt::Key_Return);
    typeName("kilogramm");
    const QString question = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                                            "Jóváhagyja a tranzakció megszakítását?");
    dialogs->expect({question, DialogButton::No, platform::ui::ScriptedDialogService::Match::Exact,
                     QStringLiteral("Folyamatban lévő tranzakció")});
    // Answered No, the close is called off with the record still in Edit and the typed text in its
    // field. The second close is answered Yes and must drop that text without writing it.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(form->FirstField->text(), "kilogramm");

    expect(question, DialogButton::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 2"), "kg");
}

TEST_F(UnitsWindowTest, AnotherWindowCancelsTheEditButAQuestionOfItsOwnDoesNot)
{
    showForm(*form);
    selectRow("kg");
    key(form->DBGridMAIN, Qt::Key_Return);
    typeName("kilo");
    // The form is made active first, so that the later activations really take the focus away from
    // it.
    QApplication::setActiveWindow(form.get());

    // A modal window on top of it (its question, a picker) keeps the edit.
    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    QApplication::setActiveWindow(&question);
    // Lets the event loop run, so that any reaction to losing activation has happened before the
    // state is checked.
    QTest::qWait(20);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    question.close();
    QApplication::setActiveWindow(form.get());
    QTest::qWait(20);

    // Another window of the program taking over gives it up.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    QTest::qWait(20);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 2"), "kg");
}

TEST_F(UnitsWindowTest, PrintHandsTheListToTheListReportEngine)
{
    master::ListReportRequest got;
    QStringList headers;
    // The captions are collected inside the runner, while the report is being handed over. The
    // runner refers to locals and is removed as soon as the key press has been handled.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        got = r;
        for (const auto& c : r.headerBand->controls()) headers << QString::number(c->tag) + ":" + c->caption;
    });
    showForm(*form);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    master::setListReportRunner({});
    ASSERT_NE(got.report, nullptr);
    EXPECT_EQ(got.reportNumber, 5);
    EXPECT_EQ(got.reportMode, "Normal");
    // Each header control has its column's position, counted from 1, in its tag, so "2:" goes with
    // the second grid column.
    EXPECT_EQ(headers, QStringList({"1:Mennyiségi egység", "2:Mennyiségi egység (angolul)",
                                    "3:Mennyiségi egység (németül)"}));
    EXPECT_EQ(got.report->control("QRLabelT")->caption, "Mennyiségi egység");
    // No filter is set in this window, so the filter line of the report stays empty.
    EXPECT_TRUE(got.report->control("QRLabel_szuro")->caption.isEmpty());
    EXPECT_NE(got.detailBand, nullptr);
    EXPECT_NE(got.summaryBand, nullptr);
}

} // namespace
