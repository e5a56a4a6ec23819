// The partner window's actions: form letters in the run's order with an
// event for each letter printed, the documents window refusal, the menu
// right of each window and the superuser's import.

#include <functional>
#include <tuple>
#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/user_layouts.h"
#include "data/ini_funct_settings.h"
#include "data/windows/progress_form.h"
#include "partners/partner_actions.h"
#include "partners/partner_form.h"
#include "platform/widgets/dataset_model.h"
#include "support/firm_fixture.h"

using partners::TPartnerForm;

namespace {

// The same refusal text is expected for a window whose menu item is hidden and for an import by a
// user who is not a superuser.
const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
const QString kNotYet = QStringLiteral("Ez a funkció ebben a változatban még nem érhető el.");

// Fixture that shows a partner window over five known partners. The tests put lambdas into
// partnerAblakok(), which the form's actions call in place of real windows, and then compare what
// the lambdas received with the rows written to esemeny_naplo.
class PartnerActionsTest : public testsupport::FirmTest {
protected:
    PartnerActionsTest() : FirmTest("partner_tools") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // partnerAblakok() hands out shared state. Emptying it means a test starts with no
        // callbacks or menu entries except its own.
        partners::partnerAblakok() = {};
        for (const char* nev : {"Alfa Kft", "Béta Bt", "Gamma Zrt", "Delta Kft", "Omega Bt"})
            exec(QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod) "
                                "VALUES ($1, '1000', 'Budapest', 'Fő u. 1', 1)"),
                 {QString::fromUtf8(nev)});
        // Alfa's contact has an address and Delta's has an empty one. The mailing list test
        // depends on this difference.
        exec("INSERT INTO partner_emailtar (partner_kod, nev, email) SELECT kod, 'Kapcsolat', 'alfa@example.hu' "
             "FROM partner WHERE nev = 'Alfa Kft'");
        exec("INSERT INTO partner_emailtar (partner_kod, nev, email) SELECT kod, 'Telefonos', '' "
             "FROM partner WHERE nev = 'Delta Kft'");
        // The form is created after the inserts, so that its list can hold all five rows when it
        // is first shown.
        form.reset(partners::CreatePartnerForm(dm()));
        form->resize(1100, 800);
        form->show();
        // Clicks are aimed at cell rectangles on the viewport, so the window must really be on
        // screen before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The list: Alfa, Béta, Delta, Gamma, Omega.
        ASSERT_EQ(form->model()->rowCount(), 5);
    }
    void TearDown() override
    {
        // The form is destroyed before the base class tears down what dm() gave it. The callbacks
        // are then dropped, because many of them refer to local variables of a test that has
        // already ended.
        form.reset();
        partners::partnerAblakok() = {};
        FirmTest::TearDown();
    }
    // The inserts do not set kod, so tests look it up by name rather than assume a number.
    int kodOf(const char* nev)
    {
        return scalar(QStringLiteral("SELECT kod FROM partner WHERE nev = $1"), {QString::fromUtf8(nev)}).toInt();
    }
    // Rows count from 0 in name order. visualRect gives viewport coordinates, which is why the
    // click goes to the viewport and not to the grid. With Ctrl the row joins the existing
    // selection and the cursor moves to it.
    void clickRow(int row, Qt::KeyboardModifiers mods = {})
    {
        QTableView* grid = form->DBGridMAIN;
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
    }
    // Reads the name from the editor's dataset rather than from the grid, so it also proves that
    // the dataset followed the grid's cursor.
    QString current() { return form->editor().query().fieldByName("nev").asString(); }
    // The form-letter windows: the letter chosen, and a print the printer
    // takes unless `accepts` says otherwise.
    void wireLetters(int kod, const QString& nev, const QString& leiras, std::function<bool(int)> accepts = {})
    {
        auto& a = partners::partnerAblakok();
        // Answers at once, as if the user had picked this letter. A kod of 0 stands for leaving
        // the picker without choosing. The values are copied because the arguments are gone by the
        // time the action runs.
        a.korlevelValaszt = [=] { return partners::KorlevelValasztas{kod, nev, leiras}; };
        a.korlevelNyomtat = [this, accepts](int partnerKod, int levelKod) {
            // Noted before the printer's answer is decided, so a refused letter is in printed too,
            // while only accepted ones appear in eventPartners().
            printed << partnerKod;
            EXPECT_EQ(levelKod, 7);
            partners::KorlevelNyomat n;
            // An empty accepts counts as consent. It has to be tested first, because calling an
            // empty std::function throws.
            n.elfogadva = !accepts || accepts(partnerKod);
            n.cimzett = QStringList{QStringLiteral("Címzett %1").arg(partnerKod), QStringLiteral("1000 Budapest")};
            // This text is 25 characters long once the escaped backslash is counted as one. The
            // first test checks that length in the event, so change both together.
            n.level = "{\\rtf1 Kedves Partnerunk}";
            return n;
        };
    }
    // Partner codes from the event log, sorted by the log's own kod, which the tests take as the
    // order of writing.
    QList<int> eventPartners()
    {
        QList<int> out;
        const auto r = conn().exec("SELECT partner_kod FROM esemeny_naplo ORDER BY kod");
        for (int i = 0; i < r.rowCount(); ++i) out << int(r.asInteger(i, 0));
        return out;
    }

    std::unique_ptr<TPartnerForm> form;
    // Partners in the order their letters were requested, refused ones included. Tests that start
    // a second run clear it in between.
    QList<int> printed;
};

// A cursor outside the selection is printed first and the selected rows follow. A cursor inside
// the selection keeps its ordinary place and adds no extra letter.
TEST_F(PartnerActionsTest, FormLettersGoToTheCursorFirstThenTheSelectedEachWithAnEvent)
{
    wireLetters(7, QStringLiteral("Nyári akció"), QStringLiteral("Kedvezmény minden vevőnek"));
    clickRow(0);                          // Alfa
    clickRow(3, Qt::ControlModifier);     // Gamma
    // Ctrl with the arrow moves the cursor without selecting.
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(current(), "Delta Kft");
    form->Krlevlnyomtats1->trigger();
    // The cursor went from row 3 up to row 2, so Delta is current but not selected. It leads, then
    // come the selected Alfa and Gamma.
    const QList<int> three{kodOf("Delta Kft"), kodOf("Alfa Kft"), kodOf("Gamma Zrt")};
    EXPECT_EQ(printed, three);
    EXPECT_EQ(eventPartners(), three);
    // One string checks four columns: letter name and description joined by "; ", the address
    // lines joined by a newline, the document type, and the length of the stored letter.
    EXPECT_EQ(scalar("SELECT megjegyzes || '|' || leiras || '|' || kapcsolt_dokumentum1_tipusa || '|' || "
                     "length(kapcsolt_dokumentum1) FROM esemeny_naplo WHERE partner_kod = $1",
                     {kodOf("Alfa Kft")}),
              QStringLiteral("Nyári akció; Kedvezmény minden vevőnek|Címzett %1\n1000 Budapest|RTF|25")
                  .arg(kodOf("Alfa Kft")));

    // The cursor on one of the selected: that one is not printed twice.
    printed.clear();
    // Two steps up take the cursor from row 2 to row 0, which is still selected from before.
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(current(), "Alfa Kft");
    form->Krlevlnyomtats1->trigger();
    EXPECT_EQ(printed, (QList<int>{kodOf("Alfa Kft"), kodOf("Gamma Zrt")}));
    // Three events from the first run and two from the second; the log is not emptied between
    // them.
    EXPECT_EQ(eventPartners().size(), 5);
}

// A refusal ends the run without an event for the refused letter, and the message names the
// partner who got none.
TEST_F(PartnerActionsTest, APrintThePrinterRefusedStopsTheRunNamingThePartnersLeftAndTheNoteFitsItsColumn)
{
    const int alfa = kodOf("Alfa Kft");
    // Only Alfa's print is accepted. The description is far too long on purpose: 10 characters of
    // name, 2 of separator and 150 of text make 162.
    wireLetters(7, QStringLiteral("Őszi levél"), QString(150, QChar(u'é')), [alfa](int kod) { return kod == alfa; });
    clickRow(0);                          // Alfa
    clickRow(1, Qt::ControlModifier);     // Béta, the cursor too
    ASSERT_EQ(current(), "Béta Bt");
    dialogs->expect(QStringLiteral("A nyomtató nem fogadta a körlevelet. Ezek a partnerek nem kaptak levelet:\rBéta Bt"));
    form->Krlevlnyomtats1->trigger();
    // Alfa was printed before Béta although the cursor stood on Béta, which shows that a selected
    // cursor row does not jump the queue. Both were tried and only Alfa has an event.
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(eventPartners(), QList<int>{alfa});
    const QString note = scalar("SELECT megjegyzes FROM esemeny_naplo");
    // The 162 characters are cut to 100, so the name and separator survive whole and 88 letters of
    // the description remain.
    EXPECT_EQ(note.size(), 100);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Őszi levél; ééé")));

    // Leaving the picker without a letter prints nothing.
    printed.clear();
    // With a kod of 0 the run must end before the print callback, which would otherwise fill
    // printed and fail its own check for letter 7.
    wireLetters(0, QString(), QString());
    form->Krlevlnyomtats1->trigger();
    EXPECT_TRUE(printed.isEmpty());
}

// Cancelling takes effect between letters, never inside one, and does not carry over to the next
// run.
TEST_F(PartnerActionsTest, AFormLetterRunShowsItsProgressAndStopsBetweenLettersWhenTheUserCancels)
{
    wireLetters(7, QStringLiteral("Nyári akció"), QStringLiteral("Kedvezmény"));
    clickRow(0);                      // Alfa
    clickRow(1, Qt::ControlModifier); // Béta
    clickRow(3, Qt::ControlModifier); // Gamma, the cursor too
    ASSERT_EQ(current(), "Gamma Zrt");
    TProgress_Form& p = Progress_Form();
    QStringList seen;
    bool cancel = true;
    auto& a = partners::partnerAblakok();
    // The callback from wireLetters is copied before it is replaced. The wrapper calls the copy,
    // so printed is still filled and the result is unchanged.
    const auto print = a.korlevelNyomtat;
    a.korlevelNyomtat = [&, print](int kod, int level) {
        EXPECT_TRUE(p.isVisible());
        EXPECT_TRUE(p.Button_Megszakitas->isVisible());
        // The position is read while a letter is being printed, so it counts the finished ones: 0
        // during the first letter, 2 during the third.
        seen << p.Heading() + QStringLiteral(" @") + QString::number(p.Position());
        const partners::KorlevelNyomat cimzett = print(kod, level);
        // The user stops the run while the first letter prints: that letter
        // is finished and recorded, no other begins.
        if (cancel) QTest::mouseClick(p.Button_Megszakitas, Qt::LeftButton);
        return cimzett;
    };
    dialogs->expect(QStringLiteral("A körlevél nyomtatása megszakítva: 1 levél készült el a(z) 3 közül."));
    form->Krlevlnyomtats1->trigger();
    EXPECT_EQ(printed, QList<int>{kodOf("Alfa Kft")});
    EXPECT_EQ(eventPartners(), QList<int>{kodOf("Alfa Kft")});
    // A single entry proves that the second letter was never started.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Körlevél nyomtatása: 1 / 3\nAlfa Kft @0")});
    EXPECT_FALSE(p.isVisible());

    // The next run starts afresh and goes to the end.
    cancel = false;
    printed.clear();
    seen.clear();
    form->Krlevlnyomtats1->trigger();
    EXPECT_EQ(printed, (QList<int>{kodOf("Alfa Kft"), kodOf("Béta Bt"), kodOf("Gamma Zrt")}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Körlevél nyomtatása: 1 / 3\nAlfa Kft @0"),
                                 QStringLiteral("Körlevél nyomtatása: 2 / 3\nBéta Bt @1"),
                                 QStringLiteral("Körlevél nyomtatása: 3 / 3\nGamma Zrt @2")}));
    // One event from the cancelled run plus three from the full one.
    EXPECT_EQ(eventPartners().size(), 4);
    EXPECT_FALSE(p.isVisible());
}

// The action asks whether the documents window is in use before opening it, and otherwise passes
// on the current partner and the current calendar month.
TEST_F(PartnerActionsTest, InvoicesOpenTheDocumentsWindowOnThePartnersMonthUnlessItIsOpen)
{
    auto& a = partners::partnerAblakok();
    bool open = true;
    std::vector<partners::FoBizonylatNyitas> opened;
    // The flag is captured by reference, so changing it below alters the answer without wiring the
    // callback again.
    a.foBizonylatokNyitva = [&] { return open; };
    a.foBizonylatok = [&](const partners::FoBizonylatNyitas& n) { opened.push_back(n); };
    clickRow(3); // Gamma
    // value(0) gives a null pointer for an empty list, so the assertion below reports the problem
    // instead of the test crashing.
    QAction* szamlak = form->Szmlk1.value(0);
    ASSERT_NE(szamlak, nullptr);
    EXPECT_EQ(szamlak->text(), "Számlák");
    dialogs->expect(QStringLiteral("A főbizonylat ablak már használatban van, nem jeleníthető meg ismét. Kérem zárjon "
                                   "be néhány ablakot hogy eljusson a kívánt ablakig."));
    szamlak->trigger();
    EXPECT_TRUE(opened.empty());

    open = false;
    szamlak->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(opened[0].fajta, 5);
    EXPECT_EQ(opened[0].tol, QDate(today.year(), today.month(), 1));
    // The range ends on the month's real last day, for example 29 in February of a leap year.
    EXPECT_EQ(opened[0].ig, QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(opened[0].ev, today.year());
    EXPECT_EQ(opened[0].partnerKod, kodOf("Gamma Zrt"));
    EXPECT_EQ(opened[0].partnerNev, "Gamma Zrt");
    // Each action carries its document kind in data(). The first one holds 5, the same kind the
    // trigger above passed on as fajta.
    QList<int> kinds;
    for (QAction* x : form->Szmlk1) kinds << x->data().toInt();
    EXPECT_EQ(kinds, (QList<int>{5, 16, 9, 4, 3, 14}));
}

TEST_F(PartnerActionsTest, AWindowWhoseMenuItemIsHiddenIsRefused)
{
    auto& a = partners::partnerAblakok();
    QList<int> contracts;
    a.szerzodesek = [&](int kod) { contracts << kod; };
    // Ties the contracts window to a menu item name. The right is then decided by the _menus row
    // with that name.
    a.menuPontok.insert(QStringLiteral("szerzodesek"), QStringLiteral("Szerzdsek1"));
    clickRow(1); // Béta
    dialogs->expect(kNoRight);
    form->Szerzodesek->trigger();
    EXPECT_TRUE(contracts.isEmpty());

    exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('teszt', 'Szerzdsek1', 1)");
    // Closes the menu query after the new row is written, so that the next trigger reads the right
    // afresh.
    CloseMenuQuery(dm());
    form->Szerzodesek->trigger();
    EXPECT_EQ(contracts, QList<int>{kodOf("Béta Bt")});

    // A window this version lacks keeps its entry and tells so.
    dialogs->expect(kNotYet);
    // No callback was set for this entry and SetUp emptied the rest, so the form answers with the
    // message instead of opening something.
    form->Kapcsoltfjlok1->trigger();
}

TEST_F(PartnerActionsTest, OnlyASuperuserImports)
{
    int imports = 0;
    partners::partnerAblakok().import = [&] { ++imports; };
    // The flag is shared state and is looked at when the action fires: the same form refuses at 0
    // and imports at 1.
    IniFunct::MainTable.UserSuperuser = 0;
    dialogs->expect(kNoRight);
    form->PartnerImport->trigger();
    EXPECT_EQ(imports, 0);
    IniFunct::MainTable.UserSuperuser = 1;
    form->PartnerImport->trigger();
    EXPECT_EQ(imports, 1);
}

// The email button follows the current contact's address, while the SMS button stays enabled
// without one.
TEST_F(PartnerActionsTest, TheMailingListNeedsAContactWithAnEmailAddress)
{
    std::vector<std::tuple<int, int, QString>> opened;
    partners::partnerAblakok().emailtar = [&](int partnerKod, int emailKod, const QString& heading) {
        opened.emplace_back(partnerKod, emailKod, heading);
    };
    // The buttons stand beside the contacts, which follow the partner.
    form->showSheetTab(QStringLiteral("Kapcsolat"));
    clickRow(2); // Delta: a contact without an address
    EXPECT_FALSE(form->Emaillista->isEnabled());
    EXPECT_TRUE(form->SmsLista->isEnabled());
    clickRow(0); // Alfa
    ASSERT_TRUE(form->Emaillista->isEnabled());
    EXPECT_EQ(form->Emaillista->toolTip(), "Email alapú levelezési lista\r\ncsatlakoztatás");
    form->Emaillista->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<0>(opened[0]), kodOf("Alfa Kft"));
    // count() serves here to fetch the contact's kod as a number; nothing is being counted.
    EXPECT_EQ(std::get<1>(opened[0]),
              count("SELECT kod FROM partner_emailtar WHERE email = 'alfa@example.hu'"));
    EXPECT_EQ(std::get<2>(opened[0]), "Alfa Kft (Kapcsolat) bejegyzései.");
}

// The report receives the filter texts as typed, and the event log opens for the cursor's partner
// alone.
TEST_F(PartnerActionsTest, TheListReportGetsThePanelsFiltersAndTheEventLogClearsTheSelection)
{
    auto& a = partners::partnerAblakok();
    std::vector<partners::PartnerFilter> lists;
    QList<int> logs;
    a.partnerLista = [&](const partners::PartnerFilter& f) { lists.push_back(f); };
    a.esemenyNaplo = [&](int kod) { logs << kod; };
    // Typing does not narrow the list by itself: Béta is still found in row 1 further down.
    form->Edit_nev->setText(QStringLiteral("Al"));
    form->Edit_Telepules->setText(QStringLiteral("Buda"));
    form->Nyomtatas->trigger();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].nev, "Al");
    EXPECT_EQ(lists[0].telepules, "Buda");

    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    ASSERT_EQ(form->DBGridMAIN->selectionModel()->selectedRows().size(), 2);
    form->Esemeny->trigger();
    // Two rows are selected but one code arrives, that of the row clicked last. Opening the log
    // also empties the selection.
    EXPECT_EQ(logs, QList<int>{kodOf("Béta Bt")});
    EXPECT_TRUE(form->DBGridMAIN->selectionModel()->selectedRows().isEmpty());
}

TEST_F(PartnerActionsTest, ThePopupMenuKeepsItsOrder)
{
    QStringList texts;
    // Separators are written as "-", so their places are compared along with the texts. A new,
    // moved or renamed entry has to be changed in this list too.
    for (QAction* x : form->PopupMenu->actions()) texts << (x->isSeparator() ? QStringLiteral("-") : x->text());
    EXPECT_EQ(texts, (QStringList{"Újtétel", "Tétel törlés", "Nyomtatás", "Eseménynapló", "Nyomtatvány felhasználás",
                                  "-", "Iratkezelő", "Kapcsolt fájlok", "Foglalás tábla (visszaigazolásokból)", "-",
                                  "Levelezés", "Boríték nyomtatás", "-", "Adatok importálása külső fájlból", "Export",
                                  "-", "Táblázat oszlopainak karbantartása",
                                  "Táblázat oszlopbeállításainak mentése", "-", "Kilépés"}));
}

} // namespace
