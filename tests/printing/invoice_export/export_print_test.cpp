// The export invoice layouts on real saved documents: titles and remarks,
// the header notes on the first page of a long invoice, amounts in the
// document's currency, nothing of the invoice's fees, stamp or QR code, the
// copies, and customer A's single-row columns.

#include <QtCore/QRegularExpression>

#include "platform/core/display_format.h"

#include "export_fixture.h"
#include "recording_printer.h"
#include "printing/nyugtabizonylat.h"
#include "platform/report/page_model.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/print_settings.h"
#include "printing/szamla_layout.h"
#include "support/page_reference.h"
#include "data/services.h"
#include "data/storno_service.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace exporttest;
using platform::report::Document;
using platform::report::Page;

namespace {

// Joins the non-empty texts of one band with "|". A band that is missing and one that holds only
// empty texts both give an empty string, so tests that need the band itself gone look at
// itemsOfBand() instead.
QString szovegek(const Page& p, const QString& band)
{
    QStringList out;
    for (const auto* it : p.itemsOfBand(band))
        if (it->kind == platform::report::PageItem::Kind::Text && !it->text.isEmpty()) out << it->text;
    return out.join(u'|');
}

bool vanElem(const Document& d, const QString& control)
{
    for (const Page& p : d.pages)
        if (p.findControl(control)) return true;
    return false;
}

class ExportPrintTest : public ExportTest {
protected:
    // Takes the layout by reference so that a test can pass any of the export layouts; the key has
    // to be set before Elrendez() reads the document.
    static Document kep(printing::SzamlaLayout& l, int kod)
    {
        l.BizonylatKod = kod;
        return l.Elrendez();
    }
    // An amount of the document as the page shows it.
    static QString osszeg(const QString& sql, int kod)
    {
        // The stored value goes through the page's number format, so tests can look for it as
        // text. The query gets the key as $1 and must give a number.
        return platform::formatNumber(QStringLiteral("###,###,##0.00"), *Decimal::parse(one(sql, {kod})));
    }
    static Document generic(int kod)
    {
        // A new layout is made for each call, so settings or rows changed between two calls are
        // read afresh and nothing is carried over from the previous document.
        printing::TQuickRep_exportszamlabizonylat l(dm());
        return kep(l, kod);
    }
};

TEST_F(ExportPrintTest, TwoPageExportAndItsStornoKeepTheHeaderNotesOnTheFirstPage)
{
    Szamla pro;
    pro.sorok = 1;
    const int proforma = mentes(9, pro);
    // The number is only given when the document is saved, so it is read back here to link the
    // proforma and to build the expected remark.
    const QString proSzam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::int"), {proforma});
    Szamla sz;
    // Enough lines to run over to a second page, which the checks on later pages depend on.
    sz.sorok = 45;
    sz.megjegyzes = QStringLiteral("Szállítás hajóval");
    sz.forrasFajta = 9;
    sz.forrasKod = proforma;
    sz.forrasSzam = proSzam;
    const int kod = exportSzamla(sz);
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::int"), {kod});

    const Document eredeti = generic(kod);
    // This has to stop the test, because pages[1] is indexed right below.
    ASSERT_GE(eredeti.pageCount(), 2);
    EXPECT_EQ(szovegek(eredeti.pages[0], QStringLiteral("QRBandTitle")), QStringLiteral("EXPORT SZÁMLA"));
    EXPECT_EQ(szovegek(eredeti.pages[1], QStringLiteral("QRBandTitle")), QStringLiteral("EXPORT SZÁMLA"));
    EXPECT_EQ(szovegek(eredeti.pages[0], QStringLiteral("ChildBand1")),
              QStringLiteral("Ez a számla a ") + proSzam
                  + QStringLiteral(" számú proforma számla alapján lett kiállítva, tehát Pénzügyileg már RENDEZVE VAN!"));
    EXPECT_EQ(szovegek(eredeti.pages[0], QStringLiteral("ChildBandMozgasnemLeiras")), QStringLiteral("Szállítás hajóval"));
    EXPECT_FALSE(szovegek(eredeti.pages[0], QStringLiteral("ChildBand10")).isEmpty()) << "the movement sentence";
    // From the second page on every note band must be absent, not just empty of text. The index
    // starts at 1 to skip the first page, and the message adds 1 to give the page number as
    // printed.
    for (int p = 1; p < eredeti.pageCount(); ++p)
        for (const char* band : {"ChildBand1", "ChildBandMozgasnemLeiras", "ChildBand10", "ChildBand13", "ChildBand11"})
            EXPECT_TRUE(eredeti.pages[size_t(p)].itemsOfBand(QString::fromLatin1(band)).empty()) << band << " on page " << p + 1;

    // Cancelling creates a document of its own and returns its key, 0 if it failed; that new
    // document is laid out below, not the original.
    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    ASSERT_NE(storno, 0);
    const Document sztorno = generic(storno);
    ASSERT_GE(sztorno.pageCount(), 2);
    const QString megjegyzes = QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!");
    // Unlike the other notes, the cancelling title and the sentence naming the original invoice
    // are repeated on every page.
    for (int p = 0; p < sztorno.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(szovegek(sztorno.pages[size_t(p)], QStringLiteral("QRBandTitle")),
                  QStringLiteral("EXPORT ÉRVÉNYTELENÍTŐ OKIRAT"));
        EXPECT_EQ(szovegek(sztorno.pages[size_t(p)], QStringLiteral("ChildBand11")), megjegyzes);
    }
    EXPECT_FALSE(sztorno.pages[0].itemsOfBand(QStringLiteral("ChildBand10")).empty());
    // ChildBand11 is left out of this list, since the loop above has just required it on each
    // page.
    for (int p = 1; p < sztorno.pageCount(); ++p)
        for (const char* band : {"ChildBand1", "ChildBandMozgasnemLeiras", "ChildBand10", "ChildBand13"})
            EXPECT_TRUE(sztorno.pages[size_t(p)].itemsOfBand(QString::fromLatin1(band)).empty()) << band << " on page " << p + 1;
}

TEST_F(ExportPrintTest, SourceRemarkOnlyForAProformaOrAnExportSource)
{
    // An export invoice without a source of its own, used below as the source of both cases.
    const int elozo = exportSzamla({});
    const QString elozoSzam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::int"), {elozo});
    struct Case {
        int fajta;
        QString vart;
    };
    // Both cases link the same document and differ only in the source kind written on the header,
    // so the kind alone decides: 18 gives the remark, 5 leaves the band without text.
    const Case cases[] = {
        {18, QStringLiteral("Ennek a bizonylatnak a ") + elozoSzam + QStringLiteral(" számú bizonylat az előzménye!")},
        {5, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fajta);
        Szamla sz;
        sz.forrasFajta = c.fajta;
        sz.forrasKod = elozo;
        sz.forrasSzam = elozoSzam;
        const Document d = generic(exportSzamla(sz));
        EXPECT_EQ(szovegek(d.pages[0], QStringLiteral("ChildBand1")), c.vart);
    }
}

TEST_F(ExportPrintTest, AmountsInTheDocumentCurrencyWithoutFeesStampOrQrCode)
{
    // A forint export paid in cash would get the invoice's stamp and QR code.
    Szamla huf;
    huf.deviza = QStringLiteral("HUF");
    huf.fizetesmod = 1;
    // The default is a euro invoice by transfer, the other a forint one paid in cash; both must
    // come out without the extras.
    for (const Szamla& sz : {Szamla{}, huf}) {
        SCOPED_TRACE(sz.deviza.toStdString());
        const int kod = exportSzamla(sz);
        const Document d = generic(kod);
        // Looked up by control name over all pages, since an image has no text that szovegek()
        // could find.
        for (const char* c : {"QRImage_QR", "QRImage_fizetve"}) EXPECT_FALSE(vanElem(d, QString::fromLatin1(c))) << c;
        for (const Page& p : d.pages)
            for (const char* band : {"QRSubDetail_termekdij", "ChildBand_termekdij", "ChildBand18"})
                EXPECT_TRUE(p.itemsOfBand(QString::fromLatin1(band)).empty()) << band;
        // The line and the totals as the document holds them, in its currency.
        const QString brutto = osszeg(QStringLiteral("SELECT brutto_arbevetel FROM raktar_mozgas WHERE fej_kod = $1::int"), kod);
        const QString vegosszeg =
            osszeg(QStringLiteral("SELECT brutto_arbevetel_vegosszeg FROM raktar_mozgas_fej WHERE kod = $1::int"), kod);
        const QString lap = d.pages[0].textLines().join(u'\n');
        EXPECT_TRUE(lap.contains(brutto)) << brutto.toStdString();
        // The totals stand after the last line, so they are looked for on the last page, while the
        // line itself is on the first.
        EXPECT_TRUE(szovegek(d.pages.back(), QStringLiteral("ChildBand_sum2")).contains(vegosszeg)) << vegosszeg.toStdString();
        EXPECT_TRUE(szovegek(d.pages[0], QStringLiteral("ChildBand7")).contains(sz.deviza));
        // Only checked for euro: on a forint invoice the forint total is the document's own total
        // and has to be on the page.
        if (sz.deviza == QLatin1String("EUR")) {
            const QString hufOsszeg = osszeg(
                QStringLiteral("SELECT brutto_arbevetel_vegosszeg_huf FROM raktar_mozgas_fej WHERE kod = $1::int"), kod);
            EXPECT_FALSE(lap.contains(hufOsszeg)) << "forint total " << hufOsszeg.toStdString();
        }
    }
}

TEST_F(ExportPrintTest, CopiesFollowTheExportKeysAndTheDeferredKeyWins)
{
    RecordingPrinter out;
    app::services().printOutput = &out;
    // The ordinary invoice's copy settings are set to 5, a number neither case expects, so a print
    // that used them instead of the export ones would fail.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET exportszamla_peldanyszam = 3, exportszamla_peldanyszam_halasztott = 2, "
                                                    "szamla_peldanyszam = 5, szamla_peldanyszam_halasztott = 5"));
    struct Case {
        int fizetesmod;
        size_t peldany;
    };
    // Payment method 2 is deferred and takes the deferred setting, 2 copies; method 1 takes the
    // general one, 3 copies.
    for (const Case& c : {Case{2, 2}, Case{1, 3}}) {
        Szamla sz;
        sz.fizetesmod = c.fizetesmod;
        sz.deviza = QStringLiteral("HUF");
        const int kod = exportSzamla(sz);
        // The recorder adds up copies over all prints, so it is cleared before each case;
        // otherwise the second would read 2 + 3 = 5.
        out.jobs = 0;
        // Done before PrintBizonylat(), which is given only the key and no layout.
        printing::InstallExportNyugtaLayouts();
        printing::PrintBizonylat(dm(), {.kod = kod});
        EXPECT_EQ(out.jobs, c.peldany) << "payment method " << c.fizetesmod;
    }
    app::services().printOutput = nullptr;
}

TEST_F(ExportPrintTest, Layout67WithoutALanguageKeepsItsSlashes)
{
    Szamla sz;
    sz.sorok = 2;
    printing::TQuickRep_exportszamlabizonylat_egyedi_67 l(dm());
    const Document d = kep(l, exportSzamla(sz));
    // The title is the Hungarian text, a slash and the second language. With no language chosen
    // the slash stays with nothing behind it, and trimmed() removes any space left around it.
    EXPECT_EQ(szovegek(d.pages[0], QStringLiteral("QRBandTitle")).trimmed(), QStringLiteral("EXPORT SZÁMLA /"));
    // The total's caption behaves differently: both sides of the slash carry the same Hungarian
    // word.
    EXPECT_TRUE(szovegek(d.pages.back(), QStringLiteral("ChildBand_sum2")).startsWith(QStringLiteral("Végösszesen / Végösszesen:")))
        << szovegek(d.pages.back(), QStringLiteral("ChildBand_sum2")).toStdString();
    // No signature lines.
    for (const Page& p : d.pages) EXPECT_TRUE(p.itemsOfBand(QStringLiteral("ChildBand6")).empty());
}

TEST_F(ExportPrintTest, CustomerAColumnsStandOnOneRow)
{
    Szamla sz;
    sz.sorok = 3;
    const int kod = exportSzamla(sz);
    // The page is compared with a stored picture, so whatever changes from run to run is
    // overwritten: numbers, dates and time here, the issuer's and buyer's lines next. It has to
    // follow the save, which fills these fields itself.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'EX-2025/000007', "
                                                    "raktar_mozgas_bizonylat = 'R-2025/000099', kelte = '2025-03-14', telj_datum = '2025-03-14', "
                                                    "fiz_hatarido = '2025-03-22', datum = '2025-03-14', c_time = '10:00:00' WHERE kod = $1"),
                   {kod});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kiallito_sorok = $2, vevo_sorok = $3 WHERE fej_kod = $1"),
                   {kod, QStringLiteral("Próba Kft\n1111 Budapest, Fő u. 1\nAdószám: 12345676-2-13"),
                                      QStringLiteral("Ausland GmbH\n80331 München, Marienplatz 1\nDeutschland")});
    // Gives the item's second name a caption, which is expected in the column headings further
    // down.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = 'Cikkszám'"));
    // The print time is fixed for the same comparison; an empty QDateTime afterwards takes the
    // fixed time away again.
    app::services().printTime = QDateTime(QDate(2025, 3, 14), QTime(10, 0));
    // Light grey headings and zebra lines, as a workstation sets them.
    IniFunct::MainTable.Bizonylat_sorkiemeles = 0xE6E6E6;
    IniFunct::MainTable.Nyomtatvany_sorkiemeles = 0xF4F4F4;
    printing::TQuickRep_exportszamlabizonylat_PRAD l(dm());
    const Document d = kep(l, kod);
    // These values are shared by all tests in the process. They are put back right after the
    // layout and before the first ASSERT, which would leave the test and skip the reset.
    app::services().printTime = QDateTime();
    IniFunct::MainTable.Bizonylat_sorkiemeles = 0;
    IniFunct::MainTable.Nyomtatvany_sorkiemeles = 0;
    ASSERT_EQ(d.pageCount(), 1);
    // Every column of a line on the detail band, at the customer's positions.
    std::map<int, double> bal;
    // Notes the left edge of the first item found for each column tag; later lines repeat the same
    // columns and are skipped, as are items without a positive tag. Column positions are counted
    // from 10 units inside the page, so an item at 30 is compared as 20.
    for (const auto* it : d.pages[0].itemsOfBand(QStringLiteral("QRBand_Detail")))
        if (it->tag > 0 && !bal.count(it->tag)) bal[it->tag] = it->rect.left() - 10;
    for (const auto& o : printing::TQuickRep_exportszamlabizonylat_PRAD::Oszlopok()) {
        // Checked before the map is read, because bal[] would quietly create a missing column with
        // position 0.
        ASSERT_TRUE(bal.count(o.tag)) << "column " << o.tag;
        EXPECT_NEAR(bal[o.tag], o.left, 0.05) << "column " << o.tag;
    }
    // The ordinary second row of a line must not appear, as its contents have moved into columns
    // of the single row.
    EXPECT_TRUE(d.pages[0].itemsOfBand(QStringLiteral("ChildBand_masodik_sor")).empty());
    EXPECT_TRUE(szovegek(d.pages[0], QStringLiteral("HeaderBand2")).contains(QStringLiteral("Cikkszám")));
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], QStringLiteral(EXPORT_REFERENCE_DIR),
                                              QStringLiteral("export_PRAD")));
}

} // namespace

namespace {

// The EKÁER number and, on customer A's layout, the classification code are
// glued to the end of the line text; a "-" code adds nothing.
TEST_F(ExportPrintTest, EkaerAndClassificationGlueToTheLineText)
{
    Szamla sz;
    sz.sorok = 2;
    const int kod = exportSzamla(sz);
    // With two lines the lowest key is the first line and the highest the second. one() returns
    // text, hence the ::int casts in the updates below.
    const QString elso = one(QStringLiteral("SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = $1::int"), {kod});
    const QString masik = one(QStringLiteral("SELECT max(kod) FROM raktar_mozgas WHERE fej_kod = $1::int"), {kod});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET ekaer_szam = 'E1234' WHERE kod = $1::int"), {elso});
    // The first line gets both an EKÁER number and a code, the second only the "-" code, so one
    // document covers both cases.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = '8413' WHERE sor_kod = $1::int"), {elso});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = '-' WHERE sor_kod = $1::int"), {masik});
    // Empty texts are kept, unlike in szovegek(), so the size check proves one text item per
    // invoice line.
    auto sorok = [](const Document& d) {
        QStringList out;
        for (const Page& p : d.pages)
            for (const auto& it : p.items)
                if (it.control == QLatin1String("QRDBText_Masodik_sor")) out << it.text;
        return out;
    };
    const QStringList alap = sorok(generic(kod));
    ASSERT_EQ(alap.size(), 2);
    EXPECT_EQ(alap.filter(QStringLiteral("EKÁER szám:E1234")).size(), 1);
    // The generic layout must not show the code although the first line has one; only customer A's
    // layout prints it.
    for (const QString& s : alap) EXPECT_FALSE(s.contains(QStringLiteral("VTSZ szám:"))) << s.toStdString();

    printing::TQuickRep_exportszamlabizonylat_PRAD prad(dm());
    const QStringList a = sorok(kep(prad, kod));
    ASSERT_EQ(a.size(), 2);
    // The "$" makes sure the code closes the text, and the pattern allows nothing between the
    // EKÁER number and the code's caption. The single match below shows that the "-" line got no
    // caption either.
    EXPECT_EQ(a.filter(QRegularExpression(QStringLiteral("EKÁER szám:E1234VTSZ szám:8413$"))).size(), 1) << a.join(u'|').toStdString();
    EXPECT_EQ(a.filter(QStringLiteral("VTSZ szám:")).size(), 1);
}

} // namespace

namespace {

// The rounding line prints on its own condition, never for customer A.
TEST_F(ExportPrintTest, RoundingLineUnlessCustomerA)
{
    Szamla sz;
    sz.deviza = QStringLiteral("HUF");
    const int kod = exportSzamla(sz);
    // Written straight to the saved header, so the amount does not depend on how the invoice's
    // total happened to round.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = 0.46 WHERE kod = $1::int"), {kod});
    struct Case {
        const char* adoszam;
        bool kerekites;
    };
    // The layout and the document stay the same in both cases; only the firm's tax number changes,
    // and it alone decides whether 0,46 is printed in the summary.
    for (const Case& c : {Case{"12345676-2-13", true}, Case{"90417326-2-13", false}}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {QString::fromLatin1(c.adoszam)});
        const Document d = generic(kod);
        EXPECT_EQ(szovegek(d.pages.back(), QStringLiteral("QRBand_Summary")).contains(QStringLiteral("0,46")), c.kerekites)
            << c.adoszam << ": " << szovegek(d.pages.back(), QStringLiteral("QRBand_Summary")).toStdString();
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
}

} // namespace
