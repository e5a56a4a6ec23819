/*
 * Tests the cash desk windows for entering vouchers, listing movements and printing a batch, and
 * the direct printing of one voucher. The fixture seeds a cash desk, a bank and a customer, and
 * replaces the voucher printer with a recorder. Tests work through widgets and actions, then
 * compare the screen with the rows in penzeszkoz_iktato. Pickers, preview and print output are
 * process-wide hooks that a test swaps for its own objects. They have to be reset before those
 * objects go out of scope.
 */
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "cash/desk/window/penzeszkoz_form.h"
#include "cash/desk/window/penzeszkoz_mozgasok_form.h"
#include "cash/desk/window/penztarbizonylat_nyomtatas_form.h"
#include "cash/desk/tartozo_szamlak.h"
#include "data/pick_reference.h"
#include "data/ini_funct_settings.h"
#include "data/pick_documents.h"
#include "data/services.h"
#include "data/windows/kereses_form.h"
#include "data/dm_connection.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "platform/widgets/dataset_model.h"
#include "printing/print_settings.h"
#include "platform/ui/typing.h"
#include "support/firm_fixture.h"

using platform::ui::DialogButton;

namespace {

class CashWindowTest : public testsupport::FirmTest {
protected:
    CashWindowTest() : FirmTest("cash_window") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // Without this check the script would run even though the base setup had already failed.
        if (HasFatalFailure()) return;
        conn().execScript(QStringLiteral(R"SQL(
UPDATE deviza SET bizonylat_vegosszeg_kerekites = -50 WHERE nev = 'HUF';
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (1, 'Házipénztár', 1, 'HUF'),
  (4, 'Bank', 2, 'HUF');
INSERT INTO partner (kod, nev, telepules, partner_tipus) VALUES (10, 'Vevő Kft.', 'Szeged', 1);
)SQL"));
        // Notes the direction and number of a voucher in place of printing it. It captures the
        // fixture, hence the reset in TearDown().
        app::services().voucherPrinter = [this](const IniFunct::PrintRequest& r) {
            prints << QString::number(r.voucher.irany) + u' ' + r.voucher.szam;
        };
    }
    void TearDown() override
    {
        app::services().voucherPrinter = nullptr;
        FirmTest::TearDown();
    }
    // Looks a button up by its object name; the result is null when the form has no such button.
    QPushButton* button(QWidget* form, const char* name)
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Enters the amount by key events, so the box's own key handling takes part. The old content
    // is selected and deleted first, or the new digits would be added to it.
    void typeAmount(cash::TPenzeszkozForm& f, const QString& text)
    {
        f.OsszegEdit->setFocus();
        f.OsszegEdit->selectAll();
        QTest::keyClick(f.OsszegEdit, Qt::Key_Delete);
        QTest::keyClicks(f.OsszegEdit, text);
    }
    QStringList prints;
};

TEST_F(CashWindowTest, AReceiptVoucherIsEnteredLineByLineAndBookedWithItsRounding)
{
    cash::TPenzeszkozForm f(dm());
    // Source 0 and target 1 make this money coming in to the cash desk; the text ends up in
    // brackets in the window title. The presets are given before the window is shown.
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "Pénzeszköz változás rögzítése (Pénztári bevétel)");
    EXPECT_FALSE(f.ForrasCombo->isEnabled());
    EXPECT_EQ(f.CelCombo->currentText(), "Házipénztár (HUF)");
    // A voucher cannot be booked until it has a line.
    EXPECT_FALSE(f.BizonylatRogzites->isEnabled());
    typeAmount(f, "1234");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    EXPECT_TRUE(f.BizonylatRogzites->isEnabled());
    EXPECT_FALSE(f.DBDateEdit_kelte->isEnabled()); // the voucher's date is fixed by its first line
    typeAmount(f, "2000");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    // The label shows the plain sum of the lines, 1234 + 2000, before rounding.
    EXPECT_EQ(f.EgyenlegLabel->text(), "3 234");
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
    // Booking empties the grid, which leaves the window ready for the next voucher.
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_EQ(count("SELECT count(DISTINCT penztar_bizonylat) FROM penzeszkoz_iktato"), 1);
    // The booked rows add up to 3235 where the lines gave 3234: the rounding difference of 1 is
    // stored along with the voucher.
    EXPECT_EQ(scalar("SELECT sum(osszeg) FROM penzeszkoz_iktato"), "3235");
    // Two lines, one voucher, one print.
    EXPECT_EQ(prints.size(), 1);
    f.close();
}

// A line the rules refuse: the window shows the reason and keeps the line
// in edit.
TEST_F(CashWindowTest, ARefusedLineIsToldAndStaysInEdit)
{
    cash::TPenzeszkozForm f(dm());
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The expected box is announced before the click, because it comes up while the click is being
    // handled.
    dialogs->expect(QStringLiteral("Érték nélkül nem rögzíthető tétel!"));
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown().back().kind, platform::ui::DialogKind::Error);
    // The refused line did not reach the grid, and its amount box is still open for correction.
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(f.OsszegEdit->isEnabled());
    f.close();
}

// A customer picked by name, then its invoice by number: the address and the
// open amount show, the amount records, the voucher settles the invoice and
// the window closes like any other.
TEST_F(CashWindowTest, AReceiptForAnInvoiceOfAPickedPartnerSettlesIt)
{
    // The invoice of 12500 belongs to partner 20 and not to the fixture's partner 10, so the data
    // shown below can only come from the pick.
    exec("INSERT INTO partner (kod, nev, iszam, telepules, cim, partner_tipus) VALUES "
         "(20, 'Minta Kereskedelmi Bt.', '1117', 'Budapest', 'Október huszonharmadika utca 8.', 1)");
    exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, partner_kod, kelte, deviza_nev, "
         "brutto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg) "
         "VALUES (50, 5, 'SZ2026/0000005', 20, current_date, 'HUF', 12500, 9842.52)");
    QList<pick::PickRequest> asked;
    // Stands in for the partner window: it keeps the request for checking and answers with code
    // 20.
    app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest& r) {
            asked << r;
            return pick::PickResult{QStringLiteral("20"), {}};
        });
    struct Restore {
        // The picker refers to the local list of requests. A destructor clears it even when an
        // ASSERT leaves the test early.
        ~Restore() { app::services().pickers.clear(); }
    } restore;

    cash::TPenzeszkozForm f(dm());
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    // Customers for money in: "Vevő", item 0 of the partner window's type
    // filter (item 1, "Szállító", offered a cash receipt no customer).
    EXPECT_EQ(asked[0].presets.value("partner_tipus").toInt(), 0);
    EXPECT_EQ(f.PartnerNevEdit->text(), "Minta Kereskedelmi Bt.");
    EXPECT_EQ(f.IrszEdit->text(), "1117");
    EXPECT_EQ(f.TelepulesEdit->text(), "Budapest");
    EXPECT_EQ(f.CimEdit->text(), "Október huszonharmadika utca 8.");
    // Picking the partner alone already lists its open invoice.
    ASSERT_EQ(f.DBGrid2->rowCount(), 1); // the partner's open invoice

    f.DBEdit_bizszam->setFocus();
    QTest::keyClicks(f.DBEdit_bizszam, "SZ2026/0000005");
    // Tab leaves the box, and that is what starts the lookup of the typed number.
    QTest::keyClick(f.DBEdit_bizszam, Qt::Key_Tab);
    EXPECT_EQ(f.DBEdit_bizszam->text(), "SZ2026/0000005");
    EXPECT_EQ(f.IrszEdit->text(), "1117");
    // Strips plain and no-break spaces used for grouping and cuts the decimals: "12 500,00"
    // becomes "12500".
    EXPECT_EQ(f.OsszegEdit->text().remove(u' ').remove(u'\u00a0').section(u',', 0, 0), "12500");
    ASSERT_TRUE(f.Rogzites->isEnabled());
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    // The booked row carries the invoice's code, which is what ties the payment to it.
    EXPECT_EQ(scalar("SELECT partner_kod || '|' || osszeg::numeric(12,0) FROM penzeszkoz_iktato "
                     "WHERE raktar_mozgas_fej_kod = 50"),
              "20|12500");
    // Asks for the partner's open invoices afresh: once paid in full, the invoice is no longer
    // among them.
    EXPECT_TRUE(cash::TartozoSzamlak(dm(), mainConnectionOf(dm()), true).nyitottak(20, false).empty());
    EXPECT_EQ(prints.size(), 1);

    f.close();
    EXPECT_FALSE(f.isVisible());
    // Handles what closing has queued while the window object still exists.
    QCoreApplication::processEvents();
}

// A statement that fails while a number is looked up shows its box; the
// window goes on taking what the user types.
TEST_F(CashWindowTest, AWindowWhoseStatementFailedStaysUsable)
{
    cash::TPenzeszkozForm f(dm());
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // With the table renamed, the statement behind the number lookup fails in the database.
    exec("ALTER TABLE raktar_mozgas_fej RENAME TO raktar_mozgas_fej_el");
    dialogs->expect(QStringLiteral(""), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    f.DBEdit_bizszam->setFocus();
    QTest::keyClicks(f.DBEdit_bizszam, "2026/7");
    QTest::keyClick(f.DBEdit_bizszam, Qt::Key_Tab);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown().back().kind, platform::ui::DialogKind::Error);
    // The name is put back before the line is recorded, so the rest of the test runs against a
    // complete schema.
    exec("ALTER TABLE raktar_mozgas_fej_el RENAME TO raktar_mozgas_fej");
    typeAmount(f, "700");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
    // The same window that showed the error has booked the 700 in full.
    EXPECT_EQ(scalar("SELECT sum(osszeg)::numeric(12,0) FROM penzeszkoz_iktato"), "700");
    f.close();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(CashWindowTest, ClosingWithEnteredLinesAsksFirst)
{
    cash::TPenzeszkozForm f(dm());
    f.setPresets(0, 1, false, "Pénz bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    typeAmount(f, "100");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    const QString question = "Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                             "Jóváhagyja a tranzakció megszakítását?";
    // The first answer is No, which leaves the window open with its line; the second is Yes, which
    // closes it.
    dialogs->expect(question, DialogButton::No);
    f.reject();
    EXPECT_TRUE(f.isVisible());
    dialogs->expect(question, DialogButton::Yes);
    f.reject();
    EXPECT_FALSE(f.isVisible());
    // Lines that were entered but not booked leave nothing behind once the user agrees to close.
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato"), 0);
}

TEST_F(CashWindowTest, TheMovementLinesShowTheChangeOfTheChosenMeans)
{
    // Means 1 takes part in the first movement alone, means 4 in both. The 500 leaves one and
    // arrives at the other, so a single row is seen with both signs.
    exec("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod) VALUES "
         "(current_date, 1, 4, 500, 10), (current_date, 0, 4, 70, 10)");
    cash::Tpenzeszkoz_mozgasokForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Sets the filter directly; the list changes when it is refreshed.
    f.szuro.peszk = 1;
    f.FrissitExecute();
    ASSERT_EQ(f.DBGrid1->model()->rowCount(), 1);
    // Column 4 holds the change, signed from the side of the chosen means: -500 for the source.
    EXPECT_EQ(f.DBGrid1->model()->index(0, 4).data().toString(), "-500,00");
    EXPECT_EQ(f.PenzeszkozEdit->text(), "Házipénztár");
    EXPECT_FALSE(f.Bizonylat->isEnabled());
    f.szuro.peszk = 4;
    QTest::mouseClick(button(&f, "FrissitButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
    // The same movement seen from its target, now positive.
    EXPECT_EQ(f.DBGrid1->model()->index(0, 4).data().toString(), "500,00");
    f.close();
}

TEST_F(CashWindowTest, ASupplierInvoiceRowOpensTheSupplierInvoiceRegisterOnThatInvoice)
{
    // Invoice 7 is the oldest and is not the one paid. It is there to set the start of the date
    // range apart from the date of invoice 8.
    exec("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, partner_kod, kelte, brutto_vegosszeg) VALUES "
         "(7, 'SZ-2023/11', 10, current_date - 400, 5000), (8, 'SZ-2024/01', 10, current_date - 30, 800)");
    exec("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, "
         "szallitoi_szamlak_kod, bizonylatszam) VALUES (current_date, 1, 0, -800, 10, 8, 'SZ-2024/01')");
    QList<pick::PickRequest> asked;
    app::services().picker<pick::SzallitoiSzamlaPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest& r) {
            asked << r;
            // An empty answer, as when nothing is chosen: the test is about the request alone.
            return pick::PickResult{};
        });
    cash::Tpenzeszkoz_mozgasokForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.szuro.peszk = 1;
    f.FrissitExecute();
    ASSERT_EQ(f.DBGrid1->model()->rowCount(), 1);
    // The action works on the current row, so one is selected before it is checked and triggered.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 0));
    ASSERT_TRUE(f.KapcsolodoBizonylat->isEnabled());
    f.KapcsolodoBizonylat->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].KeresettKod, 8);
    // From the earliest supplier invoice to today, the invoice's own number.
    EXPECT_EQ(asked[0].presets.value("datum1").toDate(), QDate::currentDate().addDays(-400));
    EXPECT_EQ(asked[0].presets.value("datum2").toDate(), QDate::currentDate());
    EXPECT_EQ(asked[0].presets.value("bizonylatszam").toString(), "SZ-2024/01");
    // The picker holds a reference to the local list, so it is removed before the test ends.
    app::services().pickers.clear();
    f.close();
}

TEST_F(CashWindowTest, TheMovementLinesSearchInTheMarkedColumnAndKeepTheUsersColumns)
{
    // The document numbers are out of order on purpose: sorting by them would give A-3, B-5, C-7
    // and be noticed.
    exec("INSERT INTO penzeszkoz_iktato (kod, datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, "
         "bizonylatszam, megjegyzes) VALUES "
         "(1, current_date, 0, 1, 100, 10, 'C-7', 'első'), (2, current_date, 0, 1, 200, 10, 'A-3', 'második'), "
         "(3, current_date, 0, 1, 300, 10, 'B-5', 'harmadik')");
    auto f = std::make_unique<cash::Tpenzeszkoz_mozgasokForm>(dm());
    f->szuro.peszk = 1;
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto* model = f->model();
    // Reads column 3, the document number, from top to bottom.
    auto kods = [&] {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 3).data().toString();
        return out;
    };
    ASSERT_EQ(kods(), (QStringList{"C-7", "A-3", "B-5"}));
    QHeaderView* header = f->DBGrid1->horizontalHeader();
    // The date column is marked when the window opens.
    EXPECT_EQ(f->KeresoMezo, "datum");
    EXPECT_EQ(header->sortIndicatorSection(), model->columnOf("datum"));
    // Works out the middle of a column's title from its section, so the click hits the field
    // wherever the column stands. The event goes to the viewport, where a header view receives its
    // mouse input.
    auto clickTitle = [&](const char* field) {
        const int section = model->columnOf(QString::fromLatin1(field));
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickTitle("bizonylatszam");
    EXPECT_EQ(f->KeresoMezo, "bizonylatszam");
    EXPECT_EQ(header->sortIndicatorSection(), model->columnOf("bizonylatszam"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle("bizonylatszam");
    // A second click on the marked title turns the arrow round.
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The amount is no search column: the mark stays.
    clickTitle("ertek");
    EXPECT_EQ(f->KeresoMezo, "bizonylatszam");
    EXPECT_EQ(header->sortIndicatorSection(), model->columnOf("bizonylatszam"));
    // The list keeps its fixed order.
    EXPECT_EQ(kods(), (QStringList{"C-7", "A-3", "B-5"}));

    // Typing on the list searches in the marked column.
    QTimer::singleShot(0, [] {
        TKeresesForm& k = KeresesForm();
        // The key that opened the search is already in its box.
        EXPECT_EQ(k.Edit_kereses->text(), "b");
        // Lower case finds "B-5", so the search takes no account of case.
        k.Edit_kereses->setText("b-5");
        k.accept();
    });
    f->DBGrid1->setFocus();
    QTest::keyClick(f->DBGrid1, Qt::Key_B);
    ASSERT_NE(f->aktualis(), nullptr);
    EXPECT_EQ(f->aktualis()->kod, 3);
    EXPECT_EQ(f->DBGrid1->currentIndex().row(), 2);

    // The user's columns: one hidden and saved through the grid's action,
    // the window shows them so the next time.
    std::vector<platform::ui::GridColumn> cols = model->columns();
    for (auto& c : cols)
        if (c.fieldName == "megjegyzes_str") c.visible = false;
    // Changes the columns shown now; they last beyond this window only through the save action
    // that follows.
    model->setColumns(cols);
    f->OszlopMentes->trigger();
    f->close();
    // The old window is destroyed here, so model and header are not used beyond this point; the
    // checks go through f again.
    f = std::make_unique<cash::Tpenzeszkoz_mozgasokForm>(dm());
    f->szuro.peszk = 1;
    // The saved layout is applied when the window is shown: the hidden column is still there
    // before show() and gone after it.
    EXPECT_GE(f->model()->columnOf("megjegyzes_str"), 0);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(f->model()->columnOf("megjegyzes_str"), -1);
    EXPECT_GE(f->model()->columnOf("bizonylatszam"), 0);
    // A new opening searches in the date column again.
    EXPECT_EQ(f->KeresoMezo, "datum");
    f->close();
}

// Shows a report's preview by writing the pages it would show as the
// program's own PDF.
class PdfPreview : public platform::report::PreviewInterface {
public:
    explicit PdfPreview(QString file) : m_file(std::move(file)) {}
    QWidget* Show(platform::report::Report& report) override
    {
        // The file is written anew at each call, so it holds the latest preview, while the counter
        // goes on.
        ++shown;
        platform::report::writePdf(report.layout(), m_file);
        return nullptr;
    }
    QPointer<QWidget> ShowModal(platform::report::Report& report) override
    {
        // Goes through Show(), so the counter covers both ways of opening a preview.
        Show(report);
        return {};
    }
    int shown = 0;

private:
    QString m_file;
};

TEST_F(CashWindowTest, TheBatchPrintTakesEveryVoucherOfTheDirectionInTheDateRange)
{
    // Receipts on both ends of March and one after it, a payment inside it.
    exec("INSERT INTO penzeszkoz_iktato (datum, partner_kod, bizonylatszam, forras_penzeszkoz, cel_penzeszkoz, osszeg, "
         "megjegyzes, penztar_bizonylat_irany, penztar_bizonylat) VALUES "
         "('2024-03-01', 10, 'SZ-1', 0, 1, 1000, 'eleje', 1, 'B2024/0000001'), "
         "('2024-03-31', 10, 'SZ-2', 0, 1, 2000, 'vége', 1, 'B2024/0000002'), "
         "('2024-04-01', 10, 'SZ-3', 0, 1, 3000, 'április', 1, 'B2024/0000003'), "
         "('2024-03-15', 10, 'SZ-4', 1, 0, 400, 'kiadás', -1, 'K2024/0000001')");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PdfPreview preview(dir.filePath("batch.pdf"));
    platform::report::setPreviewInterface(&preview);
    struct Unset {
        // The registered pointer leads to a local object. This guard is declared after it and so
        // runs first, also when an ASSERT ends the test early.
        ~Unset() { platform::report::setPreviewInterface(nullptr); }
    } unset;

    cash::Tpenzeszkoz_mozgasokForm f(dm());
    f.szuro.peszk = 1;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Datum1->setDate(QDate(2024, 3, 1));
    f.Datum2->setDate(QDate(2024, 3, 31));
    // The batch window opens with this window's dates and direction; its
    // "Nyomtatás" shows the vouchers.
    bool checked = false;
    // The batch window is modal, so its checks are queued and run inside its event loop while the
    // click below is still waiting.
    QTimer::singleShot(0, [&] {
        auto* batch = qobject_cast<cash::Tpenztarbizonylat_nyomtatasForm*>(QApplication::activeModalWidget());
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->Datum1->date(), QDate(2024, 3, 1));
        EXPECT_EQ(batch->Datum2->date(), QDate(2024, 3, 31));
        EXPECT_TRUE(batch->BeRadio->isChecked());
        QTest::mouseClick(button(batch, "NyomtatasButton"), Qt::LeftButton);
        // Reached only when the lambda ran to its end. An ASSERT inside it leaves the lambda
        // alone, so the outer test needs this flag.
        checked = true;
        batch->reject();
    });
    QTest::mouseClick(button(&f, "CsoportosNyomtatasButton"), Qt::LeftButton);
    ASSERT_TRUE(checked);
    // Both vouchers come in a single preview, not one each.
    ASSERT_EQ(preview.shown, 1);

    QProcess p;
    p.start("pdftotext", {"-layout", dir.filePath("batch.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Both ends of the range count: the vouchers of 1 March and 31 March are in.
    EXPECT_TRUE(text.contains("BE B2024/0000001")) << text.toStdString();
    EXPECT_TRUE(text.contains("BE B2024/0000002"));
    EXPECT_FALSE(text.contains("B2024/0000003")); // after the range
    EXPECT_FALSE(text.contains("K2024/0000001")); // the other direction
    EXPECT_TRUE(text.contains("Bevételi pénztárbizonylat"));
    EXPECT_FALSE(text.contains("Kiadási pénztárbizonylat"));

    // "KI" takes the payments of the same range.
    QTimer::singleShot(0, [&] {
        auto* batch = qobject_cast<cash::Tpenztarbizonylat_nyomtatasForm*>(QApplication::activeModalWidget());
        ASSERT_NE(batch, nullptr);
        // Clicks near the left edge, on the round mark. A radio button reacts on its mark and
        // label, so the centre of a wide one could miss.
        QTest::mouseClick(batch->KiRadio, Qt::LeftButton, {}, QPoint(6, batch->KiRadio->height() / 2));
        QTest::mouseClick(button(batch, "NyomtatasButton"), Qt::LeftButton);
        batch->reject();
    });
    QTest::mouseClick(button(&f, "CsoportosNyomtatasButton"), Qt::LeftButton);
    ASSERT_EQ(preview.shown, 2);
    // The second preview has replaced the file, so any receipt number found in it would come from
    // this run.
    p.start("pdftotext", {"-layout", dir.filePath("batch.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString ki = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(ki.contains("KI K2024/0000001")) << ki.toStdString();
    EXPECT_TRUE(ki.contains("Kiadási pénztárbizonylat"));
    EXPECT_FALSE(ki.contains("B2024/0000001"));
    f.close();
}

// The pages a print sends and the printer it names; the printers it
// reports installed are the test's.
class RecordedOutput : public printing::PrintOutput {
public:
    QStringList installedPrinters() const override { return installed; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString* error) override
    {
        // Failure is reported as an output service would: a message through error, false as the
        // result, and no job recorded.
        if (fail) {
            *error = QStringLiteral("Nincs papír");
            return false;
        }
        QString text;
        // Joins the text of all pages, so one job is one string to search.
        for (const auto& page : doc.pages) text += page.textLines().join(u'\n');
        jobs << std::make_pair(job.printerName, text);
        return true;
    }
    QStringList installed;
    bool fail = false;
    QList<std::pair<QString, QString>> jobs;
};

TEST_F(CashWindowTest, AVoucherPrintsStraightToTheWorkstationsPrinterOrTheSystemsDefault)
{
    exec("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, "
         "penztar_bizonylat_irany, penztar_bizonylat) VALUES (current_date, 0, 1, 1500, 10, 1, 'B2024/0000009')");
    RecordedOutput out;
    // "Pénztár" is installed and the "Máshol" used below is not, which gives both outcomes of the
    // printer choice.
    out.installed = {"PDF", "Pénztár"};
    app::services().printOutput = &out;
    struct Restore {
        ~Restore()
        {
            // Resets the output hook and the printer setting together, because both outlive this
            // test.
            app::services().printOutput = nullptr;
            IniFunct::MainTable.Printer.clear();
        }
    } restore;
    IniFunct::MainTable.Printer = "Pénztár";
    cash::PrintPenztarbizonylatDirect(dm(), 1, "B2024/0000009");
    IniFunct::MainTable.Printer = "Máshol";
    cash::PrintPenztarbizonylatDirect(dm(), 1, "B2024/0000009");
    ASSERT_EQ(out.jobs.size(), 2);
    EXPECT_EQ(out.jobs[0].first, "Pénztár");
    EXPECT_EQ(out.jobs[1].first, ""); // not installed: the system's default
    EXPECT_TRUE(out.jobs[0].second.contains("B2024/0000009")) << out.jobs[0].second.toStdString();
    EXPECT_TRUE(out.jobs[0].second.contains("Vevő Kft.")) << out.jobs[0].second.toStdString();
    // A printer that fails says so to the caller.
    out.fail = true;
    // The false result of print() reaches the caller as an exception, so a failed print cannot
    // pass unnoticed.
    EXPECT_THROW(cash::PrintPenztarbizonylatDirect(dm(), 1, "B2024/0000009"), std::runtime_error);
}


// Each action button of the cash windows carries its action's caption and
// name; on the entry and movement windows it goes grey with its action, on
// the batch print it stays as it is.
TEST_F(CashWindowTest, ActionButtonsFollowTheirActionsWhereTheWindowAsksForIt)
{
    cash::TPenzeszkozForm entry(dm());
    cash::Tpenzeszkoz_mozgasokForm moves(dm());
    cash::Tpenztarbizonylat_nyomtatasForm print(dm());
    // One case: the window, the action, the name of the button that stands for it, and whether the
    // button goes grey with the action.
    struct Eset {
        QWidget* form;
        QAction* action;
        const char* button;
        bool followsEnabled;
    };
    const Eset esetek[] = {
        {&entry, entry.Rogzites, "RogzitesButton", true},
        {&entry, entry.Visszavonas, "VisszavonasButton", true},
        {&entry, entry.BizonylatRogzites, "BizonylatRogzitesButton", true},
        {&entry, entry.BizonylatTorles, "BizonylatTorlesButton", true},
        {&moves, moves.Frissit, "FrissitButton", true},
        {&moves, moves.Torles, "TorlesButton", true},
        {&moves, moves.Kilepes, "KilepesButton", true},
        {&print, print.Nyomtatas, "NyomtatasButton", false},
        {&print, print.Segitseg, "SegitsegButton", false},
    };
    for (const Eset& e : esetek) {
        QPushButton* b = button(e.form, e.button);
        // Stops before the pointer is used when a button's name does not match.
        ASSERT_NE(b, nullptr) << e.button;
        EXPECT_EQ(b->text(), e.action->text()) << e.button;
        // The action is switched on first because it may start disabled, as booking does on an
        // entry window without lines. It then goes off and on, so both changes are seen.
        e.action->setEnabled(true);
        EXPECT_TRUE(b->isEnabled()) << e.button;
        e.action->setEnabled(false);
        // With followsEnabled true the button must now be disabled; with false it must still be
        // enabled.
        EXPECT_EQ(b->isEnabled(), !e.followsEnabled) << e.button;
        e.action->setEnabled(true);
        EXPECT_TRUE(b->isEnabled()) << e.button;
    }
}

} // namespace
