// The customer and custom variants of the confirmation and the purchase
// order: what prints on the first page only, the second name line, the
// categories of layout 68 and the note row of layout 69.

#include "order_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using namespace printing;

namespace {

// Holds two helpers for the paging tests: sokSor makes a document long enough to break over pages,
// and lapok tells on which of those pages a control was printed.
class OrderVariantsTest : public OrderPrintTest {
protected:
    // `n` lines of the goods items, one of each.
    static QList<Sor> sokSor(int n, std::optional<Decimal> ar = std::nullopt)
    {
        // The first line is item 100, the others run through 1000 to 1079 and start again: i = 79
        // gives 1079, i = 80 gives 1000. The items in that range must exist in the test data. Any
        // n below 2 still gives the one line of item 100.
        QList<Sor> sorok{{100, Decimal(1), ar}};
        for (int i = 1; i < n; ++i) sorok.append({1000 + i % 80, Decimal(1), ar});
        return sorok;
    }
    // Collects the 1-based numbers of the pages that hold at least one item of the named control,
    // in page order; a control printed nowhere gives an empty list.
    static QList<int> lapok(const platform::report::Document& d, const char* control)
    {
        QList<int> out;
        for (int n = 0; n < int(d.pages.size()); ++n)
            for (const auto& i : d.pages[n].items)
                if (i.control == QLatin1String(control)) {
                    // Leaving the inner loop at the first match keeps a page from being listed
                    // once per detail row.
                    out << n + 1;
                    break;
                }
        return out;
    }
};

TEST_F(OrderVariantsTest, CustomerConfirmationBlocksOnTheFirstPageOnly)
{
    // 110 lines are needed to fill at least three pages. On a single page "first page only" and
    // "on each page" would be the same list, so the page count is an ASSERT.
    const int kod = visszaigazolas(sokSor(110));
    const auto d = layout<TQuickRep_visszaigazolas_PRAD>(kod)->Elrendez(1);
    ASSERT_GE(d.pages.size(), 3u);
    // The list of all page numbers, 1 to the last, is what a repeated heading must give.
    QList<int> mind;
    for (int n = 1; n <= int(d.pages.size()); ++n) mind << n;
    for (const char* c : {"QRDBRichText_kiallito_sorok", "QRLabel_10010", "QRLabel_50070", "QRDBText_hivszam",
                          "QRDBText_deviza_nev"})
        EXPECT_EQ(lapok(d, c), QList<int>{1}) << c;
    for (const char* c : {"QRLabel_50000", "QRDBText_bizonylatszam", "QRLabel_10080", "QRLabel_sor2"})
        EXPECT_EQ(lapok(d, c), mind) << c;
    // One narrow row per line: the second name line in its own column.
    EXPECT_EQ(controlTexts(d, "QRLabel_sor2").value(0), QStringLiteral("Fafajta"));
    // The second name line must sit in the detail band itself, in the same row as the amounts, and
    // not in a band of its own below.
    const auto sor2 = elemek(d, "QRDBText_sor2");
    ASSERT_FALSE(sor2.empty());
    EXPECT_EQ(sor2[0].band, QStringLiteral("QRBand_Detail"));
    const auto netto = elemek(d, "QRDBText_netto_arbevetel");
    // One net amount per stored line shows that no line was lost or repeated at the page breaks.
    ASSERT_EQ(netto.size(), 110u);
    EXPECT_EQ(netto[0].band, QStringLiteral("QRBand_Detail"));
    // The left edge is a position of 458 pixels converted to millimetres plus an offset of 10,
    // compared within 0.05 to allow for rounding.
    EXPECT_NEAR(netto[0].rect.left(), 10 + platform::report::pxToMm(458), 0.05);
    EXPECT_TRUE(controlTexts(d, "QRLabel_10090").isEmpty());

    // Without a caption setting the column has no caption, its values stay.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = ''"));
    const auto ures = layout<TQuickRep_visszaigazolas_PRAD>(kod)->Elrendez(1);
    // Passes both when the caption is printed blank and when it is not printed at all.
    for (const QString& s : controlTexts(ures, "QRLabel_sor2")) EXPECT_TRUE(s.isEmpty());
    // The number of values is compared with the first layout, so the column may not disappear
    // together with its caption.
    EXPECT_EQ(elemek(ures, "QRDBText_sor2").size(), sor2.size());
}

TEST_F(OrderVariantsTest, CustomerPurchaseOrderBoxAndSignatureOnPageOne)
{
    // 60 lines at a price of 10 make at least two pages, which the checks for page one need.
    const int kod = megrendeles(sokSor(60, Decimal(10)));
    // The deadlines and the payment method are stored on the head, so their absence below is a
    // rule of this variant and not a lack of data.
    fej(kod, QStringLiteral("telj_datum = '2026-03-02', fiz_hatarido = '2026-03-30', fizetesmod_kod = 2"));
    const auto d = layout<TQuickRep_kimenomegrendelo_PRAD>(kod)->Elrendez(1);
    ASSERT_GE(d.pages.size(), 2u);
    for (const char* c : {"QRDBRichText_vevo_sorok", "QRLabel_60045", "QRDBText_bizonylatszam2", "QRLabel_10145",
                          "QRLabel_alairas1"})
        EXPECT_EQ(lapok(d, c), QList<int>{1}) << c;
    // lapok lists a page at most once, so a length equal to the page count means the control is on
    // each page.
    EXPECT_EQ(lapok(d, "QRLabel_60000").size(), int(d.pages.size()));
    EXPECT_EQ(lapok(d, "QRLabel_10080").size(), int(d.pages.size()));
    // Never deadlines or a payment method, whatever the order holds.
    for (const char* c : {"QRLabel_60050", "QRLabel_60060", "QRLabel_60065", "QRDBText_telj_datum", "QRDBText_fiz_hatarido"})
        EXPECT_TRUE(controlTexts(d, c).isEmpty()) << c;
    EXPECT_EQ(controlTexts(d, "QRLabel_sor2").value(0), QStringLiteral("Fafajta"));
    const auto netto = elemek(d, "QRDBText_netto_arbevetel");
    ASSERT_FALSE(netto.empty());
    // The same amount column as on the customer's confirmation, but here it starts at 534 pixels
    // instead of 458.
    EXPECT_NEAR(netto[0].rect.left(), 10 + platform::report::pxToMm(534), 0.05);
}

TEST_F(OrderVariantsTest, VariantStornoSentences)
{
    // The other document comes first, since its code is used in the links and its number in the
    // expected sentence.
    const int regi = megrendeles({{101, Decimal(1), Decimal(10)}});
    const int kod = megrendeles({{100, Decimal(1), Decimal(10)}});
    const QString dokumentum = QStringLiteral("Ez a dokumentum sztornózza a ") + szamOf(regi) + QStringLiteral(" számú dokumentumot!");
    // The two codes link the printed document to the one it cancels and to the one that cancels
    // it; 0 stands for no link.
    struct Eset {
        int sztornozott, sztornozo;
        QString szoveg;
    };
    // Cancelled by another document: the variants say nothing.
    const Eset esetek[] = {{regi, 0, dokumentum}, {0, regi, QString()}};
    for (const Eset& e : esetek) {
        // Both columns are written on each pass, so the second case also clears the link that the
        // first one set.
        fej(kod, QStringLiteral("sztornozott_bizonylat_kod = %1, sztornozo_bizonylat_kod = %2").arg(e.sztornozott).arg(e.sztornozo));
        const QStringList prad = controlTexts(layout<TQuickRep_kimenomegrendelo_PRAD>(kod)->Elrendez(1), "QRDBText_sztorno_megjegyzes");
        const QStringList e69 = controlTexts(layout<TQuickRep_kimenomegrendelo_egyedi_69>(kod)->Elrendez(1), "QRDBText_sztorno_megjegyzes");
        // When no sentence is expected the list must be empty. A list with one blank text would
        // mean that the control was still printed.
        const QStringList vart = e.szoveg.isEmpty() ? QStringList{} : QStringList{e.szoveg};
        EXPECT_EQ(prad, vart);
        EXPECT_EQ(e69, vart);
    }
    // Layout 68 words its sentence differently, calling the document itself "számla" and the
    // cancelled one "rendelés visszaigazolás", so it gets its own pair of confirmations and its
    // own expected text.
    const int visszaRegi = visszaigazolas({{101, Decimal(1), std::nullopt}});
    const int vissza = visszaigazolas({{100, Decimal(1), std::nullopt}});
    fej(vissza, QStringLiteral("sztornozott_bizonylat_kod = %1").arg(visszaRegi));
    EXPECT_EQ(controlTexts(layout<TQuickRep_visszaigazolas_egyedi_68>(vissza)->Elrendez(1), "QRDBText_sztorno_megjegyzes"),
              QStringList{QStringLiteral("Ez a számla sztornózza a ") + szamOf(visszaRegi)
                          + QStringLiteral(" számú rendelés visszaigazolást!")});
}

TEST_F(OrderVariantsTest, Custom68PrintsUncategorisedLinesAndNetSumsOnly)
{
    // The table has both categories, the book only the first, the service none.
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt},
                                    {102, Decimal(3), std::nullopt}, {100, Decimal(1), std::nullopt}});
    // A rounding of 0.4 is stored on the head, yet the total below stays 5 500,00 and no rounding
    // label is printed.
    fej(kod, QStringLiteral("kerekites = 0.4"));
    const auto d = layout<TQuickRep_visszaigazolas_egyedi_68>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_nev").size(), 4);
    // The marks follow the printed order: both lines of the table with "FW", then the book with
    // "F", then the service with a blank. The blank is still an item, so the list has four
    // entries.
    EXPECT_EQ(controlTexts(d, "QRDBText_f1_ccs"), (QStringList{"FW", "FW", "F", ""}));
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_egysegar").value(0), QStringLiteral("1 270,00"));
    // Net subtotals per VAT key add up to the net total.
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"3 000,00", "1 000,00", "1 500,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel_vegosszeg"), QStringList{"5 500,00"});
    EXPECT_EQ(controlTexts(d, "QRLabel_10130"), QStringList{"Végösszesen:"});
    const QString t = text(d);
    for (const QString& s : {QStringLiteral("Ccs"), QStringLiteral("Nettó ár"), QStringLiteral("Bruttó ár")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    // The gross unit price is printed, but the VAT columns, the VAT and gross sums and the second
    // name line must be absent altogether.
    for (const char* c : {"QRLabel_kerekites", "QRDBText_AFA_arbevetel", "QRDBText_afa_szazalek", "QRExpr_Afaosszeg",
                          "QRExpr_Bruttoosszeg", "QRDBText_brutto_arbevetel_vegosszeg", "QRDBText_Masodik_sor"})
        EXPECT_TRUE(controlTexts(d, c).isEmpty()) << c;
}

TEST_F(OrderVariantsTest, Custom69NoteRowBetweenNameAndNumbers)
{
    const int kod = megrendeles({{100, Decimal(2), Decimal(1000)}, {101, Decimal(1), Decimal(200)}});
    // Just one of the two lines gets a note, so exactly one note item may be printed; the line
    // without a note must not print a blank one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET megjegyzes = 'Sürgős' WHERE fej_kod = %1 AND tetel_kod = 100").arg(kod));
    const auto d = layout<TQuickRep_kimenomegrendelo_egyedi_69>(kod)->Elrendez(1);
    const auto megj = elemek(d, "QRDBText_sor_megjegyzes");
    ASSERT_EQ(megj.size(), 1u);
    EXPECT_EQ(megj[0].text, QStringLiteral("Sürgős"));
    EXPECT_TRUE(megj[0].font.bold());
    const auto nev = elemek(d, "QRDBText_nev");
    const auto menny = elemek(d, "QRDBText_mennyiseg");
    // The elements are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(nev.size(), 2u);
    ASSERT_EQ(menny.size(), 2u);
    // The order of the two lines is not assumed: the row of the table is found by its name, and
    // the same index is then used for its quantity.
    const int i = nev[0].text == QLatin1String("Asztal") ? 0 : 1;
    // Positions grow downwards, so the note must start below the top of its own name and above the
    // top of its own quantity.
    EXPECT_GT(megj[0].rect.top(), nev[i].rect.top());
    EXPECT_LT(megj[0].rect.top(), menny[i].rect.top());
    EXPECT_EQ(controlTexts(d, "QRLabel_10010"), QStringList{"Kiállító:"});
    EXPECT_TRUE(controlTexts(d, "QRDBText_Masodik_sor").isEmpty());
}

// Needs no database or fixture: the choice is made from the document kind, the owner's tax number
// and the list of custom layouts held in env. A custom number must win even when the tax number
// alone would pick the customer's variant.
TEST(OrderLayoutChoice, CustomLayoutsWinOverTheCustomersVariant)
{
    struct Eset {
        int fajta;
        const char* adoszam;
        QList<int> egyedi;
        const char* layout;
    };
    // Each kind is tried three times: an ordinary owner, the owner with a variant, and that same
    // owner with a custom layout added.
    const Eset esetek[] = {
        {12, "12345676-2-13", {}, "TQuickRep_visszaigazolas"},
        {12, "90417326-2-13", {}, "TQuickRep_visszaigazolas_PRAD"},
        {12, "90417326-2-13", {68}, "TQuickRep_visszaigazolas_egyedi_68"},
        {11, "12345676-2-13", {}, "TQuickRep_kimenomegrendelo"},
        {11, "90417326-2-13", {}, "TQuickRep_kimenomegrendelo_PRAD"},
        {11, "90417326-2-13", {69}, "TQuickRep_kimenomegrendelo_egyedi_69"},
    };
    // The layouts are registered before the loop, because each chosen name is also looked up with
    // LayoutRegistered.
    InstallSzallitoLayouts();
    for (const Eset& e : esetek) {
        NyomtatasKornyezet env;
        env.tulajdonosAdoszam = QString::fromLatin1(e.adoszam);
        env.egyediLayoutok = e.egyedi;
        const NyomtatasValasztas v = ValasztLayout(e.fajta, kinds::PrintRole::Document, env);
        EXPECT_EQ(v.layout, QString::fromLatin1(e.layout));
        // A right name is not enough: it must also belong to a registered layout.
        EXPECT_TRUE(LayoutRegistered(v.layout)) << e.layout;
    }
}

} // namespace
