// The count window on screen: warehouses by mode, entry by barcode with
// automatic posting, the list, and the posting with its questions before and
// its message after the transaction (a box inside it fails the test).

#include <memory>

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "../../stocktaking/count_fixture.h"
#include "planning/stocktaking/window/vakleltar_kezeles_form.h"
#include "planning/stocktaking/window/vakleltar_kezeles_tobblet_dialog_form.h"

namespace counttest {
namespace {

using platform::ui::DialogButton;

// Drives the count window as a user would, with clicks, keys and menu choices, and checks both
// what it shows and what reaches the database. Most tests prepare stock and count rows first, then
// connect a warehouse through open, because entry and posting are disabled until then. Message
// boxes are scripted: m_boxes.expect has to be called before the click or key that brings the box
// up, in the order the boxes appear. Later tests cover the valuation window, item picking and the
// list report, replacing a file chooser, a picker or a report runner with a scripted one.
class CountWindow : public CountTest {
protected:
    static QStringList warehouses(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Shows the window and connects warehouse `raktar` by the button.
    void open(TVakleltar_kezelesForm& f, int raktar, bool bizomanyos = false)
    {
        // The mode has to be set before show, since title and warehouse list depend on it. Closing
        // the window sets it back to false, so it is given anew for each opening.
        f.BizomanyosLeltar = bizomanyos;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The warehouse is looked up by its stored code, not by its position, as the list differs
        // by mode. An unknown code gives index -1, and the check on KapcsoltRaktar then fails.
        f.ComboBox_raktar->setCurrentIndex(f.ComboBox_raktar->findData(raktar));
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Kapcsolodas")), Qt::LeftButton);
        ASSERT_EQ(f.KapcsoltRaktar(), raktar);
    }
    static void scan(TVakleltar_kezelesForm& f, const QString& code)
    {
        // The button is pressed only when the entry is hidden. With automatic posting the entry
        // opens again by itself, so a second scan types straight into it.
        if (f.Edit_vonalkod->isHidden()) QTest::mouseClick(f.Button_vonalkod, Qt::LeftButton);
        f.Edit_vonalkod->setFocus();
        QTest::keyClicks(f.Edit_vonalkod, code);
        QTest::keyClick(f.Edit_vonalkod, Qt::Key_Return);
    }
};

// Covers what the window offers before any warehouse is connected, in both modes, using one window
// that is closed and shown again.
TEST_F(CountWindow, WarehousesByModeAndNothingBeforeConnecting)
{
    TVakleltar_kezelesForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(warehouses(f.ComboBox_raktar), (QStringList{QStringLiteral("Központ"), QStringLiteral("Telephely")}));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Leltár kezelés"));
    EXPECT_FALSE(f.Edit_mennyiseg->isEnabled());
    EXPECT_FALSE(f.Konyveles->isEnabled());
    // Connecting without a warehouse does nothing.
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Kapcsolodas")), Qt::LeftButton);
    EXPECT_EQ(f.KapcsoltRaktar(), 0);
    f.close();

    // The same object is shown a second time, so this also proves that the list is refilled for
    // the new mode and not carried over from the first showing.
    f.BizomanyosLeltar = true;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(warehouses(f.ComboBox_raktar), QStringList{QStringLiteral("Bizomány")});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bizományos leltár kezelés"));
    f.close();
    EXPECT_FALSE(f.BizomanyosLeltar);
}

TEST_F(CountWindow, ABarcodeScanPostsAtOnceAndAnUnknownOneBeeps)
{
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    QTest::mouseClick(f.Button_vonalkod, Qt::LeftButton);
    f.CheckBox_auto->setChecked(true);
    // The code contains a quote and a percent sign, so the lookup has to take both as plain
    // characters to find item 100.
    scan(f, QStringLiteral("5'9%"));
    scan(f, QStringLiteral("5'9%"));
    EXPECT_EQ(countRows(), QStringLiteral("100:2"));
    EXPECT_EQ(f.Label_sorok->text(), QStringLiteral("1"));
    // Each scan leaves its own row in the log, while Label_sorok stays at 1. The second log row
    // shows 2,00, the quantity after both scans.
    ASSERT_EQ(f.Grid_naplo->rowCount(), 2);
    EXPECT_EQ(f.Grid_naplo->item(1, 3)->text(), QStringLiteral("2,00"));
    // The barcode entry opens again after each scanned line.
    EXPECT_FALSE(f.Edit_vonalkod->isHidden());

    m_boxes.expect(QStringLiteral("Ismeretlen vonalkód!"));
    scan(f, QStringLiteral("NINCS"));
    // The unknown code leaves no item chosen, so automatic posting has nothing to store and the
    // count stays at 2.
    EXPECT_EQ(f.ValasztottTetel(), 0);
    EXPECT_EQ(countRows(), QStringLiteral("100:2"));
    f.close();
}

TEST_F(CountWindow, TypedQuantityThatIsNoNumberStoresNothingAndKeepsTheEntry)
{
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    // The code entry is shown directly here, without its button or key, because this test is about
    // the quantity field.
    f.Edit_kod->show();
    f.Edit_kod->setText(QStringLiteral("100"));
    QTest::keyClick(f.Edit_kod, Qt::Key_Return);
    ASSERT_EQ(f.ValasztottTetel(), 100);
    f.Edit_mennyiseg->setText(QStringLiteral("két"));
    m_boxes.expect(QStringLiteral("'két' nem érvényes szám."));
    f.Rogzites->trigger();
    EXPECT_EQ(countRows(), QString());
    // The item stays chosen after the refused quantity, so correcting the number is enough and the
    // code need not be typed again.
    EXPECT_EQ(f.ValasztottTetel(), 100);
    // The quantity is typed with a decimal comma. The query below reads it back with a point and
    // the note attached, hence "2.5polc".
    f.Edit_mennyiseg->setText(QStringLiteral("2,5"));
    f.Edit_egyeb->setText(QStringLiteral("polc"));
    f.Rogzites->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg::numeric(18,1)::text || megjegyzes FROM leltar")), QStringLiteral("2.5polc"));
    f.close();
}

TEST_F(CountWindow, TheKeptCodeEntryOpensAgainAfterEachPostedLineOnlyWhileTicked)
{
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The code button's pop-up menu toggles the check item.
    auto choose = [&f] {
        const QPoint at(5, 5);
        // The event needs the global position as well as the local one, so it is mapped from the
        // button. It is sent straight to the button, and the menu is then waited for, as it may
        // not be visible at once.
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, f.Button_kod->mapToGlobal(at));
        QApplication::sendEvent(f.Button_kod, &right);
        QTRY_VERIFY_WITH_TIMEOUT(f.PopupMenu_kod->isVisible(), 5000);
        // A menu item is no widget of its own, so the click goes to the menu at the centre of that
        // action's rectangle.
        QTest::mouseClick(f.PopupMenu_kod, Qt::LeftButton, {}, f.PopupMenu_kod->actionGeometry(f.KodbekeresAllando).center());
        QTRY_VERIFY_WITH_TIMEOUT(!f.PopupMenu_kod->isVisible(), 5000);
    };
    auto postByCode = [&f] {
        // F8 is pressed only when the entry is closed. With the kept entry it is already open in
        // the second round, and this branch is skipped.
        if (f.Edit_kod->isHidden()) QTest::keyClick(&f, Qt::Key_F8);
        ASSERT_FALSE(f.Edit_kod->isHidden());
        // After a posted line the kept entry holds "0". Selecting the text lets the typed digits
        // replace it instead of being added to it.
        f.Edit_kod->selectAll();
        QTest::keyClicks(f.Edit_kod, QStringLiteral("100"));
        QTest::keyClick(f.Edit_kod, Qt::Key_Return);
        ASSERT_EQ(f.ValasztottTetel(), 100);
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Rogzites")), Qt::LeftButton);
    };
    EXPECT_FALSE(f.KodbekeresAllando->isChecked()); // off when the window is made
    choose();
    ASSERT_TRUE(f.KodbekeresAllando->isChecked());
    postByCode();
    EXPECT_EQ(countRows(), QStringLiteral("100:1"));
    EXPECT_FALSE(f.Edit_kod->isHidden());
    EXPECT_EQ(f.Edit_kod->text(), QStringLiteral("0"));
    // The next code goes straight in.
    postByCode();
    EXPECT_EQ(countRows(), QStringLiteral("100:2"));
    EXPECT_FALSE(f.Edit_kod->isHidden());

    choose();
    ASSERT_FALSE(f.KodbekeresAllando->isChecked());
    // The entry is still open from the round before, so this line goes in without F8. Only after
    // it is posted does the unticked item take effect and the entry close. No quantity is typed in
    // any round, so each adds 1 and the third makes 3.
    postByCode();
    EXPECT_EQ(countRows(), QStringLiteral("100:3"));
    EXPECT_TRUE(f.Edit_kod->isHidden());
    f.close();
}

// With 5 in stock and 3 counted there is a shortage of 2. The posting is first declined and then
// accepted, so the same window must be able to start it again after a No.
TEST_F(CountWindow, PostingAsksBeforeAndTellsAfterItsTransaction)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3));
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    EXPECT_EQ(f.ComboBox_hiany->currentData().toInt(), 2); // the only issue type, chosen
    // Declined confirmation: nothing.
    m_boxes.expect(QStringLiteral("A leltárlista kinyomtátásra került?"), DialogButton::No,
                   platform::ui::ScriptedDialogService::Match::Contains);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    // The one header is the receipt made at the start, so the declined question came before any
    // document was written.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 1);

    m_boxes.expect(QStringLiteral("A leltárlista kinyomtátásra került?"), DialogButton::Yes,
                   platform::ui::ScriptedDialogService::Match::Contains);
    // Queued after the confirmation because it appears once the work is done. The two boxes are
    // expected in this order.
    m_boxes.expect(QStringLiteral("A könyvelési folyamat rendben lezárult."));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 7")), 1);
    EXPECT_EQ(stock(100), Decimal(3));
    // The interrupt action has to be disabled again when the run is over.
    EXPECT_FALSE(f.Megszakitas->isEnabled());
    f.close();
}

TEST_F(CountWindow, TheQuestionTellsTheUncountedItemsAndTheShortageValueBeforeAnythingIsWritten)
{
    receipt(100, Decimal(5));
    receipt(104, Decimal(4));
    enter(100, Decimal(3)); // 104 is not counted: the posting takes it to 0
    // The prices are read from the database, so the expected texts follow whatever the two
    // receipts left as last purchase price.
    const Decimal ar100 = *Decimal::parse(one(QStringLiteral("SELECT utolsobeszerzesiar FROM tetel WHERE kod = 100")));
    const Decimal ar104 = *Decimal::parse(one(QStringLiteral("SELECT utolsobeszerzesiar FROM tetel WHERE kod = 104")));
    // Builds an amount the way the question prints it: rounded to whole forints, in Hungarian
    // number format, with the unit after it.
    const auto ft = [](const Decimal& d) { return d.rounded(0).toHungarian(0) + QStringLiteral(" Ft"); };
    const QString uncounted = QStringLiteral("Nem leltározott, készleten levő tételek: 1 db. Ezek készlete nullára lesz "
                                             "könyvelve (hiányként kiadva), értékük ")
                              + ft(Decimal(4) * ar104) + QStringLiteral(".");
    // Two items are short: 2 of item 100, from 5 down to 3, and the whole 4 of the uncounted item
    // 104. The uncounted stock is therefore part of this value as well as of the paragraph before
    // it.
    const QString shortages = QStringLiteral("Hiányos tételek összesen: 2 db, a hiány értéke ")
                              + ft(Decimal(2) * ar100 + Decimal(4) * ar104) + QStringLiteral(".");
    const QString question = QStringLiteral("A leltárlista kinyomtátásra került? Ellenőrzése lezárult?\rA hiány és "
                                            "többlet tételeinek megszüntetésére irányuló\rraktári bizonylatok "
                                            "elkészítése folyatatódhat?");
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    // No: nothing written, not even a number.
    m_boxes.expect(uncounted + QStringLiteral("\r") + shortages + QStringLiteral("\r\r") + question, DialogButton::No);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    // back() on an empty list is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(m_boxes.shown().empty());
    // Writing off uncounted stock is not what Enter does.
    EXPECT_EQ(m_boxes.shown().back().defaultButton, DialogButton::No);
    EXPECT_EQ(m_boxes.shown().back().caption, QStringLiteral("Leltár könyvelés."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 2);
    // Besides the headers, the number table is checked too: a No must not use up an issue number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szszb WHERE bizonylat_fajta = 7")), 0);
    EXPECT_EQ(stock(104), Decimal(4));

    // Yes: the issue takes both shortages, the uncounted item to 0.
    m_boxes.expect(question, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Contains);
    m_boxes.expect(QStringLiteral("A könyvelési folyamat rendben lezárult."));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    EXPECT_EQ(stock(100), Decimal(3));
    // A default-made Decimal is zero. The uncounted item ends with no stock, just as the question
    // announced.
    EXPECT_EQ(stock(104), Decimal());
    f.close();
}

TEST_F(CountWindow, EverythingCountedAsksThePlainQuestionWithYesFirst)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(5));
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    // The whole text is given this time, without a paragraph on uncounted items or shortages,
    // since the count equals the stock.
    m_boxes.expect(QStringLiteral("A leltárlista kinyomtátásra került? Ellenőrzése lezárult?\rA hiány és "
                                  "többlet tételeinek megszüntetésére irányuló\rraktári bizonylatok "
                                  "elkészítése folyatatódhat?"),
                   DialogButton::No);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    ASSERT_FALSE(m_boxes.shown().empty());
    // With nothing to write off Yes is the default button, the opposite of the case with uncounted
    // stock.
    EXPECT_EQ(m_boxes.shown().back().defaultButton, DialogButton::Yes);
    f.close();
}

TEST_F(CountWindow, TheReturnChoicesAndTheirLabelsShowOnlyInConsignmentMode)
{
    for (const bool bizomanyos : {false, true}) {
        TVakleltar_kezelesForm f(dm());
        f.BizomanyosLeltar = bizomanyos;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The choices sit on the last tab. A widget on a tab that is not in front never counts as
        // visible, so without this step the consignment half would fail.
        f.PageControl1->setCurrentIndex(f.PageControl1->count() - 1);
        for (const QString& text : {QStringLiteral("Egyeztetett, fennmaradó készlet visszavétele mn.:"), QStringLiteral("Cél raktár:")}) {
            // The label is searched by its text among the children of the window. It must be found
            // before its buddy is used, so both checks are fatal.
            QLabel* label = nullptr;
            for (QLabel* l : f.findChildren<QLabel*>())
                if (l->text() == text) label = l;
            ASSERT_NE(label, nullptr) << text.toStdString();
            // A label always has its field beside it, and both show together.
            ASSERT_NE(label->buddy(), nullptr) << text.toStdString();
            EXPECT_EQ(label->isVisible(), bizomanyos) << text.toStdString();
            // The field must follow its label: shown in consignment mode, hidden otherwise, so
            // that neither stands alone.
            EXPECT_EQ(label->buddy()->isVisible(), bizomanyos) << text.toStdString();
        }
        f.close();
    }
}

// Clicking through the tabs keeps the window's width: a wider tab used to
// stretch the window on a 1366 px screen each time it came up.
TEST_F(CountWindow, ClickingThroughTheTabsKeepsTheWindowsWidth)
{
    // One item counted 1 short gives the tabs some data while they are clicked through.
    receipt(100, Decimal(5));
    enter(100, Decimal(4));
    struct Eset {
        const char* nev;
        bool idokozi, bizomanyos;
    };
    for (const Eset e : {Eset{"leltár", false, false}, Eset{"bizományos", false, true}, Eset{"időközi", true, false}}) {
        SCOPED_TRACE(e.nev);
        // The interim window is held through its base class, so the same steps serve all three
        // cases.
        std::unique_ptr<TVakleltar_kezelesForm> f;
        if (e.idokozi) f = std::make_unique<TIdokozi_leltar_kezelesForm>(dm());
        else f = std::make_unique<TVakleltar_kezelesForm>(dm());
        // Consignment mode lists other warehouses than the normal one, so it connects to 3 where
        // the other two cases use 1.
        open(*f, e.bizomanyos ? 3 : 1, e.bizomanyos);
        // Pending layout work has to finish before the width is taken, or the first tab change
        // could be blamed for a resize that was already under way.
        QApplication::processEvents();
        const int width = f->width();
        QTabBar* bar = f->PageControl1->tabBar();
        // Two rounds bring each tab to the front twice, so a width that grows again on a repeated
        // visit is caught as well.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < f->PageControl1->count(); ++i) {
                // Starts from whichever tab is in front and wraps round at the end. With 4 tabs
                // and the last one showing, (3 + 1) % 4 leads back to tab 0.
                const int tab = (f->PageControl1->currentIndex() + 1) % f->PageControl1->count();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                QApplication::processEvents();
                ASSERT_EQ(f->PageControl1->currentIndex(), tab);
                EXPECT_EQ(f->width(), width) << f->PageControl1->tabText(tab).toStdString();
            }
        f->close();
    }
}

// A shortage and a surplus are posted together, and the price question for the surplus is
// cancelled. The shortage must then stay unposted too.
TEST_F(CountWindow, CancelledSurplusPriceStopsTheWholePosting)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3)); // shortage
    enter(101, Decimal(2)); // surplus without a last purchase price: asked
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    // The window uses this same shared dialog object, so a tick set here is seen during posting
    // and outlives the test unless it is taken back.
    auto& dialog = TVakleltar_kezeles_tobblet_dialogForm::instance(dm());
    dialog.CheckBox_mindegyik->setChecked(false);
    m_boxes.expect(QStringLiteral("A leltárlista kinyomtátásra került?"), DialogButton::Yes,
                   platform::ui::ScriptedDialogService::Match::Contains);
    m_boxes.expect(QStringLiteral("A könyvelési folyamat megszakítva."));
    QString proposed;
    int waited = 0;
    // The click on the posting button does not return while the price dialog is open, so the
    // dialog has to be answered from a timer that keeps firing meanwhile. It looks every 50 ms and
    // gives up after some 300 tries, about 15 seconds.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog.isVisible()) {
            // A dialog that never comes fails the test instead of hanging it.
            if (++waited > 300) poll.stop();
            return;
        }
        poll.stop();
        // The offered price is read before the dialog is cancelled and checked after the click has
        // returned.
        proposed = dialog.Edit_ar->text();
        QTest::mouseClick(dialog.Button_megsem, Qt::LeftButton);
    });
    poll.start(50);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("30,00")); // 0.6 × the net price 50
    // Still just the receipt made at the start: the issue for item 100 was not written either, and
    // its stock remains 5.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 1);
    EXPECT_EQ(stock(100), Decimal(5));

    // Offered price for all: no dialog, 2 × 30 on the receipt.
    dialog.CheckBox_mindegyik->setChecked(true);
    m_boxes.expect(QStringLiteral("A leltárlista kinyomtátásra került?"), DialogButton::Yes,
                   platform::ui::ScriptedDialogService::Match::Contains);
    m_boxes.expect(QStringLiteral("A könyvelési folyamat rendben lezárult."));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    // Reads the value of item 101's line on a receipt (kind 1), so the earlier receipt of item 100
    // cannot be mistaken for it.
    EXPECT_EQ(one(QStringLiteral("SELECT netto_osszeg::numeric(18,2)::text FROM raktar_mozgas m JOIN raktar_mozgas_fej h "
                                 "ON h.kod = m.fej_kod WHERE h.bizonylat_fajta = 1 AND m.tetel_kod = 101")),
              QStringLiteral("60.00"));
    // The tick is cleared because the dialog object is shared; left on, a later test would get no
    // price question.
    dialog.CheckBox_mindegyik->setChecked(false);
    f.close();
}

// Interim and full count rows lie side by side in one warehouse. The interim window has to show,
// post and delete its own and leave the others.
TEST_F(CountWindow, InterimCountOffersToDeleteOnlyTheRowsItPosted)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(4), 1, {}, Decimal(), LeltarFajta::Idokozi);
    enter(104, Decimal(1)); // the full count stays
    TIdokozi_leltar_kezelesForm f(dm());
    open(f, 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Időközi Leltár kezelés"));
    // Two count rows exist in this warehouse, but the log lists the interim one alone.
    EXPECT_EQ(f.Grid_naplo->rowCount(), 1);
    f.CheckBox_nyomtatas->setChecked(false);
    // In this run the offer to delete is the first box expected, without the question about the
    // printed list. Yes leads on to the message that the count was deleted.
    m_boxes.expect(QStringLiteral("A könyvelési folyamat rendben lezárult? A kijelölt raktár teljes leltára törlésre kerüljön?"),
                   DialogButton::Yes);
    m_boxes.expect(QStringLiteral("A leltár törölve."));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    EXPECT_EQ(stock(100), Decimal(4));
    // The text of the question speaks of the whole count of the warehouse, yet the full count row
    // of item 104 must survive the Yes.
    EXPECT_EQ(countRows(), QStringLiteral("104:1"));
    EXPECT_EQ(f.Grid_naplo->rowCount(), 0);
    f.close();
}

} // namespace
} // namespace counttest

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDateEdit>

#include "planning/stocktaking/leltar_ertekeles.h"
#include "planning/stocktaking/window/leltar_dunelvolt_form.h"

namespace counttest {
namespace {

// Nothing has been sold or received, so totals and list are empty, and the export still has to
// produce a file.
TEST_F(CountWindow, ValuationWindowProposesItsDatesAndExportsToTheChosenFile)
{
    Tleltar_dunelvoltForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("leltar_dunelvoltForm"));
    EXPECT_EQ(f.DateEdit_datum->date(), LeltarErtekeles::alapDatum(QDate::currentDate()));
    EXPECT_EQ(f.DateEdit_hatar->date(), LeltarErtekeles::alapHatar(QDate::currentDate()));
    QTest::mouseClick(f.Button_osszegek, Qt::LeftButton);
    EXPECT_EQ(f.Label_tetelszam->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Label_ertek->text(), QStringLiteral("0,00"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No file chosen: nothing written, nothing said.
    f.fileChooser = [] { return QString(); };
    QTest::mouseClick(f.Button_export, Qt::LeftButton);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The chosen name has no extension; the window adds .xlsx, as the check on lista.xlsx shows.
    f.fileChooser = [&] { return dir.filePath(QStringLiteral("lista")); };
    m_boxes.expect(QStringLiteral("A lista exportálása elkészült: 0 tétel."));
    QTest::mouseClick(f.Button_export, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lista.xlsx"))));
    f.close();
}

} // namespace
} // namespace counttest

#include "data/pick_contract.h"
#include "data/services.h"

namespace counttest {
namespace {

// The item picker as a script: hands out the codes given, counting the calls.
class ScriptedItemPicker : public pick::Picker {
public:
    // Taken from the front, one per call. When the list has run out the picker returns an empty
    // code, which stands for nothing chosen.
    QStringList answers;
    int calls = 0;
    // Remembers the warehouse preset of the latest request, or 0 when the request had none.
    int warehouse = 0;
    pick::PickResult pick(const pick::PickRequest& r) override
    {
        ++calls;
        warehouse = r.presets.value(QStringLiteral("raktar_kod")).toInt();
        return {answers.isEmpty() ? QString() : answers.takeFirst(), {}};
    }
};

TEST_F(CountWindow, InsertPicksAnItemOnlyWhenNoneIsChosenAndServicesAreRefused)
{
    auto picker = std::make_shared<ScriptedItemPicker>();
    // The first code belongs to an item without stock handling and is refused by the window; the
    // second is accepted.
    picker->answers = {QStringLiteral("102"), QStringLiteral("100")};
    // The picker is registered in the application's services, outside the window, so it has to be
    // removed at the end or it would stay for later tests.
    app::services().picker<pick::TetelPicker>() = picker;
    TIdokozi_leltar_kezelesForm f(dm());
    open(f, 2);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    m_boxes.expect(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."));
    QTest::keyClick(&f, Qt::Key_Insert);
    // A refused item leaves nothing chosen, so the next Insert opens the picker again.
    EXPECT_EQ(f.ValasztottTetel(), 0);
    QTest::keyClick(&f, Qt::Key_Insert);
    EXPECT_EQ(f.ValasztottTetel(), 100);
    EXPECT_EQ(picker->warehouse, 2);
    QTest::keyClick(&f, Qt::Key_Insert);
    // The third Insert found item 100 already chosen and did not ask, so the count of calls stays
    // at 2.
    EXPECT_EQ(picker->calls, 2);
    f.Rogzites->trigger();
    // The stored row carries the connected warehouse 2 and the interim mark 1, which the window
    // sets without any input.
    EXPECT_EQ(one(QStringLiteral("SELECT raktar_kod || ':' || idokozi FROM leltar")), QStringLiteral("2:1"));
    f.close();
    app::services().picker<pick::TetelPicker>() = nullptr;
}

} // namespace
} // namespace counttest

#include "data/dm_connection.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace counttest {
namespace {

TEST_F(CountWindow, TheListGoesToTheListReportAsReportThirtySixWithItsTotals)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3), 1, QStringLiteral("a"), Decimal(127));
    enter(101, Decimal(2));
    // Starts at a value that is no report number, so a runner that is never called shows up as a
    // failure.
    int number = -1;
    int rows = 0;
    QString filter, totals;
    // The runner takes the place of the real report output and captures the locals by reference.
    // It therefore has to be removed again, as is done right after the click, before they go out
    // of scope.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        // Walks the data source as a report would, from the first record to the end, and so counts
        // the records that would be printed.
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
        filter = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        totals = r.report->control(QStringLiteral("QRExpr_osszesen"))->expression();
    });
    TVakleltar_kezelesForm f(dm());
    open(f, 1);
    // The enum value serves directly as the index, so the entries of the box must stay in the
    // order of LeltarSorok.
    f.ComboBox_sorok->setCurrentIndex(int(LeltarSorok::Minden));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Listazas")), Qt::LeftButton);
    master::setListReportRunner({});
    EXPECT_EQ(number, 36);
    // Item 100 is 2 short and item 101 is 2 over; with every row requested, both reach the report
    // and the grid alike.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(f.Grid_lista->rowCount(), 2);
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Raktár: Központ"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("Listázandó sorok: Minden sor"))) << filter.toStdString();
    // 3 × 127 at retail; the shortage of 2 at the last purchase price 100.
    EXPECT_TRUE(totals.startsWith(QStringLiteral("Kisker érték: 381   Hiány érték: 200"))) << totals.toStdString();
    f.close();
}

} // namespace
} // namespace counttest
