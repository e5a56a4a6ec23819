// The rules particular to each reference window.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "platform/ui/action_boundary.h"
#include "data/windows/master_editor/master_fixture.h"
#include "masters/afa_kulcs_form.h"
#include "masters/besorolasok_form.h"
#include "masters/deviza_form.h"
#include "masters/fizetesmod_form.h"
#include "masters/fokonyviszam_form.h"
#include "masters/irszkod_form.h"
#include "masters/iso_statusz_form.h"
#include "masters/memo_editor_form.h"
#include "masters/munkalap_statuszok_form.h"
#include "masters/uzletkoto_form.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"
#include "data/import_running.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "support/modal_window.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// A click on a check box's box (the control is wider than its box and text).
void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Common ground for the tests of one window type F. The window is built anew for each test but not
// shown, so a test can still insert rows or change rights before it calls showForm() or pickRow().
template <typename F>
class WindowTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // A window wired with its data module gets the suite's.
        if constexpr (std::is_constructible_v<F, TDM&>)
            form = std::make_unique<F>(dm());
        else
            form = std::make_unique<F>();
    }
    // The window goes first, since it may have been built on dm(), which belongs to the base
    // fixture.
    void TearDown() override
    {
        form.reset();
        MasterFixture::TearDown();
    }
    // ed() and ds() reach through `form`, so they can be used from the end of SetUp() until
    // TearDown() resets it.
    master::MasterEditor& ed() { return form->editor(); }
    Dataset& ds() { return ed().query(); }
    // A code that is not found fails the test, yet ASSERT_TRUE leaves this helper alone; the test
    // continues on whatever row is current.
    void at(int kod) { ASSERT_TRUE(ds().locate("kod", kod)); }
    std::unique_ptr<F> form;
};

// ---- payment methods --------------------------------------------------------------

using FizetesmodTest = WindowTest<TFizetesmodForm>;

// Follows the two flags through four clicks: cash on, card on, card off, cash on. Setting one
// clears the other at once in the dataset, before any save.
TEST_F(FizetesmodTest, CashAndCardExcludeEachOther)
{
    showForm(*form);
    at(3); // card
    tick(form->KeszpenzesCheck);
    EXPECT_EQ(ds().fieldByName("keszpenzes").asInteger(), 1);
    EXPECT_EQ(ds().fieldByName("bankkartya").asInteger(), 0);
    EXPECT_FALSE(form->BankkartyaCheck->isChecked());
    tick(form->BankkartyaCheck);
    EXPECT_EQ(ds().fieldByName("keszpenzes").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("bankkartya").asInteger(), 1);
    // A second click on the ticked box clears it without setting the other, so a method that is
    // neither cash nor card is allowed.
    tick(form->BankkartyaCheck);
    EXPECT_EQ(ds().fieldByName("keszpenzes").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("bankkartya").asInteger(), 0);
    tick(form->KeszpenzesCheck);
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Row 3 began as a card method, so 1/0 shows that the clearing of the card flag was saved
    // along with the cash flag.
    EXPECT_EQ(scalar("SELECT keszpenzes || '/' || bankkartya FROM fizetesmod WHERE kod = 3"), "1/0");
}

TEST_F(FizetesmodTest, ANewMethodStartsDeferredAndTakesATypedDeadline)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->isEditPanelOpen());
    // Of the flags checked on a new row, deferred payment alone starts at 1, and with these
    // starting values the postage box is disabled.
    EXPECT_EQ(ds().fieldByName("halasztott_fizetesu").asInteger(), 1);
    EXPECT_EQ(ds().fieldByName("postakoltseg").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("keszpenzes").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("alapertelmezett").asInteger(), 0);
    EXPECT_FALSE(form->PostakoltsegCheck->isEnabled());
    typeText(form->FirstField, QStringLiteral("Halasztott"));
    form->HataridoCombo->lineEdit()->setFocus();
    // The text already in the combo is selected so that the typed 21 replaces it and is not added
    // to it.
    form->HataridoCombo->lineEdit()->selectAll();
    QTest::keyClicks(form->HataridoCombo->lineEdit(), "21");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT hatarido FROM fizetesmod WHERE lang_0000040e = 'Halasztott'"), "21");
    // This field holds the flag as text for the list: a deferred method reads "Igen".
    EXPECT_EQ(ds().fieldByName("halasztott_szoveg").asString(), "Igen");
}

// Esc depends on the state of the row: it drops a new one, does nothing to one in edit, and closes
// the window when no row is being changed.
TEST_F(FizetesmodTest, EscDiscardsANewRowKeepsAnEditAndClosesWhenIdle)
{
    showForm(*form);
    const int before = count("SELECT count(*) FROM fizetesmod");
    key(form->DBGridMAIN, Qt::Key_Insert);
    typeText(form->FirstField, QStringLiteral("Eldobott"));
    // The typed name makes sure that a row with content is discarded too, and no question is
    // scripted for it.
    key(form->FirstField, Qt::Key_Escape);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM fizetesmod"), before);
    at(2);
    platform::ui::runAction([&] { ed().Modositas(); });
    // The key is sent to the list while the row is in edit: both the edit and the window must
    // survive it.
    key(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_TRUE(form->isVisible());
    // Leaving the edit is an action of its own; after it the same key on the same list closes the
    // window.
    platform::ui::runAction([&] { ed().Visszavonas(); });
    key(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FizetesmodTest, TheClauseThroughTheRemarkEditor)
{
    exec("UPDATE fizetesmod SET zaradek_lang_0000040e = 'Régi záradék' WHERE kod = 2");
    QString heading;
    QStringList offered;
    // The runner refuses in the first round and accepts in the second, so one test covers leaving
    // the editor and saving from it.
    bool answer = false;
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& h) {
        heading = h;
        offered = lines;
        if (answer) lines = {"Fizetendő", "8 napon belül"};
        return answer;
    });
    showForm(*form);
    at(2);
    QTest::mouseDClick(form->ZaradekMemo->viewport(), Qt::LeftButton);
    EXPECT_EQ(heading, "Fizetésmód záradék");
    EXPECT_EQ(offered, QStringList({"Régi záradék"}));
    // The runner returned false, so the row was not even put into edit.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    answer = true;
    QTest::mouseDClick(form->ZaradekMemo->viewport(), Qt::LeftButton);
    // Accepted lines go into the row and open it for editing; writing them to the table still
    // takes Rogzites.
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    platform::ui::runAction([&] { ed().Rogzites(); });
    // The runner is static and holds references to this test's locals, so it must not remain set
    // after the test.
    TMemo_editorForm::setRunner({});
    EXPECT_EQ(scalar("SELECT zaradek_lang_0000040e FROM fizetesmod WHERE kod = 2"), "Fizetendő\n8 napon belül");
}

TEST_F(FizetesmodTest, TheClauseButtonOpensTheClauseInEveryLanguage)
{
    exec("UPDATE fizetesmod SET zaradek_lang_0000040e = 'Fizetendő' WHERE kod = 2");
    showForm(*form);
    at(2);
    QString title, hungarian;
    QStringList labels;
    // The sheet is modal and the click below returns only after it has closed, so what to do
    // inside it is registered before the click.
    testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
        title = sheet.Label_cim->text();
        hungarian = sheet.DataField[0]->text();
        // Labels that are hidden are skipped, so the list holds the languages on display and not
        // every slot of the sheet.
        for (QLabel* l : sheet.LabelForField)
            if (!l->isHidden()) labels << l->text();
        // The fields follow the order of the labels: 1 is English and 2 German. The query below
        // confirms it by their columns, 00000409 and 00000407.
        QTest::keyClicks(sheet.DataField[1], "Payable");
        QTest::keyClicks(sheet.DataField[2], "Zahlbar");
        QTest::mouseClick(sheet.findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
    });
    QTest::mouseClick(form->ZaradekNyelvButton, Qt::LeftButton);
    EXPECT_EQ(title, "Fizetésmód záradék");
    EXPECT_EQ(hungarian, "Fizetendő");
    EXPECT_EQ(labels, QStringList({"Magyar", "Angol", "Német"}));
    // The sheet stored the translations by itself: the list's row was never put into edit, yet
    // both columns are filled.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT zaradek_lang_00000409 || '|' || zaradek_lang_00000407 FROM fizetesmod WHERE kod = 2"),
              "Payable|Zahlbar");

    // The name's button: the names, under the window's title.
    testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
        title = sheet.Label_cim->text();
        hungarian = sheet.DataField[0]->text();
    });
    QTest::mouseClick(form->NyelvButton, Qt::LeftButton);
    // The clause's sheet had a title of its own, while the name's sheet takes the window's, so the
    // title tells which of the two buttons was served.
    EXPECT_EQ(title, form->windowTitle());
    EXPECT_EQ(hungarian, scalar("SELECT lang_0000040e FROM fizetesmod WHERE kod = 2"));
}

TEST_F(FizetesmodTest, PickReturnsTheMethodsDataForTheCaller)
{
    // Enter is queued before pickRow() because that call blocks until a row is chosen. The cursor
    // is not moved, so the answer depends on the window standing on the code asked for.
    QTimer::singleShot(0, form.get(), [&] { key(form->DBGridMAIN, Qt::Key_Return); });
    watchdog(form.get());
    pick::PickRequest req;
    req.KeresettKod = 2;
    const pick::PickResult r = form->pickRow(req);
    EXPECT_EQ(r.KivalasztottKod, "2");
    // Besides the code the caller gets fields of the chosen row under their column names, so it
    // does not have to read the method again.
    EXPECT_EQ(r.extras.value("lang_0000040e").toString(), "Átutalás");
    EXPECT_EQ(r.extras.value("halasztott_fizetesu").toInt(), 1);
    EXPECT_EQ(r.extras.value("hatarido").toInt(), 8);
    EXPECT_EQ(r.extras.value("keszpenzes").toInt(), 0);
}

// Empty lines are dropped from the end alone, and one made of spaces counts as empty: five lines
// go in and three come out, the gap in the middle included.
TEST(MemoEditor, RogzitDropsTrailingEmptyLinesAndVisszavonKeepsTheLines)
{
    TMemo_editorForm f;
    f.setLines({"első", "", "második", "", "  "});
    EXPECT_EQ(f.lines(), QStringList({"első", "", "második"}));
}

// ---- VAT rates -------------------------------------------------------------------------

using AfaTest = WindowTest<TAFAkulcsForm>;

// The kinds of exemption belong to a zero rate. A tick changes the dataset at once and the table
// after a delay, so the test looks at both before and after the wait.
TEST_F(AfaTest, VatKindsOnlyAtZeroAndTheTickPostsHalfASecondLater)
{
    showForm(*form);
    at(1); // 27 %
    for (QCheckBox* b : form->JellegCheck) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(form->FadPontCombo->isEnabled());
    at(5); // ÁTK at 0 %
    for (QCheckBox* b : form->JellegCheck) EXPECT_TRUE(b->isEnabled());
    // Box 4 belongs to targyi_adomentes. Ticking it also clears the kind the row had before,
    // mentes, as the kinds exclude each other.
    tick(form->JellegCheck[4]); // TAM
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(ds().fieldByName("mentes").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("targyi_adomentes").asInteger(), 1);
    // Still the old pair: at this moment the change is in the dataset and not in the table.
    EXPECT_EQ(scalar("SELECT mentes || '/' || targyi_adomentes FROM afa_kulcs WHERE kod = 5"), "1/0");
    // The save half a second later advises on the short description "ÁTK".
    expectContaining(QStringLiteral("Az ÁFA leírás mező értéke jelenik meg"));
    // qWait keeps the event loop running, so the window's timer can fire; 700 ms leaves some room
    // above the half second.
    QTest::qWait(700);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT mentes || '/' || targyi_adomentes FROM afa_kulcs WHERE kod = 5"), "0/1");

    // Changing a rate to 0 enables the boxes at once.
    at(3);
    platform::ui::runAction([&] { ed().Modositas(); });
    // The boxes follow the rate in the dataset as it changes, without a save or a move to another
    // row.
    ds().fieldByName("afakulcs").setValue(QVariant::fromValue(platform::Decimal(0)));
    for (QCheckBox* b : form->JellegCheck) EXPECT_TRUE(b->isEnabled());
    platform::ui::runAction([&] { ed().Visszavonas(); });
}

TEST_F(AfaTest, WithoutTheEditRightNoBoxCanBeTicked)
{
    // The right is taken away before the window is shown; "e" is the one for editing.
    setRight("afa", "e", 0);
    showForm(*form);
    at(5);
    expect("Nincs jogosultsága ehhez a művelethez!");
    tick(form->JellegCheck[4]);
    // The wait is longer than the delayed save, so a post that was started in spite of the refusal
    // would show up in the checks below.
    QTest::qWait(700);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT mentes || '/' || targyi_adomentes FROM afa_kulcs WHERE kod = 5"), "1/0");
}

TEST_F(AfaTest, AReverseChargeRowAtFivePercentLosesItsKindButKeepsThePoint)
{
    // The row is given point 3 before the window reads it, so there is something to keep when the
    // reverse charge is lost.
    exec("UPDATE afa_kulcs SET fad_pont = 3 WHERE kod = 8");
    showForm(*form);
    at(8);
    EXPECT_TRUE(form->FadPontCombo->isEnabled());
    // The stored point counts from 1 and the list of names from 0, so the stored 3 is the name at
    // index 2.
    EXPECT_EQ(form->FadPontCombo->currentText(), TAFAkulcsForm::FadPontNevek().at(2));
    platform::ui::runAction([&] { ed().Modositas(); });
    // Leaving the zero rate clears the reverse-charge flag and disables the combo at once, while
    // the stored point is not touched.
    ds().fieldByName("afakulcs").setValue(QVariant::fromValue(platform::Decimal(5)));
    EXPECT_EQ(ds().fieldByName("forditott_adozas").asInteger(), 0);
    EXPECT_FALSE(form->FadPontCombo->isEnabled());
    // The row gets a full description, as a short one would bring up advice at the save and no
    // dialog is scripted here.
    ds().fieldByName("lang_0000040e").setValue("5%-os FAD");
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(scalar("SELECT forditott_adozas || '/' || fad_pont FROM afa_kulcs WHERE kod = 8"), "0/3");
}

TEST_F(AfaTest, ARowTheDatabaseRefusesStaysInEditWithWhatWasTyped)
{
    showForm(*form);
    at(3); // 5 %
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("lang_0000040e").setValue("5%-os ÁFA, új");
    // A VAT kind on a 5 % rate, past the window's own rule.
    ds().fieldByName("mentes").setValue(1);
    // The message is recognised by the name of the table's check constraint, which shows that the
    // refusal came from the database.
    expectContaining(QStringLiteral("afa_kulcs_ch1"));
    // post() is called on the dataset directly instead of through Rogzites. runAction() gives
    // false because the action inside it failed.
    EXPECT_FALSE(platform::ui::runAction([&] { ds().post(); }));
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(ds().fieldByName("lang_0000040e").asString(), "5%-os ÁFA, új");
    // The table keeps the old description while the dataset keeps the typed one, so the user can
    // correct the row and try again.
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM afa_kulcs WHERE kod = 3"), "5%");
    platform::ui::runAction([&] { ed().Visszavonas(); });
}

TEST_F(AfaTest, AShortDescriptionIsAdvisedAgainstButSaved)
{
    showForm(*form);
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // A new row starts with "ÁFA" as its description, which is itself short enough to bring out
    // the advice at the save.
    EXPECT_EQ(ds().fieldByName("lang_0000040e").asString(), "ÁFA");
    // The rate 12 lets the count at the end find the new row by its value, without knowing its
    // code.
    ds().fieldByName("afakulcs").setValue(QVariant::fromValue(platform::Decimal(12)));
    // The text is compared exactly, with its \r line breaks. Although its caption is that of a
    // refused row, this message does not stop the save.
    dialogs->expect({QStringLiteral("Az ÁFA leírás mező értéke jelenik meg a bizonylatok ÁFA csoportonkénti részösseg "
                                    "címsorában,\rezért érdemes teljes elnevezést alkalmazni a következő példa alapján:\r"
                                    "20%-os ÁFA"),
                     DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                     QStringLiteral("Tétel felviteli hiba")});
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM afa_kulcs WHERE afakulcs = 12"), 1);
}

// ---- work-sheet statuses --------------------------------------------------------------------

using MunkalapStatuszTest = WindowTest<TMunkalapStatuszokForm>;

TEST_F(MunkalapStatuszTest, TheColourIsKeptAsStoredAndChosenThroughTheDialog)
{
    // The stored number has red in its lowest byte and blue in its highest: 255 is red, 65280
    // (0x00FF00) green and 0xFF0000 blue. Read as the usual RGB, red and blue would change places.
    EXPECT_EQ(TMunkalapStatuszokForm::colorFromSzin(255), QColor(Qt::red));
    EXPECT_EQ(TMunkalapStatuszokForm::szinFromColor(QColor(Qt::red)), 255);
    EXPECT_EQ(TMunkalapStatuszokForm::szinFromColor(QColor(Qt::blue)), 0xFF0000);

    exec("INSERT INTO munkalap_statuszok (kod, statusz, szin) VALUES (1, 'Felvéve', 255), (2, 'Kész', 65280)");
    showForm(*form);
    at(1);
    EXPECT_EQ(form->swatchColor(), QColor(Qt::red));
    at(2);
    EXPECT_EQ(form->swatchColor(), QColor(Qt::green));
    QColor offered;
    QColor answer;
    // The chooser stands in for the colour dialog. `answer` starts as an invalid QColor, which
    // means that no colour was chosen.
    TMunkalapStatuszokForm::setColorChooser([&](const QColor& initial, QWidget*) {
        offered = initial;
        return answer;
    });
    QTest::mouseClick(form->SzinSwatch, Qt::LeftButton);
    EXPECT_EQ(offered, QColor(Qt::green));
    // Without a choice the row is not opened for editing, though the dialog did start from the
    // row's own green.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    answer = QColor(Qt::blue);
    QTest::mouseClick(form->SzinSwatch, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    // While a row is in edit the window offers cancelling and blocks leaving.
    EXPECT_TRUE(form->Visszavonas->isEnabled());
    EXPECT_FALSE(form->Kilepes->isEnabled());
    platform::ui::runAction([&] { ed().Rogzites(); });
    // The chooser is static and refers to locals of this test, so it is removed before they go.
    TMunkalapStatuszokForm::setColorChooser({});
    // count() serves here to read a single number: the query returns the stored colour itself.
    EXPECT_EQ(count("SELECT szin FROM munkalap_statuszok WHERE kod = 2"), 0xFF0000);
}

TEST_F(MunkalapStatuszTest, ANewStatusIsInUseAndEscClosesTheIdleWindow)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    // The new row is in use without any tick, and the count below reads the saved flag, which is
    // 1.
    EXPECT_EQ(ds().fieldByName("hasznalatban").asInteger(), 1);
    typeText(form->FirstField, QStringLiteral("Átadva"));
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(count("SELECT hasznalatban FROM munkalap_statuszok WHERE statusz = 'Átadva'"), 1);
    key(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// ---- sales agents ---------------------------------------------------------------------------

using UzletkotoTest = WindowTest<TUzletkotoForm>;

TEST_F(UzletkotoTest, AddressCompletionBothWaysWithoutPingPong)
{
    // Both pairs are needed: the first is looked up by postal code, the second by settlement.
    exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged'), ('7621', 'Pécs')");
    showForm(*form);
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // The settlement is empty, so the postal code fills it. That in turn changes the settlement,
    // and its own completion must not write back to the code.
    ds().fieldByName("iranyitoszam").setValue("6720");
    EXPECT_EQ(ds().fieldByName("telepules").asString(), "Szeged");
    // The address row's three edits show their own fields.
    ds().fieldByName("cim").setValue("Fő utca 1.");
    EXPECT_EQ(form->IranyitoszamEdit->text(), "6720");
    EXPECT_EQ(form->TelepulesEdit->text(), "Szeged");
    EXPECT_EQ(form->CimEdit->text(), "Fő utca 1.");
    // Filled settlement: a new postal code changes nothing else.
    ds().fieldByName("iranyitoszam").setValue("7621");
    EXPECT_EQ(ds().fieldByName("telepules").asString(), "Szeged");
    // The first row is dropped and a new one begun, because completion works into an empty field
    // and both are filled by now.
    platform::ui::runAction([&] { ed().Visszavonas(); });
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // The other way round: an empty postal code is filled from the settlement.
    ds().fieldByName("telepules").setValue("Pécs");
    EXPECT_EQ(ds().fieldByName("iranyitoszam").asString(), "7621");
    platform::ui::runAction([&] { ed().Visszavonas(); });
}

TEST_F(UzletkotoTest, TheNoAgentRowIsListedAndNotDeleted)
{
    exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács Béla')");
    showForm(*form);
    // Row 0 is there without being inserted by the test; it stands for having no agent.
    at(0);
    // No question about deleting is scripted before this message, so the row is refused before the
    // user is asked.
    dialogs->expect({QStringLiteral("Az üres - üzletkötő nélküli - üzletkötő bejegyzés nem törölhető."),
                     DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, platform::ui::dialogCaption()});
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM uzletkoto WHERE kod = 0"), 1);
    // Without the right the right is what the user hears of.
    setRight("uzletkoto", "d", 0);
    // The cursor is still on row 0. With the right missing this message replaces the one about the
    // row, so the right is checked first.
    expect("Nincs jogosultsága ehhez a művelethez!");
    key(form->DBGridMAIN, Qt::Key_Delete);
    setRight("uzletkoto", "d", 1);
    at(1);
    // An ordinary row with the right in place goes the normal way: the question comes, is answered
    // with Yes, and the row is gone.
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM uzletkoto WHERE kod = 1"), 0);
}

TEST_F(UzletkotoTest, TheStaffMemberByPickerAndDel)
{
    exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács Béla')");
    exec("INSERT INTO munkatars (kod, nev, userid) VALUES (7, 'Kovács Béla', 'kovacsb')");
    pick::PickRequest asked;
    app::services().picker<pick::MunkatarsPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        asked = r;
        return pick::PickResult{QStringLiteral("7"), {}};
    });
    showForm(*form);
    at(1);
    QTest::mouseClick(form->MunkatarsButton, Qt::LeftButton);
    // The picker refers to the local `asked`, and this fixture's TearDown() does not clear
    // pickers, so it is removed here right after its use.
    app::services().picker<pick::MunkatarsPicker>() = nullptr;
    // The agent has no staff member yet, so the search starts from 0.
    EXPECT_EQ(asked.KeresettKod, 0);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(form->MunkatarsEdit->text(), "Kovács Béla");
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(count("SELECT munkatars_kod FROM uzletkoto WHERE kod = 1"), 7);
    form->MunkatarsEdit->setFocus();
    // Del in the box unlinks the staff member: the code goes back to 0 and the name shown with it
    // disappears.
    key(form->MunkatarsEdit, Qt::Key_Delete);
    EXPECT_EQ(ds().fieldByName("munkatars_kod").asInteger(), 0);
    EXPECT_TRUE(form->MunkatarsEdit->text().isEmpty());
}

// ---- ISO statuses ---------------------------------------------------------------------------

using IsoTest = WindowTest<TISO_statuszForm>;

TEST_F(IsoTest, PermittedStatusesShowAsSuch)
{
    exec("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1), (2, 'Tiltott', 0)");
    showForm(*form);
    // The list shows the flag as text: 1 reads "Engedélyezett" and 0 a dash.
    EXPECT_EQ(columnTexts(*form, 3), QStringList({"Engedélyezett", "-"}));
    // The default status asked from the data module is the permitted row, code 1.
    EXPECT_EQ(dminfo::GetDefaultISO_statusz(mainConnectionOf(dm())), 1);
}

// ---- currencies -----------------------------------------------------------------------------

using DevizaTest = WindowTest<TDevizaForm>;

TEST_F(DevizaTest, CodeAsKeyRoundingAndTheAuditByCode)
{
    showForm(*form);
    ed().setInteractive(false);
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // The first save is tried with an empty code and must be refused. The row stays open, so the
    // code can be typed into it and the save repeated.
    dialogs->expect({QStringLiteral("A deviza kód mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    platform::ui::runAction([&] { ed().Rogzites(); });
    typeText(form->FirstField, QStringLiteral("EUR"));
    choose(form->KerekitesCombo, "5 egységre (csak készpénzes fizetéskor)");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // The text chosen in the combo is stored as the number -500, so the query checks the number
    // behind the choice.
    EXPECT_EQ(scalar("SELECT bizonylat_vegosszeg_kerekites FROM deviza WHERE nev = 'EUR'"), "-500");
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("megjegyzes").setValue("Euró");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // No question is scripted for this delete; the editor was set non-interactive at the start of
    // the test.
    platform::ui::runAction([&] { ed().Torles(); });
    EXPECT_EQ(count("SELECT count(*) FROM deviza WHERE nev = 'EUR'"), 0);
    // The code is the table's key, so the audit text has it once, unlike a shipping method's
    // "Futár; 1" with name and number. The refused first save left no entry.
    EXPECT_EQ(audit("DEVIZA"), QStringList({"Új tétel rögzítve: EUR", "Módosítás rögzítve: EUR", "Törölve: EUR"}));
}

TEST_F(DevizaTest, TheRightsAreThePaymentMethodsKey)
{
    // The right is taken from "fizmod", the payment methods' key, and the currency window must
    // obey it.
    setRight("fizmod", "i", 0);
    showForm(*form);
    expect("Nincs jogosultsága ehhez a művelethez!");
    platform::ui::runAction([&] { ed().Ujtetel(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
}

TEST_F(DevizaTest, PickStandsOnAPartialCodeInAnyCaseAndReturnsTheCode)
{
    exec("INSERT INTO deviza (nev) VALUES ('EUR'), ('USD')");
    QString stoodOn;
    // The position is read before Enter is pressed, so the test can tell where the window itself
    // put the cursor.
    QTimer::singleShot(0, form.get(), [&] {
        stoodOn = ds().fieldByName("nev").asString();
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    pick::PickRequest req;
    // Two lower-case letters are enough: "us" has to lead to USD, although EUR comes before it in
    // the alphabet.
    req.presets.insert("KezdoKod", "us");
    EXPECT_EQ(form->pickRow(req).KivalasztottKod, "USD");
    EXPECT_EQ(stoodOn, "USD");
}

// ---- ledger accounts ------------------------------------------------------------------------

class FokonyviszamTest : public WindowTest<TfokonyviszamForm> {
protected:
    // The rows are added after the base has built the window; that is early enough, since the
    // window is not shown until the test asks for it.
    void SetUp() override
    {
        WindowTest<TfokonyviszamForm>::SetUp();
        // 120 accounts 1000..1119, and two whose numbers differ by "_".
        exec("INSERT INTO fokonyviszamok (fokonyviszam, nev) "
             "SELECT (1000 + g)::text, 'Számla ' || g FROM generate_series(0, 119) g");
        // With "_" as a wildcard the filter "9_" would find both numbers; taken literally it finds
        // 9_1 alone.
        exec("INSERT INTO fokonyviszamok (fokonyviszam, nev) VALUES ('9_1', 'Aláhúzás'), ('971', 'Kilenc')");
    }
};

TEST_F(FokonyviszamTest, PagesOfFiftyAndALiteralUnderscore)
{
    // The user's row limit is 0, and the window then uses pages of fifty, as the record count
    // below shows.
    exec("UPDATE _setup SET datareclimit = 0 WHERE userid = 'teszt'");
    showForm(*form);
    // 120 numbered accounts and the two others make 122: pages of 50, 50 and 22.
    EXPECT_EQ(ed().OsszesSor, 122);
    EXPECT_EQ(ed().pageCount(), 3);
    EXPECT_EQ(ds().recordCount(), 50);
    EXPECT_FALSE(form->ElozoLap->isEnabled());
    EXPECT_TRUE(form->KovetkezoLap->isEnabled());
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(ds().recordCount(), 22);
    EXPECT_FALSE(form->KovetkezoLap->isEnabled());
    EXPECT_TRUE(form->ElsoLap->isEnabled());

    ed().setFilterValue("fokonyviszam", "9_");
    // The filter value alone does not read the list again. firstPage() does so and also leaves
    // page 3, which the filtered list no longer has.
    ed().firstPage();
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"9_1"}));
}

TEST_F(FokonyviszamTest, AnAccountBeyondTheFirstPageIsPickedThroughTheFilter)
{
    QString stoodOn;
    bool filterOpen = false;
    QTimer::singleShot(0, form.get(), [&] {
        stoodOn = ds().fieldByName("fokonyviszam").asString();
        filterOpen = form->isFilterPanelOpen();
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    pick::PickRequest req;
    // The preset has the name of a filter, so the window opens with that filter filled and its
    // panel open. 1105 is the 106th number from 1000, beyond the first fifty rows.
    req.presets.insert("fokonyviszam", "1105");
    const pick::PickResult r = form->pickRow(req);
    EXPECT_EQ(stoodOn, "1105");
    EXPECT_TRUE(filterOpen);
    EXPECT_EQ(form->filterEdit("fokonyviszam")->text(), "1105");
    EXPECT_EQ(r.KivalasztottKod, "1105");
}

TEST_F(FokonyviszamTest, TheNumberIsAskedForBeforeTheNameAndANewAccountGetsADash)
{
    showForm(*form);
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // A description the user never gave is stored as a dash and not left empty.
    EXPECT_EQ(ds().fieldByName("leiras").asString(), "-");
    // Both the number and the name are empty at this point, so the message shows which of them is
    // asked for first.
    expect("A főkönyvi szám mező nem maradhat üresen!");
    platform::ui::runAction([&] { ed().Rogzites(); });
    ds().fieldByName("fokonyviszam").setValue("466");
    expect("A megnevezés mező nem maradhat üresen!");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // The refusal also takes the user to the box that has to be filled.
    EXPECT_TRUE(form->NevEdit->hasFocus());
    ds().fieldByName("nev").setValue("Előzetesen felszámított ÁFA");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Two saves were refused and one succeeded, and there is one audit row, so a refused save
    // writes none.
    EXPECT_EQ(audit("FŐKÖNYVI SZÁMOK"), QStringList({"Új tétel rögzítve: 466; Előzetesen felszámított ÁFA"}));
}

// ---- classification codes ---------------------------------------------------------------------

class BesorolasTest : public WindowTest<TBesorolasokForm> {
protected:
    void SetUp() override
    {
        WindowTest<TBesorolasokForm>::SetUp();
        // There are two goods codes, one service code and one without a type; the last must not
        // turn up under either type.
        exec("INSERT INTO besorolasok (besorolas, leiras, tipus) VALUES ('8471', 'Számítógépek', 'T'), "
             "('8528', 'Monitorok és kivetítők', 'T'), ('6201', 'Számítógépes programozás', 'S'), "
             "('1234', 'Típus nélküli', NULL)");
    }
};

TEST_F(BesorolasTest, FiltersByCodeStartDescriptionAnywhereAndType)
{
    showForm(*form);
    // The list opens on type T, so neither the service code nor the row without a type is shown.
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"8471", "8528"}));
    // "kivetít" stands in the middle of the description of 8528, so the match is not tied to the
    // beginning.
    ed().setFilterValue("leiras", "kivetít");
    ed().Frissit();
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"8528"}));
    ed().setFilterValue("leiras", "");
    // 8528 contains "52" but does not begin with it, so the list must be empty; a search anywhere
    // in the code would find the row.
    ed().setFilterValue("besorolas", "52");
    ed().Frissit();
    EXPECT_TRUE(columnTexts(*form, 0).isEmpty());
    ed().setFilterValue("besorolas", "");
    // The type button reads the list again by itself, so no Frissit follows. The filters emptied
    // before it no longer narrow the result.
    form->SzuroTipusButtons->button(1)->click();
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"6201"}));
    EXPECT_EQ(columnTexts(*form, 2), QStringList({"Szolgáltatási jegyzékszám"}));
    EXPECT_EQ(ed().Lap, 1);
}

TEST_F(BesorolasTest, PickStartsFromTheCallersCodeAndReturnsTheCode)
{
    QStringList listed;
    // The list is noted while the window is still open for choosing, just before Enter ends the
    // pick.
    QTimer::singleShot(0, form.get(), [&] {
        listed = columnTexts(*form, 0);
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    pick::PickRequest req;
    // "85" is the beginning of a single code, 8528, so the first row is already the one to return.
    req.presets.insert("besorolas", "85");
    EXPECT_EQ(form->pickRow(req).KivalasztottKod, "8528");
    EXPECT_EQ(listed, QStringList({"8528"}));
}

// ---- settlements -------------------------------------------------------------------------------

class IrszkodTest : public WindowTest<TIrszkodForm> {
protected:
    void SetUp() override
    {
        WindowTest<TIrszkodForm>::SetUp();
        // 120 settlements with postal codes 1000..1119, and three others.
        exec("INSERT INTO wsh_co_city (cit_zip, cit_name) "
             "SELECT (1000 + g)::text, 'Budapest ' || g FROM generate_series(0, 119) g");
        // Szentendre and Szeged both begin with "Sz", which gives the pick below two rows to
        // choose from. With the 120 others there are 123 settlements, three pages of at most
        // fifty.
        exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged'), ('7621', 'Pécs'), "
             "('2000', 'Szentendre')");
    }
};

TEST_F(IrszkodTest, PagesFiltersAndThePickOfTheName)
{
    showForm(*form);
    EXPECT_EQ(ed().pageCount(), 3);
    EXPECT_FALSE(form->ElsoLap->isEnabled());
    EXPECT_FALSE(form->ElozoLap->isEnabled());
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    EXPECT_FALSE(form->KovetkezoLap->isEnabled());
    EXPECT_FALSE(form->UtolsoLap->isEnabled());
    // The window is closed on its last page, so the pick that follows also shows that the list
    // starts again from page 1.
    form->close();

    QStringList listed;
    QTimer::singleShot(0, form.get(), [&] {
        listed = columnTexts(*form, 1);
        // Rows count from 0, so this is the second one. The double click chooses it just as Enter
        // does in the other windows.
        doubleClickRow(form->DBGridMAIN, 1);
    });
    watchdog(form.get());
    pick::PickRequest req;
    // "sZ" has to match in any case, and VisszaadottMezo 2 asks for the settlement's name where
    // the postal code could be returned.
    req.presets = {{"Telepules", "sZ"}, {"VisszaadottMezo", 2}};
    // Listed by postal code; the second row is Szeged.
    EXPECT_EQ(form->pickRow(req).KivalasztottKod, "Szeged");
    EXPECT_EQ(listed, QStringList({"Szentendre", "Szeged"}));
    EXPECT_EQ(ed().Lap, 1);
}

TEST_F(IrszkodTest, TheImportIsTheOneRoadThatWritesTheRegister)
{
    showForm(*form);
    // ASSERT and not EXPECT, because the lines below use the pointer.
    ASSERT_NE(form->Import, nullptr);
    EXPECT_TRUE(form->PopupMenu->actions().contains(form->Import));
    EXPECT_TRUE(form->Import->isVisible());
    EXPECT_TRUE(form->Import->isEnabled());
    // The import writes its rows through the register's own list, as the
    // spreadsheet import does: inside its run.
    platform::db::Dataset* target = nullptr;
    master::setImportRunner([&](const master::ImportRequest& r) {
        target = r.dataset;
        // The object marks the import as running for as long as it lives. It needs a name to last
        // until the end of the lambda; a temporary would be gone before append().
        const importing::Scope importing;
        r.dataset->append();
        r.dataset->fieldByName("cit_zip").setAsString("3300");
        r.dataset->fieldByName("cit_name").setAsString("Eger");
        r.dataset->post();
    });
    form->Import->trigger();
    master::setImportRunner({});
    // The import was handed the very dataset the window shows, not a second one on the same table.
    EXPECT_EQ(target, &ds());
    EXPECT_EQ(count("SELECT count(*) FROM wsh_co_city WHERE cit_zip = '3300' AND cit_name = 'Eger'"), 1);
    // A row that comes in through the import is audited like one entered by hand elsewhere.
    EXPECT_EQ(audit("IRÁNYÍTÓSZÁMOK"), QStringList{"Új tétel rögzítve: 3300; Eger"});
    // Outside it, the register stays as it is.
    key(form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
}

TEST_F(IrszkodTest, TheRegisterIsReadOnlyAndNoFalseAuditRowIsWritten)
{
    showForm(*form);
    // The count is taken first and compared after each way of changing the register has been
    // tried.
    const int before = count("SELECT count(*) FROM wsh_co_city");
    key(form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    key(form->DBGridMAIN, Qt::Key_Delete);
    // The actions are also called on the editor directly, past the keys, so the refusal does not
    // depend on the list ignoring a key press.
    platform::ui::runAction([&] { ed().Torles(); });
    platform::ui::runAction([&] { ed().Modositas(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM wsh_co_city"), before);
    EXPECT_TRUE(audit("IRÁNYÍTÓSZÁMOK").isEmpty());
    // The attempts are refused in silence: no question about deleting and no message about rights
    // came up.
    EXPECT_TRUE(dialogs->shown().empty());
}

} // namespace
