/*
 * The tests drive the cheque window against a seeded database, from the period and filters chosen
 * on it to the pages it lays out and the jobs it sends to a recording output. SetUp inserts two
 * partners, two payment methods and six documents, sets the envelope printer and only then builds
 * the form. A test sets dates, filters or one invoice key, then either inspects the pages through
 * prepareReport() or prints through NyomtatasExecute() and looks at output.jobs. The printer
 * settings sit in the global IniFunct::MainTable, so they outlive a test unless they are put back.
 */
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/report/text_metrics.h"
#include "printing/window/csekk_nyomtatas_form.h"
#include "recording_output.h"
#include "support/test_dm.h"

using namespace printing;

namespace {

// Three invoices of two partners and two payment methods in March, one in
// April, an advance invoice (kind 6) and a delivery note (kind 4) that never
// get a cheque.
class CsekkForm : public ::testing::Test {
protected:
    // The order matters: partners and payment methods are inserted before the documents, because
    // invoice() needs the keys that partner() and fizmod() return.
    void SetUp() override
    {
        ASSERT_TRUE(platform::report::loadReportFonts());
        t = std::make_unique<testsupport::TestDm>("csekk_form");
        d = &t->dm();
        kp = fizmod("Készpénz");
        atutalas = fizmod("Átutalás");
        kovacs = partner("Kovács Kft", "KOV");
        nagy = partner("Nagy Bt", "NAGY");
        // Numbers and dates disagree here: SZ-3 is dated 5 March and SZ-2 10 March. Sorting by
        // date gives SZ-1, SZ-3, SZ-2, so it can be told apart from sorting by number.
        a = invoice(5, "SZ-1", "2026-03-02", kovacs, kp, "12500");
        b = invoice(5, "SZ-2", "2026-03-10", nagy, atutalas, "800");
        c = invoice(5, "SZ-3", "2026-03-05", kovacs, atutalas, "40000");
        invoice(5, "SZ-4", "2026-04-01", kovacs, kp, "100");
        invoice(6, "E-1", "2026-03-03", kovacs, kp, "999");
        invoice(4, "SL-1", "2026-03-04", kovacs, kp, "777");
        IniFunct::MainTable.PrinterBoritek = QStringLiteral("Boritek");
        // Position 2 with tray 1 centres the cheque vertically and leaves the horizontal offset at
        // 0, which is where the 57 mm in the first test comes from.
        IniFunct::MainTable.BoritekHelye = 2;
        IniFunct::MainTable.BoritekTalca = 1;
        // The output has to list the configured printer; the last test sets a name that is not in
        // this list and gets the empty name instead.
        output.printers << "Boritek";
        form = std::make_unique<TCsekkNyomtatasForm>(*d);
        form->output = &output;
    }
    // The whole settings structure is replaced, so a field changed by a test is reset here without
    // being named.
    void TearDown() override { IniFunct::MainTable = IniFunct::TMainTable{}; }

    int fizmod(const char* nev)
    {
        return mainConnectionOf(*d)
            .exec(QStringLiteral("INSERT INTO fizetesmod (lang_0000040e) VALUES ($1) RETURNING kod"),
                  {QString::fromUtf8(nev)})
            .asInteger(0, 0);
    }
    int partner(const char* nev, const char* kod)
    {
        return mainConnectionOf(*d)
            .exec(QStringLiteral("INSERT INTO partner (nev, szoveges_kod) VALUES ($1, $2) RETURNING kod"),
                  {QString::fromUtf8(nev), QString::fromUtf8(kod)})
            .asInteger(0, 0);
    }
    // Returns the key of the new header. One date parameter fills both datum and kelte, and the
    // gross amount travels as text and is cast to numeric by the server, so it never passes
    // through a floating-point value.
    int invoice(int kind, const char* number, const char* date, int partnerKod, int fizmodKod, const char* gross)
    {
        const int kod = mainConnectionOf(*d)
                            .exec(QStringLiteral(
                                      "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, datum, kelte, "
                                      "partner_kod, fizetesmod_kod, brutto_arbevetel_vegosszeg) VALUES ($1::integer, "
                                      "$2, $3::date, $3::date, $4::integer, $5::integer, $6::numeric) RETURNING kod"),
                                  {kind, QString::fromLatin1(number), QString::fromLatin1(date), partnerKod, fizmodKod,
                                   QString::fromLatin1(gross)})
                            .asInteger(0, 0);
        // The cheque query reads bizonylatszoveg_fej beside the header and the partner, so each
        // document also gets its text row. The name is copied from the partner, the address is the
        // same for all.
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_telepules, "
                                           "partner_cim, partner_iszam) SELECT $1::integer, nev, 'Pécs', 'Fő utca 1.', "
                                           "'7621' FROM partner WHERE kod = $2::integer"),
                            {kod, partnerKod});
        return kod;
    }
    // Reads the first page of each job, so the list is complete as long as a job holds a single
    // cheque, as in the one-invoice test.
    QStringList printedNumbers() const
    {
        QStringList out;
        for (const auto& job : output.jobs)
            for (const QString& line : job.firstPageText)
                if (line.startsWith(QLatin1String("SZ-"))) out << line;
        return out;
    }

    // Members are destroyed in reverse order: the form goes first, while the output it points to
    // and the database module it was given still exist.
    std::unique_ptr<testsupport::TestDm> t;
    TDM* d = nullptr;
    int kp = 0, atutalas = 0, kovacs = 0, nagy = 0, a = 0, b = 0, c = 0;
    RecordingOutput output;
    std::unique_ptr<TCsekkNyomtatasForm> form;
};

// March leaves out SZ-4 by date, and E-1 and SL-1 by kind, so three of the six documents become
// pages.
TEST_F(CsekkForm, PeriodPrintsOneChequePerInvoiceInIssueOrder)
{
    form->DateTimePicker1->setDate(QDate(2026, 3, 1));
    form->DateTimePicker2->setDate(QDate(2026, 3, 31));
    auto report = form->prepareReport();
    const platform::report::Document doc = report->layout();
    ASSERT_EQ(doc.pageCount(), 3);
    QStringList numbers;
    for (const auto& page : doc.pages) numbers << page.findControl("befazon")->text;
    EXPECT_EQ(numbers, QStringList({"SZ-1", "SZ-3", "SZ-2"}));
    // The layout row of the seed, shifted down by (210 - 95) / 2 = 57 mm for
    // the middle of the envelope feed.
    const auto* item = doc.pages[0].findControl("befazon");
    EXPECT_NEAR(item->rect.top(), 57 + 48, 0.01);
    EXPECT_EQ(doc.pages[0].findControl("kozlemeny")->text, QString::number(kovacs) + "\nKOV");

    // Printing sends one job with three pages, not one job for each cheque.
    ASSERT_TRUE(form->NyomtatasExecute());
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs[0].printer, "Boritek");
    EXPECT_EQ(output.jobs[0].pages, 3);
}

TEST_F(CsekkForm, FiltersNarrowThePeriod)
{
    form->DateTimePicker1->setDate(QDate(2026, 3, 1));
    form->DateTimePicker2->setDate(QDate(2026, 3, 31));
    // The callback takes the place of the selection window: it receives the current key and a name
    // filter, and returns the chosen key, or 0 for no choice.
    form->pickPartner = [&](int current, const QString& nameFilter) {
        EXPECT_EQ(current, 0);
        EXPECT_EQ(nameFilter, ""); // no partner yet: no name filter
        return kovacs;
    };
    form->pickFizetesmod = [&](int) { return atutalas; };
    form->show();
    form->Edit_partner->setFocus();
    QTest::keyClick(form->Edit_partner, Qt::Key_F2);
    EXPECT_EQ(form->partnerKod(), kovacs);
    EXPECT_EQ(form->Edit_partner->text(), "Kovács Kft");
    QTest::mouseClick(form->SpeedButton_fizmod, Qt::LeftButton);
    EXPECT_EQ(form->Edit_fizmod->text(), "Átutalás");

    auto report = form->prepareReport();
    auto doc = report->layout();
    // Both filters apply together: SZ-1 is the same partner but cash, SZ-2 is a transfer but from
    // the other partner, which leaves SZ-3.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].findControl("befazon")->text, "SZ-3");

    // A partner already chosen: the picker gets the first letter.
    form->pickPartner = [&](int current, const QString& nameFilter) {
        EXPECT_EQ(current, kovacs);
        EXPECT_EQ(nameFilter, "K%");
        return 0; // closed without a choice: the filter stays
    };
    QTest::keyClick(form->Edit_partner, Qt::Key_F2);
    EXPECT_EQ(form->partnerKod(), kovacs);
    // Delete clears the key together with the shown name. With both filters gone the three March
    // invoices are back.
    QTest::keyClick(form->Edit_partner, Qt::Key_Delete);
    QTest::keyClick(form->Edit_fizmod, Qt::Key_Delete);
    EXPECT_EQ(form->partnerKod(), 0);
    EXPECT_EQ(form->Edit_partner->text(), "");
    EXPECT_EQ(form->Edit_fizmod->text(), "");
    EXPECT_EQ(form->prepareReport()->layout().pageCount(), 3);
}

TEST_F(CsekkForm, OneInvoiceLocksPeriodAndFilters)
{
    // This picker would return a real partner, so the key still being 0 after F2 shows that it was
    // not called.
    form->pickPartner = [&](int, const QString&) { return nagy; };
    // The key is set before show(); right after it the number, both dates and the lock are in
    // place.
    form->BizonylatKod = c;
    form->show();
    EXPECT_EQ(form->Edit_szamlaszam->text(), "SZ-3");
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 3, 5));
    EXPECT_EQ(form->DateTimePicker2->date(), QDate(2026, 3, 5));
    EXPECT_FALSE(form->DateTimePicker1->isEnabled());
    EXPECT_FALSE(form->SpeedButton_partner->isEnabled());
    EXPECT_FALSE(form->SpeedButton_fizmod->isEnabled());
    QTest::keyClick(form->Edit_partner, Qt::Key_F2); // locked: no picker
    EXPECT_EQ(form->partnerKod(), 0);
    ASSERT_TRUE(form->NyomtatasExecute());
    EXPECT_EQ(printedNumbers(), QStringList({"SZ-3"}));

    // Closing drops the invoice key, so the next opening is not tied to the same invoice.
    form->close();
    EXPECT_EQ(form->BizonylatKod, 0);
}

TEST_F(CsekkForm, EmptyPeriodPrintsNothingAndMissingPrinterUsesTheDefault)
{
    form->DateTimePicker1->setDate(QDate(2025, 1, 1));
    form->DateTimePicker2->setDate(QDate(2025, 1, 31));
    // An empty period still counts as success, only no job is made. That also lets the later count
    // of 1 stand for April alone.
    ASSERT_TRUE(form->NyomtatasExecute());
    EXPECT_TRUE(output.jobs.empty());

    // Changed after the form was built, so the printer name has to be taken at printing time.
    IniFunct::MainTable.PrinterBoritek = QStringLiteral("Nincs ilyen");
    form->DateTimePicker1->setDate(QDate(2026, 4, 1));
    form->DateTimePicker2->setDate(QDate(2026, 4, 30));
    ASSERT_TRUE(form->NyomtatasExecute());
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs[0].printer, ""); // the system's default printer
}

} // namespace
