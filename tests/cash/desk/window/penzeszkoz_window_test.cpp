#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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
        if (HasFatalFailure()) return;
        conn().execScript(QStringLiteral(R"SQL(
UPDATE deviza SET bizonylat_vegosszeg_kerekites = -50 WHERE nev = 'HUF';
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (1, 'Házipénztár', 1, 'HUF'),
  (4, 'Bank', 2, 'HUF');
INSERT INTO partner (kod, nev, telepules, partner_tipus) VALUES (10, 'Vevő Kft.', 'Szeged', 1);
)SQL"));
        app::services().voucherPrinter = [this](int irany, const QString& v) { prints << QString::number(irany) + u' ' + v; };
    }
    void TearDown() override
    {
        app::services().voucherPrinter = nullptr;
        FirmTest::TearDown();
    }
    QPushButton* button(QWidget* form, const char* name)
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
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
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "Pénzeszköz változás rögzítése (Pénztári bevétel)");
    EXPECT_FALSE(f.ForrasCombo->isEnabled());
    EXPECT_EQ(f.CelCombo->currentText(), "Házipénztár (HUF)");
    EXPECT_FALSE(f.BizonylatRogzites->isEnabled());
    typeAmount(f, "1234");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    EXPECT_TRUE(f.BizonylatRogzites->isEnabled());
    EXPECT_FALSE(f.DBDateEdit_kelte->isEnabled()); // the voucher's date is fixed by its first line
    typeAmount(f, "2000");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.EgyenlegLabel->text(), "3 234");
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_EQ(count("SELECT count(DISTINCT penztar_bizonylat) FROM penzeszkoz_iktato"), 1);
    EXPECT_EQ(scalar("SELECT sum(osszeg) FROM penzeszkoz_iktato"), "3235");
    EXPECT_EQ(prints.size(), 1);
    f.close();
}

// A customer picked by name, then its invoice by number: the address and the
// open amount show, the amount records, the voucher settles the invoice and
// the window closes like any other.
TEST_F(CashWindowTest, AReceiptForAnInvoiceOfAPickedPartnerSettlesIt)
{
    exec("INSERT INTO partner (kod, nev, iszam, telepules, cim, partner_tipus) VALUES "
         "(20, 'Minta Kereskedelmi Bt.', '1117', 'Budapest', 'Október huszonharmadika utca 8.', 1)");
    exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, partner_kod, kelte, deviza_nev, "
         "brutto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg) "
         "VALUES (50, 5, 'SZ2026/0000005', 20, current_date, 'HUF', 12500, 9842.52)");
    QList<pick::PickRequest> asked;
    app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest& r) {
            asked << r;
            return pick::PickResult{QStringLiteral("20"), {}};
        });
    struct Restore {
        ~Restore() { app::services().pickers.clear(); }
    } restore;

    cash::TPenzeszkozForm f(dm());
    f.setPresets(0, 1, true, "Pénztári bevétel");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].presets.value("partner_tipus").toInt(), 1); // customers for money in
    EXPECT_EQ(f.PartnerNevEdit->text(), "Minta Kereskedelmi Bt.");
    EXPECT_EQ(f.IrszEdit->text(), "1117");
    EXPECT_EQ(f.TelepulesEdit->text(), "Budapest");
    EXPECT_EQ(f.CimEdit->text(), "Október huszonharmadika utca 8.");
    ASSERT_EQ(f.DBGrid2->rowCount(), 1); // the partner's open invoice

    f.DBEdit_bizszam->setFocus();
    QTest::keyClicks(f.DBEdit_bizszam, "SZ2026/0000005");
    QTest::keyClick(f.DBEdit_bizszam, Qt::Key_Tab);
    EXPECT_EQ(f.DBEdit_bizszam->text(), "SZ2026/0000005");
    EXPECT_EQ(f.IrszEdit->text(), "1117");
    EXPECT_EQ(f.OsszegEdit->text().remove(u' ').remove(u'\u00a0').section(u',', 0, 0), "12500");
    ASSERT_TRUE(f.Rogzites->isEnabled());
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_EQ(scalar("SELECT partner_kod || '|' || osszeg::numeric(12,0) FROM penzeszkoz_iktato "
                     "WHERE raktar_mozgas_fej_kod = 50"),
              "20|12500");
    EXPECT_TRUE(cash::TartozoSzamlak(dm(), true).nyitottak(20, false).empty());
    EXPECT_EQ(prints.size(), 1);

    f.close();
    EXPECT_FALSE(f.isVisible());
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
    exec("ALTER TABLE raktar_mozgas_fej RENAME TO raktar_mozgas_fej_el");
    dialogs->expect(QStringLiteral(""), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    f.DBEdit_bizszam->setFocus();
    QTest::keyClicks(f.DBEdit_bizszam, "2026/7");
    QTest::keyClick(f.DBEdit_bizszam, Qt::Key_Tab);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown().back().kind, platform::ui::DialogKind::Error);
    exec("ALTER TABLE raktar_mozgas_fej_el RENAME TO raktar_mozgas_fej");
    typeAmount(f, "700");
    QTest::mouseClick(button(&f, "RogzitesButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    QTest::mouseClick(button(&f, "BizonylatRogzitesButton"), Qt::LeftButton);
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
    dialogs->expect(question, DialogButton::No);
    f.reject();
    EXPECT_TRUE(f.isVisible());
    dialogs->expect(question, DialogButton::Yes);
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato"), 0);
}

TEST_F(CashWindowTest, TheMovementLinesShowTheChangeOfTheChosenMeans)
{
    exec("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod) VALUES "
         "(current_date, 1, 4, 500, 10), (current_date, 0, 4, 70, 10)");
    cash::Tpenzeszkoz_mozgasokForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.szuro.peszk = 1;
    f.FrissitExecute();
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    EXPECT_EQ(f.DBGrid1->item(0, 4)->text(), "-500.00");
    EXPECT_EQ(f.PenzeszkozEdit->text(), "Házipénztár");
    EXPECT_FALSE(f.Bizonylat->isEnabled());
    f.szuro.peszk = 4;
    QTest::mouseClick(button(&f, "FrissitButton"), Qt::LeftButton);
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.DBGrid1->item(0, 4)->text(), "500.00");
    f.close();
}

TEST_F(CashWindowTest, ASupplierInvoiceRowOpensTheSupplierInvoiceRegisterOnThatInvoice)
{
    exec("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, partner_kod, kelte, brutto_vegosszeg) VALUES "
         "(7, 'SZ-2023/11', 10, current_date - 400, 5000), (8, 'SZ-2024/01', 10, current_date - 30, 800)");
    exec("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, "
         "szallitoi_szamlak_kod, bizonylatszam) VALUES (current_date, 1, 0, -800, 10, 8, 'SZ-2024/01')");
    QList<pick::PickRequest> asked;
    app::services().picker<pick::SzallitoiSzamlaPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest& r) {
            asked << r;
            return pick::PickResult{};
        });
    cash::Tpenzeszkoz_mozgasokForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.szuro.peszk = 1;
    f.FrissitExecute();
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    f.DBGrid1->setCurrentCell(0, 0);
    ASSERT_TRUE(f.KapcsolodoBizonylat->isEnabled());
    f.KapcsolodoBizonylat->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].KeresettKod, 8);
    // From the earliest supplier invoice to today, the invoice's own number.
    EXPECT_EQ(asked[0].presets.value("datum1").toDate(), QDate::currentDate().addDays(-400));
    EXPECT_EQ(asked[0].presets.value("datum2").toDate(), QDate::currentDate());
    EXPECT_EQ(asked[0].presets.value("bizonylatszam").toString(), "SZ-2024/01");
    app::services().pickers.clear();
    f.close();
}

// The pages a print sends and the printer it names; the printers it
// reports installed are the test's.
class RecordedOutput : public printing::PrintOutput {
public:
    QStringList installedPrinters() const override { return installed; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString* error) override
    {
        if (fail) {
            *error = QStringLiteral("Nincs papír");
            return false;
        }
        QString text;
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
    out.installed = {"PDF", "Pénztár"};
    app::services().printOutput = &out;
    struct Restore {
        ~Restore()
        {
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
    EXPECT_THROW(cash::PrintPenztarbizonylatDirect(dm(), 1, "B2024/0000009"), std::runtime_error);
}

} // namespace
