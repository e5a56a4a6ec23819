// The A4 quote: the itemised quote by item type with the options of the
// print, its clause lines, drafts, the cover and text pages, and the
// composite job the dispatcher makes of them.

#include "order_fixture.h"
#include "printing/delivery/arajanlat.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using namespace printing;

namespace {

// Adds to the order fixture what quotes need: default print options, empty quote settings, and
// helpers that save quotes as document type 10.
class QuoteTest : public OrderPrintTest {
protected:
    void SetUp() override
    {
        OrderPrintTest::SetUp();
        // The options are set through a free function and not on a layout, so those chosen by an
        // earlier test would still hold without this reset. The constant text in _setup_main is
        // cleared for the same reason.
        ArajanlatOpciokBeallitasa({});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arajanlat_bizonylat_formatum = 3, arajanlat_allandoszoveg = NULL"));
    }
    void TearDown() override
    {
        // CompositeJobOfTheChosenPieces installs callbacks that refer to its own local variables.
        // They must be gone before another test prints, or they would be called with dangling
        // references.
        app::services().quoteOptions = {};
        app::services().compositeRunner = {};
        OrderPrintTest::TearDown();
    }
    static int ajanlat(const QList<Sor>& sorok) { return rendeles(sorok, 504, 10); }
    // Lines of types 9, 1 and 0 (entered in that order), the last one exempt.
    static int haromTipus()
    {
        // Prices are left to the item data. The sums expected by the tests come from 2 x 1000 at
        // 27 %, 5 x 200 at 5 % and 3 x 500 exempt.
        const int kod = ajanlat({{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}, {102, Decimal(3), std::nullopt}});
        // The types are written over the saved lines so that their order is the reverse of the
        // entry order. A printout sorted by type then differs from one that keeps the lines as
        // entered.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = CASE tetel_kod WHEN 100 THEN 9 WHEN 101 THEN 1 "
                                                        "ELSE 0 END WHERE fej_kod = %1")
                                             .arg(kod));
        return kod;
    }
};

// Checks known codes and the codes just outside the range. Code 12 still has a text, while 13 and
// -1 give an empty string and no error.
TEST(QuoteItemTypes, TextsByCode)
{
    EXPECT_EQ(TetelTipusSzoveg(0), QStringLiteral("Szolgáltatási tétel"));
    EXPECT_EQ(TetelTipusSzoveg(9), QStringLiteral("Szállítás / futár tétel"));
    EXPECT_EQ(TetelTipusSzoveg(12), QStringLiteral("Jövedéki adó tétel"));
    EXPECT_EQ(TetelTipusSzoveg(13), QString());
    EXPECT_EQ(TetelTipusSzoveg(-1), QString());
}

// Lays out the three-type quote with the default options and checks the group titles, the sums of
// the groups and the grand total.
TEST_F(QuoteTest, GroupsByItemTypeWithTheirSums)
{
    const int kod = haromTipus();
    const auto d = layout<TQuickRep_arajanlat>(kod)->Elrendez(1);
    // Groups come in ascending type code 0, 1, 9, although the lines were entered as 9, 1, 0.
    EXPECT_EQ(controlTexts(d, "QRDBText_tetel_tipus_szoveg"),
              (QStringList{"Szolgáltatási tétel", "Áru", "Szállítás / futár tétel"}));
    // Each group holds one line, so its sums equal the amounts of that line, in the order of the
    // groups: 3 x 500, 5 x 200, 2 x 1000.
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"1 500,00", "1 000,00", "2 000,00"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Bruttoosszeg"), (QStringList{"1 500,00", "1 050,00", "2 540,00"}));
    // The exempt group and line: no VAT.
    EXPECT_EQ(controlTexts(d, "QRExpr_Afaosszeg"), (QStringList{"50,00", "540,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel"), (QStringList{"50,00", "540,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_afa_szazalek").size(), 2);
    // The grand total is the sum of the gross group amounts: 1500 + 1050 + 2540 = 5090.
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"5 090,00"});
    const QString t = text(d);
    for (const QString& s : {QStringLiteral("Tételes árajánlat"), QStringLiteral("Ajánlatunk száma:"), szamOf(kod),
                             QStringLiteral("Tétel besorolás"), QStringLiteral("Végösszesen:"),
                             QStringLiteral("Ajánlatunk kelte:"), QStringLiteral("Kiállította")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
}

TEST_F(QuoteTest, OptionsDecideLineAmountsAndSubtotals)
{
    const int kod = haromTipus();
    ArajanlatOpciok o;
    o.osszegek_soronkent = false;
    o.reszosszegek = false;
    // The options have to be in place before the layout is made and laid out, as the layout is not
    // given them directly.
    ArajanlatOpciokBeallitasa(o);
    const auto d = layout<TQuickRep_arajanlat>(kod)->Elrendez(1);
    // The first five controls are line amounts governed by osszegek_soronkent; the last is the
    // group subtotal governed by reszosszegek.
    for (const char* c : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek",
                          "QRDBText_AFA_arbevetel", "QRDBText_brutto_arbevetel", "QRExpr_Nettoosszeg"})
        EXPECT_TRUE(controlTexts(d, c).isEmpty()) << c;
    // Captions, quantities, group titles and the totals stay.
    for (const char* c : {"QRLabel_10105", "QRLabel_10115", "QRLabel_10125", "QRLabel_afa2"})
        EXPECT_EQ(controlTexts(d, c).size(), 1) << c;
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg").size(), 3);
    EXPECT_EQ(controlTexts(d, "QRDBText_tetel_tipus_szoveg").size(), 3);
    // Hiding amounts changes what is printed, not what is added up, so the total is the same 5090
    // as with the default options.
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"5 090,00"});
}

// The clause always names the payment method, and mentions the delivery date and the payment
// deadline when they differ from the issue date.
TEST_F(QuoteTest, ClauseLinesOnlyForDatesOtherThanTheIssueDate)
{
    const int kod = ajanlat({{100, Decimal(1), std::nullopt}});
    struct Eset {
        const char* nev;
        QString datumok;
        bool teljesites, hatarido;
    };
    // The first case copies the kelte column into both dates, so it holds on whatever day the
    // quote was saved.
    const Eset esetek[] = {
        {"same dates", "telj_datum = kelte, fiz_hatarido = kelte", false, false},
        {"other dates", "telj_datum = '2026-04-01', fiz_hatarido = '2026-04-15'", true, true},
    };
    for (const Eset& e : esetek) {
        fej(kod, e.datumok);
        const QStringList z = controlTexts(layout<TQuickRep_arajanlat>(kod)->Elrendez(1), "QRDBText_zaradek");
        // All clause sentences are in one printed item, so there must be exactly one text, and the
        // checks below search inside it.
        ASSERT_EQ(z.size(), 1) << e.nev;
        EXPECT_TRUE(z[0].contains(QStringLiteral("A tervezett fizetés módja: "))) << z[0].toStdString();
        EXPECT_EQ(z[0].contains(QStringLiteral("A tervezett teljesítés dátuma: 2026.04.01.")), e.teljesites) << e.nev;
        EXPECT_EQ(z[0].contains(QStringLiteral("A tervezett fizetési határidő dátuma: 2026.04.15.")), e.hatarido) << e.nev;
        // The misspelt word is intended: it makes sure that this misspelling of the Hungarian word
        // for planned does not get into the clause.
        EXPECT_FALSE(z[0].contains(QStringLiteral("tevezett")));
    }
}

TEST_F(QuoteTest, DiscountRowsAndThePartnersBan)
{
    const int kod = ajanlat({{100, Decimal(2), std::nullopt}});
    // The discount is stored at two levels. This one belongs to the line and feeds the remark at
    // the line; the next statement sets the header discount that prints as 1 500 HUF.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET netto_kedvezmeny = 500, lista_egysegar_netto = 1250 WHERE fej_kod = %1").arg(kod));
    fej(kod, QStringLiteral("netto_kedvezmeny = 1500, netto_kedvezmeny_HUF = 1500"));
    // The same quote is printed without and with the ban. The ban must remove both the discount
    // amount and the remark at the line, although the stored discounts are unchanged.
    for (int tiltas : {0, 1}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_kedvezmeny_megj_tiltasa = %1 WHERE fej_kod = %2")
                                             .arg(tiltas)
                                             .arg(kod));
        const auto d = layout<TQuickRep_arajanlat>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRLabel_10135_after"), tiltas ? QStringList{} : QStringList{"1 500 HUF"});
        EXPECT_EQ(controlTexts(d, "QRExprMemo_kedv").size(), tiltas ? 0 : 1);
    }
}

// Checks that the itemised quote, the text page and the cover of a draft show question marks for
// the number, and that the cover carries the preview mark until the saved quote is printed.
TEST_F(QuoteTest, DraftNumbersAndTheCoversPreviewMark)
{
    const int kod = ajanlat({{100, Decimal(1), std::nullopt}});
    piszkozat(kod);
    // The second argument 1 asks for the draft; the calls without it lay out the saved document.
    EXPECT_EQ(controlTexts(layout<TQuickRep_arajanlat>(kod, 1)->Elrendez(1), "QRDBText_bizonylatszam"),
              QStringList{"????????"});
    EXPECT_EQ(controlTexts(layout<TQuickRep_arajanlat_megjegyzes>(kod, 1)->Elrendez(1), "QRDBText_bizonylatszam"),
              QStringList{"????????"});
    const auto fedel = layout<TQuickRep_arajanlat_fedel>(kod, 1)->Elrendez(1);
    EXPECT_EQ(controlTexts(fedel, "QRDBText_bizonylatszam"), QStringList{"????????"});
    const auto jel = elemek(fedel, "QRLabel_elonezet");
    ASSERT_EQ(jel.size(), 1u);
    EXPECT_EQ(jel[0].text, QStringLiteral("** ELŐNÉZET **"));
    EXPECT_EQ(jel[0].color, QColor(0x80, 0, 0));
    // The draft rows are removed so that they do not stay in the shared database for later tests.
    // The saved quote under the same code is untouched and is laid out next.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_bizonylatszoveg_fej WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas_fej WHERE kod = %1").arg(kod));
    // The saved quote has its number and no mark.
    const auto mentett = layout<TQuickRep_arajanlat_fedel>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(mentett, "QRLabel_elonezet").isEmpty());
    EXPECT_EQ(controlTexts(mentett, "QRDBText_bizonylatszam"), QStringList{szamOf(kod)});
    const QString t = text(mentett);
    for (const QString& s : {QStringLiteral("ÁRAJÁNLAT"), QStringLiteral("Vevő Bt"), QStringLiteral("részére"),
                             QStringLiteral("Kapcsolattartó:"), QStringLiteral("Kiss Anna"), QStringLiteral("Lumaro Kft.")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
}

// Lays out the text page twice, first without and then with a constant text in the settings, and
// checks that the text area appears just in the second case.
TEST_F(QuoteTest, TextPagesCloseTheBoxWithoutConstantText)
{
    const int kod = ajanlat({{100, Decimal(1), std::nullopt}});
    fej(kod, QStringLiteral("megjegyzes = 'Szállítás két héten belül.'"));
    auto d = layout<TQuickRep_arajanlat_megjegyzes>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_70230"), QStringList{"Szöveges leírás"});
    EXPECT_EQ(controlTexts(d, "QRDBText_Megjegyzes"), QStringList{"Szállítás két héten belül."});
    // SetUp has set the constant text to NULL, so no rich text item may be on the page.
    EXPECT_TRUE(elemek(d, "QRRichText_allandoszoveg").empty());
    // convert_to turns the RTF source into bytes for the column. The doubled backslashes are C++
    // escapes, so the database receives single ones.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arajanlat_allandoszoveg = convert_to("
                                                    "'{\\rtf1\\ansi Garancia 12 honap.}', 'UTF8')"));
    d = layout<TQuickRep_arajanlat_megjegyzes>(kod)->Elrendez(1);
    const auto rt = elemek(d, "QRRichText_allandoszoveg");
    ASSERT_EQ(rt.size(), 1u);
    EXPECT_TRUE(rt[0].text.contains(QStringLiteral("Garancia 12 honap."))) << rt[0].text.toStdString();
}

TEST_F(QuoteTest, CompositeJobOfTheChosenPieces)
{
    const int kod = haromTipus();
    std::optional<ArajanlatOpciok> valasz;
    // The callback reads valasz by reference when it is called, so each round below changes the
    // answer just by assigning it. An empty optional stands for Cancel.
    app::services().quoteOptions = [&valasz] { return valasz; };
    int elonezetek = 0;
    int elonezetLapok = 0;
    // The pieces still go through the real ArajanlatOsszetett. Its preview callback is replaced by
    // one that counts the calls and notes the number of pages.
    app::services().compositeRunner = [&](const QList<BizonylatLayout*>& reports, bool nyomtat, const QString& printer) {
        ArajanlatOsszetett(reports, nyomtat, printer, [&](const platform::report::Document& d) {
            ++elonezetek;
            elonezetLapok = d.pageCount();
        });
    };
    struct Eset {
        const char* nev;
        bool fedolap, szoveg;
        QStringList lapok; // the first words looked for, page by page
    };
    // The itemised quote is in every job and comes last; the cover and the text page are put
    // before it when chosen.
    const Eset esetek[] = {
        {"cover and text", true, true, {"ÁRAJÁNLAT", "Szöveges leírás", "Tételes árajánlat"}},
        {"cover only", true, false, {"ÁRAJÁNLAT", "Tételes árajánlat"}},
        {"neither", false, false, {"Tételes árajánlat"}},
    };
    for (const Eset& e : esetek) {
        // The list of output files is emptied first, so that the check for one file counts this
        // job alone.
        m_out->files.clear();
        ArajanlatOpciok o;
        o.fedolap = e.fedolap;
        o.szoveges_leiras = e.szoveg;
        valasz = o;
        PrintBizonylat(dm(), {kod, IniFunct::PrintKind::Paper, IniFunct::PrintRole::Document, false, false});
        ASSERT_EQ(m_out->files.size(), 1) << e.nev;
        // Each piece fills one page here, so the number of pages equals the number of expected
        // headings.
        ASSERT_EQ(pdfPages(m_out->files[0]), e.lapok.size()) << e.nev;
        // The extracted text separates pages with form feeds. value(i) gives an empty string for a
        // page that is missing, so the check fails without reading past the end.
        const QStringList lapok = pdfText(m_out->files[0]).split(QLatin1Char('\f'));
        for (int i = 0; i < e.lapok.size(); ++i)
            EXPECT_TRUE(lapok.value(i).contains(e.lapok[i])) << e.nev << " page " << i + 1;
    }
    // A preview of the pieces is one window.
    valasz = ArajanlatOpciok{};
    m_out->files.clear();
    PrintBizonylat(dm(), {kod, IniFunct::PrintKind::Preview, IniFunct::PrintRole::Document, false, false});
    EXPECT_EQ(elonezetek, 1);
    // The default options include the cover and the text page, so the one preview has three pages,
    // and nothing goes to the printer.
    EXPECT_EQ(elonezetLapok, 3);
    EXPECT_TRUE(m_out->files.isEmpty());
    // Cancel prints nothing, and a draft is erased all the same.
    valasz.reset();
    piszkozat(kod);
    // The fourth value is true in this call alone, where a draft is printed. Its rows must be gone
    // afterwards even though the empty answer cancelled the job.
    PrintBizonylat(dm(), {kod, IniFunct::PrintKind::Paper, IniFunct::PrintRole::Document, true, false});
    EXPECT_TRUE(m_out->files.isEmpty());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_raktar_mozgas_fej WHERE kod = $1::int"), {kod}), "0");
}

} // namespace

namespace {

TEST_F(QuoteTest, StripPrintsEveryAmountAndIsAsLongAsItsLines)
{
    // The options of the A4 print are not the strip's.
    ArajanlatOpciok o;
    o.osszegek_soronkent = false;
    o.reszosszegek = false;
    ArajanlatOpciokBeallitasa(o);
    QList<Sor> sorok;
    // The ten lines use different items, 1000 to 1009, so each should print as a row of its own.
    for (int i = 0; i < 10; ++i) sorok.append({1000 + i, Decimal(1), std::nullopt});
    const int kod = ajanlat(sorok);
    auto l = layout<TQuickRep_arajanlat2>(kod);
    const auto d = l->Elrendez(1);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_NEAR(d.pages[0].size.width(), 74.9, 0.01);
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel").size(), 10);
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel").size(), 10);
    // The subtotal prints once for all ten lines although reszosszegek is off, which shows that
    // the strip ignores that option.
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg").size(), 1);
    EXPECT_EQ(controlTexts(d, "QRLabel_sav2_1"), QStringList{"Mennyiség"});
    const double rovid = d.pages[0].size.height();
    // The paper ends just under the signature line.
    const auto alairas = elemek(d, "QRLabel_alairas");
    ASSERT_EQ(alairas.size(), 1u);
    // The expected height is the bottom of the signature line plus 5 mm and a further 10 pixels
    // converted to millimetres. Half a millimetre is left for rounding.
    EXPECT_NEAR(rovid, alairas[0].rect.bottom() + 5 + platform::report::pxToMm(10), 0.5);

    // One name that wraps lengthens the paper by its extra row.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = repeat('Hosszú megnevezés ', 8) WHERE sor_kod = "
                                                    "(SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = %1)")
                                         .arg(kod));
    const auto hosszu = layout<TQuickRep_arajanlat2>(kod)->Elrendez(1);
    ASSERT_EQ(hosszu.pages.size(), 1u);
    // The two limits make sure that the paper grows by more than 2 mm, so the wrapped name has
    // room, but by less than 20 mm, so the other nine rows keep their height.
    EXPECT_GT(hosszu.pages[0].size.height(), rovid + 2);
    EXPECT_LT(hosszu.pages[0].size.height(), rovid + 20);
}

// Checks that the strip prints the header discount and the constant text, and then sends it to the
// printer without going through the dispatcher.
TEST_F(QuoteTest, StripDiscountAndConstantText)
{
    const int kod = ajanlat({{100, Decimal(2), std::nullopt}});
    fej(kod, QStringLiteral("netto_kedvezmeny = 1500, netto_kedvezmeny_HUF = 1500"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arajanlat_allandoszoveg = convert_to("
                                                    "'{\\rtf1\\ansi Szallitas 3 napon belul.}', 'UTF8')"));
    const auto d = layout<TQuickRep_arajanlat2>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_10135"), QStringList{"Kedvezmény összege:"});
    EXPECT_EQ(controlTexts(d, "QRLabel_10135_after"), QStringList{"1 500 HUF"});
    const auto rt = elemek(d, "QRRichText_allandoszoveg");
    ASSERT_EQ(rt.size(), 1u);
    EXPECT_TRUE(rt[0].text.contains(QStringLiteral("Szallitas 3 napon belul.")));
    // Printed, it is one copy straight to the printer.
    layout<TQuickRep_arajanlat2>(kod)->Print();
    ASSERT_EQ(m_out->files.size(), 1);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("ÁRAJÁNLAT")));
}

} // namespace
