// The receipt layouts: which page each format and owner prints on, the
// strip's length, the list prices on the line texts, and the dialog that may
// be left without printing.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include "document_recorder.h"
#include "support/page_reference.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/nyugtabizonylat.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/window/report_init2_form.h"
#include "receipt_fixture.h"
#include "data/services.h"
#include "data/storno_service.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace receipttest;

namespace {

// Puts a recorder in place of the printer, so a test can look at the pages a print would have
// sent. Tests either print by key through the whole print path or build one layout directly and
// read its document.
class ReceiptPrintTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        printing::InstallExportNyugtaLayouts();
        // The services hold a plain pointer to a member of this fixture, so TearDown has to clear
        // it before the fixture is destroyed.
        app::services().printOutput = &m_printer;
    }
    void TearDown() override
    {
        app::services().printOutput = nullptr;
        ReceiptTest::TearDown();
    }

    static void print(int kod)
    {
        // This route reads the format and the owner from the database and may open the print
        // dialog; lineTexts below skips all of that and never reaches the recorder.
        printing::PrintBizonylat(dm(), {.kod = kod});
    }

    // The line texts of the receipt as layout 1 or 2 prints them.
    static QStringList lineTexts(int kod, int formatum)
    {
        // The layouts are built directly, so the format stored in the settings plays no part here.
        // Any value other than 1 gives the second layout.
        std::unique_ptr<printing::NyugtaKisLayout> l;
        if (formatum == 1) l = std::make_unique<printing::TQuickRep_nyugtabizonylat>(dm());
        else l = std::make_unique<printing::TQuickRep_nyugtabizonylat2>(dm());
        // The layout loads the receipt by this key, so it must be set before Kep() builds the
        // document.
        l->BizonylatKod = kod;
        const platform::report::Document doc = l->Kep();
        QStringList out;
        // Items are picked by the name of the control that produced them, over all pages, so
        // renaming that control in a layout empties this list.
        for (const auto& page : doc.pages)
            for (const auto& it : page.items)
                if (it.control == QLatin1String("QRDBText_Masodik_sor")) out << it.text;
        return out;
    }

    // The line text of an item (the lines come in the order they were saved).
    static QString of(const QStringList& texts, const char* item)
    {
        // Matches on the start of the text, since price and note follow the item's name. Without a
        // match the result is empty, and a check that a text is absent would then pass; callers
        // therefore assert the number of lines first.
        for (const QString& t : texts)
            if (t.startsWith(QString::fromUtf8(item))) return t;
        return {};
    }

    DocumentRecorder m_printer;
};

TEST_F(ReceiptPrintTest, FormatsAndOwnerAPrintOnTheirPages)
{
    const int kod = nyugta({{100, Decimal(1)}, {101, Decimal(2)}, {102, Decimal(3)}});
    struct Case {
        int formatum;
        QString owner;
        double width, height; // mm
    };
    // The last case keeps format 1 but changes the tax number, and gets A4 instead of the strip:
    // the owner decides before the format does. The strip's 364 px are 364 x 25.4 / 96 = 96.308
    // mm.
    const Case cases[] = {
        {1, QStringLiteral("12345676-2-13"), 74.9, 96.308}, // 208 + 3 x 52 = 364 px
        {2, QStringLiteral("12345676-2-13"), 148, 210},
        {3, QStringLiteral("12345676-2-13"), 210, 297},
        {1, QStringLiteral("90417326-2-13"), 210, 297}, // customer A: its own A4 layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatum);
        // Format and owner are both written in each round, so no case inherits a value from the
        // one before.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_bizonylat_formatum = $1"), {c.formatum});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {c.owner});
        // Without this the first entry would still be the page of the previous case.
        m_printer.jobs.clear();
        print(kod);
        // One entry stands for one copy, and SetUp sets the number of copies to 1.
        ASSERT_EQ(m_printer.jobs.size(), 1u);
        const auto& doc = m_printer.jobs[0].doc;
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_NEAR(doc.pages[0].size.width(), c.width, 0.01);
        EXPECT_NEAR(doc.pages[0].size.height(), c.height, 0.01);
    }
}

TEST_F(ReceiptPrintTest, StripLengthFollowsTheLines)
{
    // The height is 208 px plus 52 px a line: 208 + 3 x 52 = 364 and 208 + 10 x 52 = 728.
    EXPECT_EQ(printing::NyugtaKisLayout::CsikMagassagPx(3), 364);
    EXPECT_EQ(printing::NyugtaKisLayout::CsikMagassagPx(10), 728);
    QList<Sor> tiz;
    // The item keys run 100, 101, 102, 100 and so on, so items repeat; the expected height counts
    // ten lines, not three distinct items.
    for (int i = 0; i < 10; ++i) tiz << Sor{100 + i % 3, Decimal(1), {}};
    const int kod = nyugta(tiz);
    printing::TQuickRep_nyugtabizonylat strip(dm());
    strip.BizonylatKod = kod;
    const auto doc = strip.Kep();
    ASSERT_EQ(doc.pageCount(), 1);
    // 728 px come to about 192.6 mm, still on a single page because the strip grows instead of
    // breaking.
    EXPECT_NEAR(doc.pages[0].size.height(), 728 * 25.4 / 96, 0.01);
    // A key without a header prints the strip of no lines.
    strip.BizonylatKod = 999999;
    // The same layout object is used again with another key, so this also shows that nothing of
    // the ten lines stays behind: 208 px are about 55.0 mm.
    const auto empty = strip.Kep();
    ASSERT_EQ(empty.pageCount(), 1);
    EXPECT_NEAR(empty.pages[0].size.height(), 208 * 25.4 / 96, 0.01);
}

TEST_F(ReceiptPrintTest, ListPricesInForintAndEuro)
{
    // The switch is read when a layout is built, not when a receipt is saved; the last check of
    // this test turns it off and lays out the same receipt again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_alapegysegar_feltuntetes = 1"));
    const int huf = nyugta({{100, Decimal(1), QStringLiteral("ajándék")}, {101, Decimal(1)}, {102, Decimal(2)}});
    const int eur = nyugta({{100, Decimal(1)}}, QStringLiteral("EUR"));
    // The euro checks below mean nothing if the builder saved another currency, so the stored
    // value is asserted first.
    ASSERT_EQ(one(QStringLiteral("SELECT deviza_nev FROM raktar_mozgas_fej WHERE kod = %1").arg(eur)),
              QStringLiteral("EUR"));

    // The strip: the price on its own line, a blank, then the note in brackets.
    const QStringList strip = lineTexts(huf, 1);
    ASSERT_EQ(strip.size(), 3);
    // The price shown is the gross one from the seed, 1270, not the net 1000.
    EXPECT_TRUE(of(strip, "Kávé").endsWith(QStringLiteral("\nListaár: 1 270,00 HUF  (ajándék)")))
        << of(strip, "Kávé").toStdString();
    EXPECT_FALSE(of(strip, "Tea").contains(QStringLiteral("Listaár"))) << "an item without a list price";
    // The quantity is 2 but the text gives the price of one unit, 254. Without a note the blank
    // after the currency stays at the end of the text.
    EXPECT_TRUE(of(strip, "Cukor").endsWith(QStringLiteral("\nListaár: 254,00 HUF "))) << of(strip, "Cukor").toStdString();
    // In euro at the day's rate (1270 / 400).
    const QStringList stripEur = lineTexts(eur, 1);
    ASSERT_EQ(stripEur.size(), 1);
    // 1270 / 400 = 3.175, which prints as 3,18. The label is in two languages on the euro receipt.
    EXPECT_TRUE(stripEur[0].endsWith(QStringLiteral("\nListaár/List price: 3,18 EUR "))) << stripEur[0].toStdString();

    // The A5 sheet: on the item's own line, always in forint.
    const QStringList a5 = lineTexts(huf, 2);
    ASSERT_EQ(a5.size(), 3);
    // Here two blanks join the price to the item's line instead of a line break, and the note
    // follows without brackets.
    EXPECT_TRUE(of(a5, "Kávé").endsWith(QStringLiteral("  Listaár: 1 270,00 HUF ajándék"))) << of(a5, "Kávé").toStdString();
    EXPECT_FALSE(of(a5, "Tea").contains(QStringLiteral("Listaár")));
    const QStringList a5Eur = lineTexts(eur, 2);
    ASSERT_EQ(a5Eur.size(), 1);
    // The same euro receipt that gave 3,18 EUR on the strip shows the unconverted forint price
    // here.
    EXPECT_TRUE(a5Eur[0].endsWith(QStringLiteral("  Listaár: 1 270,00 HUF "))) << a5Eur[0].toStdString();

    // Without the setting no price text at all.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_alapegysegar_feltuntetes = 0"));
    for (const QString& t : lineTexts(huf, 1)) EXPECT_FALSE(t.contains(QStringLiteral("Listaár")));
}

TEST_F(ReceiptPrintTest, PriceTextKeepsSevenSignificantDigits)
{
    struct Case {
        const char* value;
        const char* text;
    };
    // The value is first cut to seven significant digits by rounding, then written with two
    // decimals: 123456.78 becomes 123456.8 and prints as 123 456,80, while 12345678 becomes
    // 12345680. 3.175 has only four digits, so just the rounding to two decimals applies.
    const Case cases[] = {{"1270", "1 270,00"},   {"3.175", "3,18"},          {"123456.78", "123 456,80"},
                          {"1234567.8", "1 234 568,00"}, {"12345678", "12 345 680,00"}, {"0.5", "0,50"}};
    for (const Case& c : cases)
        EXPECT_EQ(printing::NyugtaArSzoveg(*Decimal::parse(QString::fromLatin1(c.value))), QString::fromUtf8(c.text))
            << c.value;
}

TEST_F(ReceiptPrintTest, LeavingTheDialogOfTheSmallLayoutsPrintsNothing)
{
    const int kod = nyugta({{100, Decimal(1)}});
    // With 1 the print call opens its dialog. The value is global and outlives the test, so it is
    // put back to 0 at the end.
    IniFunct::MainTable.BizPrint = 1;
    for (int formatum : {1, 2}) {
        SCOPED_TRACE(formatum);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_bizonylat_formatum = $1"), {formatum});
        m_printer.jobs.clear();
        bool left = false;
        // The dialog is modal and print() does not return until it closes, so the answer has to
        // come from inside its event loop: the timer ticks there and looks for the dialog.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<printing::TReport_init2_Form*>(QApplication::activeModalWidget());
            // Until the dialog is up, or while another modal window is active, the tick does
            // nothing and the next one tries again.
            if (!dlg) return;
            // Stopped before the dialog is answered, so that no further tick answers it a second
            // time.
            poll.stop();
            EXPECT_FALSE(dlg->forced());
            EXPECT_TRUE(dlg->Kilepes->isEnabled());
            dlg->Kilepes->trigger();
            left = true;
        });
        poll.start();
        print(kod);
        // Shows that the dialog really appeared; an empty recorder alone would also fit a print
        // that never started.
        EXPECT_TRUE(left);
        EXPECT_TRUE(m_printer.jobs.empty());
    }
    IniFunct::MainTable.BizPrint = 0;
}

} // namespace

namespace {

// A three-line strip with fixed numbers and dates, as a person reviewed it.
TEST_F(ReceiptPrintTest, ThreeLineStripLooksAsReviewed)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_alapegysegar_feltuntetes = 1"));
    const int kod = nyugta({{100, Decimal(1), QStringLiteral("ajándék")}, {101, Decimal(2)}, {102, *Decimal::parse(QStringLiteral("1.5"))}});
    // Document numbers and dates depend on the run, and the page is compared with a stored
    // reference, so they are overwritten after the save.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'NY-2025/000017', "
                                                    "raktar_mozgas_bizonylat = 'R-2025/000042', kelte = '2025-03-14', datum = '2025-03-14', "
                                                    "megjegyzes = 'Köszönjük a vásárlást!' WHERE kod = $1"),
                   {kod});
    // The issuer's lines are stored with the receipt, so they are fixed in that row and not
    // through the owner's data.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kiallito_sorok = $2 WHERE fej_kod = $1"),
                   {kod, QStringLiteral("Próba Kft\n1111 Budapest, Fő u. 1\nAdószám: 12345676-2-13")});
    printing::TQuickRep_nyugtabizonylat strip(dm());
    strip.BizonylatKod = kod;
    const auto doc = strip.Kep();
    ASSERT_EQ(doc.pageCount(), 1);
    // Three lines again give 364 px; a wrong length shows up here before the page is compared.
    EXPECT_NEAR(doc.pages[0].size.height(), 96.308, 0.01);
    EXPECT_TRUE(testsupport::matchesReference(doc.pages[0], QStringLiteral(RECEIPT_REFERENCE_DIR),
                                              QStringLiteral("strip_3_lines")));
}

} // namespace

namespace {

// The A4 receipt: its title from the setting, the total row naming the
// currency (or not, without one), the storno remark, and a print dialog
// with no way out but printing.
TEST_F(ReceiptPrintTest, A4ReceiptTitleTotalsAndForcedDialog)
{
    const int kod = nyugta({{100, Decimal(2)}});
    // Each call builds a new layout, so it picks up the settings and header values written just
    // before it.
    auto kep = [&](int k) {
        printing::TQuickRep_nyugtabizonylat3 l(dm());
        l.BizonylatKod = k;
        return l.Elrendez();
    };
    // Joins the non-empty texts of one band with a bar. An equality check thus also proves that
    // the band has no other text, and a bar after a label shows that another text follows it.
    auto sav = [](const platform::report::Document& d, const char* band) {
        QStringList out;
        for (const auto& p : d.pages)
            for (const auto* it : p.itemsOfBand(QString::fromLatin1(band)))
                if (it->kind == platform::report::PageItem::Kind::Text && !it->text.isEmpty()) out << it->text;
        return out.join(u'|');
    };
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_cime = 'NYUGTA kísérő'"));
    auto d = kep(kod);
    EXPECT_EQ(sav(d, "QRBandTitle"), QStringLiteral("NYUGTA kísérő"));
    EXPECT_TRUE(sav(d, "ChildBand_sum2").startsWith(QStringLiteral("Fizetendő végösszesen (HUF) :"))) << sav(d, "ChildBand_sum2").toStdString();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_cime = ''"));
    // With the currency emptied the label loses its brackets as well: "(HUF) :" becomes a plain
    // colon.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET deviza_nev = '' WHERE kod = $1"), {kod});
    d = kep(kod);
    EXPECT_EQ(sav(d, "QRBandTitle"), QString());
    EXPECT_TRUE(sav(d, "ChildBand_sum2").startsWith(QStringLiteral("Fizetendő végösszesen:|"))) << sav(d, "ChildBand_sum2").toStdString();
    // The currency is put back before the storno is made from this receipt.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET deviza_nev = 'HUF' WHERE kod = $1"), {kod});

    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    ASSERT_NE(storno, 0);
    // The remark stands on the storno document but names the number of the receipt it cancels, so
    // the number is read by the original key.
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    EXPECT_EQ(sav(kep(storno), "ChildBand11"), QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!"));

    // The forced dialog prints its copies (two here) and cannot be left.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET nyugta_bizonylat_formatum = 3, nyugta_peldanyszam = 2"));
    IniFunct::MainTable.BizPrint = 1;
    bool forced = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<printing::TReport_init2_Form*>(QApplication::activeModalWidget());
        if (!dlg) return;
        poll.stop();
        // Only noted here and checked after print() returns, once the dialog is gone.
        forced = dlg->forced() && !dlg->Kilepes->isEnabled();
        // Tries to leave first. If that closed the dialog, the print action would not be triggered
        // and the count of two below would fail.
        dlg->reject();
        if (dlg->isVisible()) dlg->Nyomtatas->trigger();
    });
    poll.start();
    print(kod);
    IniFunct::MainTable.BizPrint = 0;
    EXPECT_TRUE(forced);
    // The recorder adds one entry per copy, so the two copies count as two however they are split
    // into jobs.
    EXPECT_EQ(m_printer.jobs.size(), 2u);
}

} // namespace
