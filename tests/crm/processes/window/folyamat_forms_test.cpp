// The process windows offscreen with real events: a block's duration chosen
// and read back by value, a template's steps added with the block picker and
// moved, a process started from a template gets its steps once, and the
// step window asks for a description and refuses process 0.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "crm/processes/window/folyamat_forms.h"
#include "crm/processes/window/folyamat_lepes_lista.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/windows/rules/master_editor.h"
#include "platform/db/dataset.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

class FolyamatForms : public testsupport::FirmTest {
protected:
    FolyamatForms() : FirmTest("folyamat_forms") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // Worker 5 has the userid "teszt", under which the windows are opened, so 5 is what a
        // window offers by itself. Worker 6 is there to tell a chosen person from that default.
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser, hasznalatban) VALUES (5, 'Kovács Anna', 'teszt', 1, 1), "
                            "(6, 'Nagy Béla', 'bela', 0, 1)"));
    }
    void TearDown() override
    {
        // The picker is registered in app::services(), which outlives the single test; without
        // removing it, one test's canned answer would be given in the next.
        app::services().pickers.erase(pick::MunkatarsPicker::key());
        FirmTest::TearDown();
    }
    // Gives back the first column of the first returned row, so the statement has to end with
    // RETURNING and the key.
    int insert(const QString& sql, const QVariantList& p = {}) { return conn().exec(sql, p).asInteger(0, 0); }
};

// A choice holding the code alone, with no field values beside it, so a window given this result
// has to find the name to show by itself.
pick::PickResult pickCode(int kod) { return {QString::number(kod), {}}; }

} // namespace

TEST_F(FolyamatForms, ABlocksDurationIsChosenSavedAndReadBackByValue)
{
    Tfolyamat_def_blokkForm f(dm(), nullptr, &conn());
    f.resize(900, 650);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Ujtetel->trigger();
    QTest::keyClicks(f.FirstField, QStringLiteral("Tervezes"));
    // The canned picker answers 6 in place of the worker window, so the click below returns at
    // once with no second window to operate.
    app::services().picker<pick::MunkatarsPicker>() = std::make_shared<pick::FunctionPicker>(
        [](const pick::PickRequest&) { return pickCode(6); });
    QTest::mouseClick(f.FelelosButton, Qt::LeftButton);
    // The picker returned just the code, so the name here was looked up from worker 6.
    EXPECT_EQ(f.FelelosEdit->text(), QStringLiteral("Nagy Béla"));
    const int het = f.HosszCombo->findText(QStringLiteral("1 hét"));
    ASSERT_GE(het, 0);
    f.HosszCombo->setCurrentIndex(het);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the test
    // emits it to let the window take the new duration over.
    emit f.HosszCombo->activated(het);
    f.Rogzites->trigger();
    // The epoch of the interval compares the length and not its text: one week is 7 * 86400 =
    // 604800 seconds.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev || ':' || felelos_kod || ':' || extract(epoch FROM hossz_interval)::bigint "
                                    "FROM folyamat_def_blokk")),
              QStringLiteral("Tervezes:6:604800"));
    // Read back ("7 days") it is still the week.
    f.reject();
    f.show();
    EXPECT_EQ(f.HosszCombo->currentText(), QStringLiteral("1 hét"));
    f.reject();
}

// The block list sorts the durations by length, not by their text ("10
// mins" before "2 hours" before "1 day"), and a duration changed on a block
// read back is saved.
TEST_F(FolyamatForms, TheBlockListSortsDurationsByLengthAndAChangedOneIsSaved)
{
    // The rows go in as Nap, Ora, Perc, the reverse of the ascending order, so an unsorted list
    // cannot pass the first check.
    insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, hossz_interval) VALUES ('Nap', '1 day') RETURNING kod"));
    insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, hossz_interval) VALUES ('Ora', '2 hours') RETURNING kod"));
    const int perc =
        insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, hossz_interval) VALUES ('Perc', '10 minutes') RETURNING kod"));
    Tfolyamat_def_blokkForm f(dm(), nullptr, &conn());
    f.resize(900, 650);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Walks the whole dataset and leaves its cursor at the end, so a test that needs a certain row
    // afterwards has to locate it again.
    const auto order = [&f] {
        platform::db::Dataset& q = f.editor().query();
        QStringList names;
        for (q.first(); !q.eof(); q.next()) names << q.fieldByName(QStringLiteral("nev")).asString();
        return names.join(QLatin1Char(','));
    };
    ASSERT_TRUE(f.editor().sortByField(QStringLiteral("hossz_interval")));
    EXPECT_EQ(order(), QStringLiteral("Perc,Ora,Nap"));
    // Sorting by the same field a second time turns the direction round.
    ASSERT_TRUE(f.editor().sortByField(QStringLiteral("hossz_interval")));
    EXPECT_EQ(order(), QStringLiteral("Nap,Ora,Perc"));

    // order() left the cursor behind the last row; locating Perc makes it the current row, and the
    // combo then has to show its stored 10 minutes.
    ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), perc));
    EXPECT_EQ(f.HosszCombo->currentText(), QStringLiteral("10 perc"));
    const int ket = f.HosszCombo->findText(QStringLiteral("2 hét"));
    ASSERT_GE(ket, 0);
    f.HosszCombo->setCurrentIndex(ket);
    // Emitted by hand for the same reason as a user's choice: without activated() the changed
    // index would not count as one.
    emit f.HosszCombo->activated(ket);
    f.Rogzites->trigger();
    // Two weeks are 14 * 86400 = 1209600 seconds, replacing the 600 stored before.
    EXPECT_EQ(scalar(QStringLiteral("SELECT extract(epoch FROM hossz_interval)::bigint FROM folyamat_def_blokk WHERE kod = $1"),
                     {perc}),
              QStringLiteral("1209600"));
    f.reject();
}

TEST_F(FolyamatForms, InPickModeTheBlockListStartsOnTheGivenBlockAndReturnsTheChoice)
{
    insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Alfa') RETURNING kod"));
    // Béta is the second block by key and by name, so a list that ignored the requested code would
    // start on Alfa and fail.
    const int beta = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Béta') RETURNING kod"));
    Tfolyamat_def_blokkForm f(dm(), nullptr, &conn());
    f.resize(900, 650);
    // Set up before pickRow(), because that call returns only once a choice is made; the timer's
    // function runs from the event loop while the window is open and presses the choose button.
    QTimer::singleShot(0, &f, [&] {
        EXPECT_FALSE(f.isEditPanelOpen());
        EXPECT_EQ(f.editor().query().fieldByName(QStringLiteral("kod")).asInteger(), beta);
        f.Kivalaszt->trigger();
    });
    pick::PickRequest req;
    req.KeresettKod = beta;
    // The chosen key comes back as text, hence the conversion of the number.
    EXPECT_EQ(f.pickRow(req).KivalasztottKod, QString::number(beta));
}

TEST_F(FolyamatForms, TemplateStepsAreAddedWithTheBlockPickerAndMoved)
{
    // Alfa differs from Béta in person (5 against 6) and has its own hossz of 3, so the checks
    // below can tell which block a value in the new step was taken from.
    const int alfa = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, felelos_kod, hossz) VALUES ('Alfa', 5, 3) RETURNING kod"));
    const int beta = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev, felelos_kod) VALUES ('Béta', 6) RETURNING kod"));
    const int sablon = insert(QStringLiteral("INSERT INTO folyamat_def_fej (nev, felelos_kod) VALUES ('Szerelés', 5) RETURNING kod"));
    Tfolyamat_defForm f(dm(), QStringLiteral("teszt"), nullptr, &conn());
    int pickedFrom = -1;
    // Stands in for the block window: it records which block the list was asked to start on, and
    // then answers Béta.
    f.setBlokkValaszto([&](const pick::PickRequest& r) {
        pickedFrom = r.KeresettKod;
        return pickCode(beta);
    });
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The only template is the current row after opening, and the step list has to be tied to its
    // key.
    EXPECT_EQ(f.Lepesek->fejKod(), sablon);
    QTest::mouseClick(f.Lepesek->UjButton, Qt::LeftButton);
    EXPECT_EQ(pickedFrom, alfa); // the default block: the first by name
    // The step was first filled from Alfa and then the pick replaced the block, so the block is
    // Béta while the person is still Alfa's.
    EXPECT_EQ(f.Lepesek->BlokkEdit->text(), QStringLiteral("Béta"));
    EXPECT_EQ(f.Lepesek->FelelosEdit->text(), QStringLiteral("Kovács Anna")); // the default block's person
    // Index 0 is the shortest choice, shown as "1 perc" in the grid further down; it sets the
    // interval and leaves the older hossz number alone.
    f.Lepesek->HosszCombo->setCurrentIndex(0);
    emit f.Lepesek->HosszCombo->activated(0);
    QTest::mouseClick(f.Lepesek->RogzitesButton, Qt::LeftButton);
    QTest::mouseClick(f.Lepesek->UjButton, Qt::LeftButton);
    QTest::mouseClick(f.Lepesek->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(f.Lepesek->Grid->rowCount(), 2);
    // Steps are numbered in the order they were added, 1 and 2. Both carry Béta's code, while the
    // 3 is the hossz given to Alfa, the default block.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(blokk_no || '/' || blokk_kod || '/' || hossz, ',' ORDER BY kod) "
                                    "FROM folyamat_def WHERE fej_kod = $1"),
                     {sablon}),
              QStringLiteral("1/%1/3,2/%1/3").arg(beta));
    EXPECT_EQ(f.Lepesek->Grid->item(0, 2)->text(), QStringLiteral("1 perc"));
    // The second step up: the numbers swap.
    const int masodik = f.Lepesek->lepesek()[1].kod;
    // Rows count from 0, so row 1 is the second step. Its key was noted beforehand because
    // lepesek() changes its order with the move.
    f.Lepesek->Grid->setCurrentCell(1, 0);
    QTest::mouseClick(f.Lepesek->FelButton, Qt::LeftButton);
    EXPECT_EQ(f.Lepesek->lepesek()[0].kod, masodik);
    // The selection follows the step and not the row, so pressing the button again acts on the
    // same step.
    EXPECT_EQ(f.Lepesek->currentKod(), masodik);
    QTest::mouseClick(f.Lepesek->FelButton, Qt::LeftButton); // already first: nothing
    EXPECT_EQ(f.Lepesek->lepesek()[0].kod, masodik);
    // A template being inserted takes no step.
    f.Ujtetel->trigger();
    // A template not yet saved has no key, so the list reports 0 and has nothing to attach a step
    // to.
    EXPECT_EQ(f.Lepesek->fejKod(), 0);
    // The expected message is announced before the click, because it comes up while the click is
    // still being handled.
    dialogs->expect(QStringLiteral("Előbb rögzítse a folyamat definíciót!"));
    QTest::mouseClick(f.Lepesek->UjButton, Qt::LeftButton);
    // The unsaved template is dropped before the window is closed.
    f.Visszavonas->trigger();
    f.reject();
}

TEST_F(FolyamatForms, AProcessStartedFromATemplateGetsItsStepsOnceAndIsInProgress)
{
    const int blokk = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Alfa') RETURNING kod"));
    const int sablon = insert(QStringLiteral("INSERT INTO folyamat_def_fej (nev, felelos_kod) VALUES ('Szerelés', 5) RETURNING kod"));
    // The two steps have different persons and lengths (1 and 2 hours), so the copy can be checked
    // step by step and the process runs for 3 hours in total.
    exec(QStringLiteral("INSERT INTO folyamat_def (fej_kod, blokk_no, blokk_kod, felelos_kod, hossz_interval) VALUES "
                        "($1, 1, $2, 5, '1 hour'), ($1, 2, $2, 6, '2 hours')"),
         {sablon, blokk});
    TfolyamatForm f(dm(), QStringLiteral("teszt"), nullptr, &conn());
    // Plays the template picker. Besides the key it hands over the template's name and person,
    // which the new process takes as its first values.
    f.sablonValaszto = [&](const pick::PickRequest&) {
        return pick::PickResult{QString::number(sablon),
                                {{QStringLiteral("nev"), QStringLiteral("Szerelés")}, {QStringLiteral("felelos_kod"), 5}}};
    };
    // Starts at -1, which is no key, so the check at the end shows that the callback ran and with
    // which process.
    int opened = -1;
    f.blokkokAblak = [&](int kod) { opened = kod; };
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The window opens with the "in progress" filter on and its person filter set to the signed-in
    // user, worker 5.
    EXPECT_TRUE(f.FolyamatbanCheck->isChecked());
    EXPECT_EQ(f.SzuroFelelosEdit->text(), QStringLiteral("Kovács Anna"));
    f.Ujtetel->trigger();
    // The new row asks for the template straight away, so name and person are filled in before
    // anything is typed.
    EXPECT_EQ(f.FirstField->text(), QStringLiteral("Szerelés"));
    EXPECT_EQ(f.FelelosEdit->text(), QStringLiteral("Kovács Anna"));
    f.Rogzites->trigger();
    const int kod = scalar(QStringLiteral("SELECT kod FROM folyamat_fej")).toInt();
    ASSERT_GT(kod, 0);
    // Each copied step keeps its number and its own person: 1 with worker 5 and 2 with worker 6,
    // although the process itself belongs to 5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(blokk_no || '/' || felelos_kod, ',' ORDER BY blokk_no) FROM folyamat "
                                    "WHERE fej_kod = $1"),
                     {kod}),
              QStringLiteral("1/5,2/6"));
    // Saved again: nothing copied twice.
    f.editor().Modositas();
    f.Rogzites->trigger();
    // Still the two steps of the first save; copying again on an edit would give 4.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat")), 2);
    // Running a minute from now: listed; three hours later: not.
    f.FolyamatbanEdit->setDateTime(QDateTime::currentDateTime().addSecs(60));
    f.editor().Frissit();
    EXPECT_EQ(f.editor().query().recordCount(), 1);
    // The process lasts 1 + 2 = 3 hours, 10800 seconds from its start. 3 * 3600 + 120 = 10920
    // seconds lies two minutes past the end, a margin for the time the test itself takes.
    f.FolyamatbanEdit->setDateTime(QDateTime::currentDateTime().addSecs(3 * 3600 + 120));
    f.editor().Frissit();
    EXPECT_EQ(f.editor().query().recordCount(), 0);
    // With the filter off the process is listed again, which shows that the filter had hidden it.
    // It also gives the action below a current row to work on.
    f.FolyamatbanCheck->setChecked(false);
    f.editor().Frissit();
    ASSERT_EQ(f.editor().query().recordCount(), 1);
    // The action hands the current row's key to blokkokAblak, which the test replaced so that no
    // step window opens.
    f.editor().runExtraAction(QStringLiteral("BlokkokKarbantartasa"));
    EXPECT_EQ(opened, kod);
    f.reject();
}

TEST_F(FolyamatForms, TheStepWindowAsksForADescriptionAndRefusesProcessZero)
{
    const int blokk = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Alfa') RETURNING kod"));
    const int fej = insert(QStringLiteral("INSERT INTO folyamat_fej (nev, datum, ido) VALUES ('Gyártás', '2026-03-01', '08:00') "
                                          "RETURNING kod"));
    // The description is left empty on purpose, so the first attempt to save the step is refused.
    exec(QStringLiteral("INSERT INTO folyamat (fej_kod, blokk_no, blokk_kod, leiras) VALUES ($1, 1, $2, '')"), {fej, blokk});
    Tfolyamat_blokkokForm f(dm(), conn(), QStringLiteral("teszt"));
    // The caller names the process before show(); the window loads the process and its steps while
    // it opens.
    f.FolyamatKod = fej;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The heading joins name, date and time of the process, so the date is shown in the Hungarian
    // form although it was inserted as 2026-03-01.
    EXPECT_EQ(f.FolyamatEdit->text(), QStringLiteral("Gyártás / 2026.03.01. / 08:00"));
    ASSERT_EQ(f.Lepesek->Grid->rowCount(), 1);
    // Index 2 is the 10 minute choice, which is why the saved row below holds 600 seconds.
    f.Lepesek->HosszCombo->setCurrentIndex(2);
    emit f.Lepesek->HosszCombo->activated(2);
    dialogs->expect(QStringLiteral("A leírás mező nem maradhat üresen!"));
    QTest::mouseClick(f.Lepesek->RogzitesButton, Qt::LeftButton);
    // The refusal leaves the step in editing with its chosen duration, so adding the missing text
    // is enough to save it.
    EXPECT_TRUE(f.Lepesek->isPending());
    QTest::keyClicks(f.Lepesek->LeirasEdit, QStringLiteral("kesz"));
    QTest::mouseClick(f.Lepesek->RogzitesButton, Qt::LeftButton);
    EXPECT_FALSE(f.Lepesek->isPending());
    // Text and duration are saved together: the duration chosen before the refusal was not lost.
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras || ':' || extract(epoch FROM hossz_interval)::bigint FROM folyamat")),
              QStringLiteral("kesz:600"));
    // One log row for one save; the refused attempt left none.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'folyamat_blokkok'")), 1);
    // The second argument is the answer given to the question; with Yes the step is really
    // deleted.
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::Yes);
    QTest::mouseClick(f.Lepesek->TorlesButton, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat")), 0);
    f.reject();

    // The same window object is opened again with another key, so nothing of the previous process
    // may remain in use. 0 means that no saved process is given.
    f.FolyamatKod = 0;
    f.show();
    dialogs->expect(QStringLiteral("Előbb rögzítse a folyamatot!"));
    QTest::mouseClick(f.Lepesek->UjButton, Qt::LeftButton);
    // The refusal has to come before any write, so the table stays as empty as the deletion left
    // it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM folyamat")), 0);
    f.reject();

    // Without the insert and delete rights their buttons are off.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_folyamat_def_i = 0, torzs_jog_folyamat_def_d = 0"));
    // The rights were changed while the window was closed, so they must be read again when it
    // opens. The step window obeys the rights of folyamat_def, the template table.
    f.FolyamatKod = fej;
    f.show();
    EXPECT_FALSE(f.Lepesek->UjButton->isEnabled());
    EXPECT_FALSE(f.Lepesek->TorlesButton->isEnabled());
    f.reject();
}

// Report 86 prints under every template its steps (block, responsible
// person, duration in words) and nothing under a template without steps;
// the process list prints its processes' steps the same way.
TEST_F(FolyamatForms, ReportPrintsEachTemplatesStepsUnderIt)
{
    const int alfa = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Alfa') RETURNING kod"));
    const int beta = insert(QStringLiteral("INSERT INTO folyamat_def_blokk (nev) VALUES ('Béta') RETURNING kod"));
    const int szereles = insert(QStringLiteral("INSERT INTO folyamat_def_fej (nev, felelos_kod) VALUES ('Szerelés', 5) RETURNING kod"));
    insert(QStringLiteral("INSERT INTO folyamat_def_fej (nev, felelos_kod) VALUES ('Üres', 6) RETURNING kod"));
    // Step 2 is inserted before step 1, so the report has to sort by number and not by key. The
    // lengths are chosen for their wording: 7 days become "1 hét" and 01:30:00 becomes "1 óra 30
    // perc".
    exec(QStringLiteral("INSERT INTO folyamat_def (fej_kod, blokk_no, blokk_kod, felelos_kod, hossz_interval) VALUES "
                        "($1, 2, $2, 5, '7 days'), ($1, 1, $3, 6, '01:30:00')"),
         {szereles, alfa, beta});
    const int folyamat = insert(QStringLiteral("INSERT INTO folyamat_fej (nev, felelos_kod, datum, ido) VALUES "
                                               "('Javítás', 5, current_date, '08:00') RETURNING kod"));
    // The description appears in this process step and in no template, so finding it in the
    // template report would mean that steps of the wrong table were printed.
    exec(QStringLiteral("INSERT INTO folyamat (fej_kod, blokk_no, blokk_kod, felelos_kod, leiras, hossz_interval) VALUES "
                        "($1, 1, $2, 6, 'szétszedés', '00:05:00')"),
         {folyamat, alfa});

    QStringList lines;
    int number = 0;
    // Takes the place of the report output: instead of showing pages, it notes the report's number
    // and gathers the text lines of its pages in order.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        for (const platform::report::Page& p : r.report->layout().pages) lines << p.textLines();
    });
    // Gives the lines strictly between two headings; an empty `to` means up to the end. If a
    // heading is missing or they stand in the wrong order, it returns "(nincs)", so a lost heading
    // is not mistaken for a template without steps.
    const auto between = [&lines](const QString& from, const QString& to) {
        const qsizetype a = lines.indexOf(from);
        const qsizetype b = to.isEmpty() ? lines.size() : lines.indexOf(to);
        return a >= 0 && b > a ? lines.mid(a + 1, b - a - 1) : QStringList{QStringLiteral("(nincs)")};
    };
    {
        Tfolyamat_defForm f(dm(), QStringLiteral("teszt"), nullptr, &conn());
        f.resize(1100, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.editor().print();
        f.reject();
    }
    EXPECT_EQ(number, 86);
    // The column heading comes first and then the steps by number: Béta, inserted second, stands
    // before Alfa. The streamed text lists the printed lines if the check fails.
    EXPECT_EQ(between(QStringLiteral("Szerelés Kovács Anna"), QStringLiteral("Üres Nagy Béla")),
              (QStringList{QStringLiteral("Név Felelős Hossz"), QStringLiteral("Béta Nagy Béla 1 óra 30 perc"),
                           QStringLiteral("Alfa Kovács Anna 1 hét")}))
        << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("szétszedés")));
    const qsizetype ures = lines.indexOf(QStringLiteral("Üres Nagy Béla"));
    ASSERT_GE(ures, 0);
    // The template without steps may be the last line; if a line follows, it must not be a step
    // heading. The length is tested first so that the index stays in range.
    EXPECT_TRUE(ures + 1 >= lines.size() || !lines[ures + 1].startsWith(QStringLiteral("Név Felelős Hossz")));

    // The runner keeps appending to the same list, so the template report's lines have to go
    // before the process list is printed.
    lines.clear();
    {
        TfolyamatForm f(dm(), QStringLiteral("teszt"), nullptr, &conn());
        f.resize(1100, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The process starts at 08:00 today and lasts 5 minutes, so with the "in progress" filter
        // on, its presence would depend on the hour at which the test runs.
        f.FolyamatbanCheck->setChecked(false);
        f.editor().Frissit();
        f.editor().print();
        f.reject();
    }
    // The runner is set globally and holds references to this test's local variables, so it is
    // taken out before they go.
    master::setListReportRunner({});
    const qsizetype javitas = lines.indexOf(QStringLiteral("Javítás Kovács Anna"));
    ASSERT_GE(javitas, 0) << lines.join(u'|').toStdString();
    // Covers both lines read below, the heading at javitas + 1 and the step at javitas + 2.
    ASSERT_LT(javitas + 2, lines.size());
    EXPECT_EQ(lines[javitas + 1], QStringLiteral("Név Felelős Hossz"));
    // The step shows its own person, worker 6, under a process that belongs to worker 5.
    EXPECT_EQ(lines[javitas + 2], QStringLiteral("Alfa Nagy Béla 5 perc"));
}
