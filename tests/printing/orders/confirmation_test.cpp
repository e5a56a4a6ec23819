// The order confirmation: its page, VAT groups, rounding, discount, storno
// sentence, drafts and the one-row column layout.

#include "order_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using printing::TQuickRep_visszaigazolas;

namespace {

class ConfirmationTest : public OrderPrintTest {};

TEST_F(ConfirmationTest, ThreeVatKeysGiveThreeSubtotalsAndTheExemptOneHasNoVat)
{
    // The lines come to 2 × 1000, 5 × 200 and 3 × 500 net. With 540 and 50 of VAT the grand total
    // is 4500 + 590 = 5090.
    const int kod = visszaigazolas(
        {{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}, {102, Decimal(3), std::nullopt}});
    const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"2 000,00", "1 000,00", "1 500,00"}));
    // Three groups but only two VAT amounts: the exempt group leaves the field out instead of
    // printing a zero, and its gross equals its net.
    EXPECT_EQ(controlTexts(d, "QRExpr_Afaosszeg"), (QStringList{"540,00", "50,00"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Bruttoosszeg"), (QStringList{"2 540,00", "1 050,00", "1 500,00"}));
    // Each subtotal stands after the last line of its key.
    const auto sorok = elemek(d, "QRDBText_netto_arbevetel");
    const auto osszegek = elemek(d, "QRExpr_Nettoosszeg");
    // The counts are asserted because the loops below index up to the third element.
    ASSERT_EQ(sorok.size(), 3u);
    ASSERT_EQ(osszegek.size(), 3u);
    // Together the two loops demand a strict alternation down the page: line, its subtotal, next
    // line, its subtotal. The second stops one earlier because no line follows the last subtotal.
    for (int i = 0; i < 3; ++i) EXPECT_GT(osszegek[i].rect.top(), sorok[i].rect.top());
    for (int i = 0; i < 2; ++i) EXPECT_LT(osszegek[i].rect.top(), sorok[i + 1].rect.top());
    // The exempt line: no rate, no VAT amount; the grand total keeps the stored VAT.
    EXPECT_EQ(controlTexts(d, "QRDBText_afa_szazalek").size(), 2);
    EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel"), (QStringList{"540,00", "50,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel_vegosszeg"), QStringList{"590,00"});
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"5 090,00"});
}

TEST_F(ConfirmationTest, PageContent)
{
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}});
    // The second argument is a list of SQL column assignments, so text and dates carry their own
    // quotes.
    fej(kod, QStringLiteral("hivszam = 'R-77', fiz_hatarido = '2026-03-20'"));
    const QString szam = szamOf(kod);
    const QString t = text(layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1));
    for (const QString& s :
         {QStringLiteral("RENDELÉS VISSZAIGAZOLÁS"), szam, QStringLiteral("Kiállító:"), QStringLiteral("Vevő:"),
          QStringLiteral("Vevő Bt"), QStringLiteral("Hivatkozási szám"), QStringLiteral("R-77"),
          QStringLiteral("Szállítási határidő"), QStringLiteral("Elvárt fizetési határidő"),
          QStringLiteral("Elvárt fizetésmód"), QStringLiteral("Pénznem"), QStringLiteral("Asztal"),
          QStringLiteral("Végösszesen:"), QStringLiteral("2 540,00"), QStringLiteral("Kiállította: Kiss Anna")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The receiver does not sign an order confirmation.
    EXPECT_FALSE(t.contains(QStringLiteral("Ellenőrizte és átvette")));
    // This order was given no rounding, so its caption must be missing too.
    EXPECT_FALSE(t.contains(QStringLiteral("Kerekítés:")));
}

TEST_F(ConfirmationTest, RoundingDiscountAndStornoRows)
{
    // The first order exists only to be named in the storno sentence. The second one is reused by
    // every case below.
    const int regi = visszaigazolas({{101, Decimal(1), std::nullopt}});
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}});
    // The three flags say which optional rows are expected. The value in tiltas goes to the
    // document's text table, not to the header that fejValtozas changes.
    struct Eset {
        const char* nev;
        QString fejValtozas;
        int tiltas;
        bool kerekites, kedvezmeny, sztorno;
    };
    // The cases run on one order and their changes add up, so their order matters. The "discount"
    // case sets 1500, and the zero-total case relies on that amount still being there: its
    // discount row is missing because of the total, not for want of a discount. The last case
    // restores the total to 2540 and clears the discount before it sets the cancelled order. A
    // case inserted or moved must set whatever it cannot inherit.
    const Eset esetek[] = {
        {"plain", "kerekites = 0, netto_kedvezmeny = 0, netto_kedvezmeny_HUF = 0, sztornozott_bizonylat_kod = 0", 0,
         false, false, false},
        {"rounding under a cent", "kerekites = 0.004", 0, false, false, false},
        {"rounding", "kerekites = 0.4", 0, true, false, false},
        {"discount", "kerekites = 0, netto_kedvezmeny = 1500, netto_kedvezmeny_HUF = 1500", 0, false, true, false},
        {"discount, partner refuses it", "netto_kedvezmeny_HUF = 1500", 1, false, false, false},
        {"discount on a zero total", "brutto_arbevetel_vegosszeg_HUF = 0", 0, false, false, false},
        {"cancelling order", QStringLiteral("brutto_arbevetel_vegosszeg_HUF = 2540, netto_kedvezmeny_HUF = 0, "
                                            "sztornozott_bizonylat_kod = %1")
                                 .arg(regi),
         0, false, false, true},
    };
    for (const Eset& e : esetek) {
        fej(kod, e.fejValtozas);
        // Written in every case, so the refusal set for one case does not hide the discount row in
        // the next.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_kedvezmeny_megj_tiltasa = %1 WHERE fej_kod = %2")
                                             .arg(e.tiltas)
                                             .arg(kod));
        // A new layout is made after the updates, so each case is printed from the values just
        // stored.
        const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
        // A rounding of 0.004 is less than a hundredth and leaves the row out, while 0.4 prints
        // it.
        EXPECT_EQ(!controlTexts(d, "QRLabel_kerekites").isEmpty(), e.kerekites) << e.nev;
        // The totals row prints whether or not the rounding row does.
        EXPECT_EQ(controlTexts(d, "QRLabel_10130"), QStringList{"Végösszesen:"}) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRLabel_10135"), e.kedvezmeny ? QStringList{"Kedvezmény összege:"} : QStringList{})
            << e.nev;
        if (e.kedvezmeny) {
            // The discount is shown in whole forints with the currency after it, unlike the
            // totals, which have two decimals.
            EXPECT_EQ(controlTexts(d, "QRLabel_10135_after"), QStringList{"1 500 HUF"});
        }
        const auto sztorno = elemek(d, "QRDBText_sztorno_megjegyzes");
        // Asserted, because the next block reads the first element.
        ASSERT_EQ(sztorno.size(), e.sztorno ? 1u : 0u) << e.nev;
        if (e.sztorno) {
            // The sentence must name the cancelled order's number, not the number of the order
            // being printed.
            EXPECT_EQ(sztorno[0].text, QStringLiteral("Ez a rendelés sztornózza a ") + szamOf(regi)
                                           + QStringLiteral(" számú rendelést!"));
            EXPECT_EQ(sztorno[0].color, QColor(Qt::red));
        }
    }
}

TEST_F(ConfirmationTest, DraftPrintsQuestionMarksFromTheDraftTables)
{
    // Two units of this item are stored as 2000 net, which is what the page would show if it read
    // the ordinary tables.
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}});
    piszkozat(kod);
    // Only the draft has the second line.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _prev_raktar_mozgas SET netto_arbevetel = 1234 WHERE fej_kod = %1").arg(kod));
    // The extra argument 1 asks for the draft. The amount 1 234,00 exists only in the _prev_
    // table, so finding it proves where the lines were read from, and the document number is
    // masked with eight question marks.
    const auto d = layout<TQuickRep_visszaigazolas>(kod, 1)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel"), QStringList{"1 234,00"});
    // The draft rows are removed by the order's code, the line and text rows first and the header
    // last. The checks above are EXPECTs, so this is reached even when one of them fails.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_bizonylatszoveg_fej WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas_fej WHERE kod = %1").arg(kod));
}

TEST_F(ConfirmationTest, OneRowSubtotalsFollowTheStoredCaptions)
{
    // Two VAT keys, so each amount column has two subtotals to compare with its single caption.
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}});
    // All three stored left values are 0, yet the columns must not overlap: their places follow
    // from the widths. Gross ends at 718 pixels, and VAT and net stand to its left with gaps of 5,
    // so net starts at 718 - 100 - 5 - 80 - 5 - 90 = 438 pixels. The check at the end converts
    // that to millimetres and adds the 10 mm offset.
    const struct {
        int tag, left, width;
        const char* felirat;
    } oszlopok[] = {{7, 0, 90, "Nettó"}, {9, 0, 80, "ÁFA"}, {10, 0, 100, "Bruttó"}};
    // The first placeholder occurs twice and one arg call fills both, so sequence_no and tag_no
    // are the same number.
    for (const auto& o : oszlopok)
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, "
                                                        "left_px, caption) VALUES (12, %1, %1, %2, %3, '%4')")
                                             .arg(o.tag)
                                             .arg(o.width)
                                             .arg(o.left)
                                             .arg(QString::fromUtf8(o.felirat)));
    // Switched on before the layout is made, and switched off again below together with the stored
    // columns, so other tests get the usual layout.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
    // Each caption is paired with the subtotal that has to stand under it.
    const std::pair<const char*, const char*> parok[] = {{"QRLabel_10115", "QRExpr_Nettoosszeg"},
                                                         {"QRLabel_10120", "QRExpr_Afaosszeg"},
                                                         {"QRLabel_10125", "QRExpr_Bruttoosszeg"}};
    for (const auto& [felirat, osszeg] : parok) {
        const auto f = elemek(d, felirat);
        const auto o = elemek(d, osszeg);
        ASSERT_EQ(f.size(), 1u) << felirat;
        ASSERT_EQ(o.size(), 2u) << osszeg;
        // The caption is expected in the header band, so it stands above the lines and is not
        // repeated beside each subtotal.
        EXPECT_EQ(f[0].band, QStringLiteral("HeaderBand2"));
        for (const auto& i : o) {
            // Both the left edge and the width are compared, as a right-aligned amount would miss
            // its caption if only one of them matched.
            EXPECT_NEAR(i.rect.left(), f[0].rect.left(), 0.05) << osszeg;
            EXPECT_NEAR(i.rect.width(), f[0].rect.width(), 0.05) << osszeg;
        }
    }
    // The line's amounts moved onto its first row under the same captions.
    const auto netto = elemek(d, "QRDBText_netto_arbevetel");
    ASSERT_EQ(netto.size(), 2u);
    EXPECT_EQ(netto[0].band, QStringLiteral("QRBand_Detail"));
    // Stored widths stand from the right edge: 100, 80 and 90 pixels, 5 apart.
    EXPECT_NEAR(netto[0].rect.left(), 10 + platform::report::pxToMm(718 - 100 - 5 - 80 - 5 - 90), 0.05);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 0"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _reports_bizonylat"));
}

TEST_F(ConfirmationTest, EnvelopeAddressByTheLettersSettings)
{
    const int kod = visszaigazolas({{100, Decimal(1), std::nullopt}});
    // The two switches are set opposite to each other in both cases, so a layout that read the
    // wrong one would fail twice.
    struct Eset {
        int level, szamla;
        bool cim;
    };
    // The invoice's envelope switch is not the confirmation's.
    const Eset esetek[] = {{1, 0, true}, {0, 1, false}};
    for (const Eset& e : esetek) {
        // The two horizontal positions differ as well, 110 for letters and 20 for invoices. The
        // expected left edge of 110 + 10 therefore also shows whose position was used.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_postacimzes = %1, level_postacimzes_x = 110, "
                                                        "level_postacimzes_y = 12, szamla_postacimzes = %2, szamla_postacimzes_x = 20")
                                             .arg(e.level)
                                             .arg(e.szamla));
        const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
        const auto cim = elemek(d, "QRMemo_postacim");
        // With the switch off there must be no address element at all, not an empty one.
        ASSERT_EQ(cim.size(), e.cim ? 1u : 0u) << e.level;
        if (e.cim) {
            // One memo holds the whole address, with a line each for name, town, street, postcode
            // and country.
            EXPECT_EQ(cim[0].text, QStringLiteral("Vevő Bt\nSzeged\nTisza u. 4\n4444\nMagyarország")) << cim[0].text.toStdString();
            EXPECT_NEAR(cim[0].rect.left(), 110 + 10, 0.05);
        }
    }
}

TEST_F(ConfirmationTest, SecondLanguageTwinsWithoutAnInternalErrorBox)
{
    // Existing rows for the two keys are deleted first, so the captions checked below can only be
    // the ones inserted here.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylat_nyelv WHERE order_field IN (50070, 10115)"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409) VALUES "
                                                    "(50070, 'Hivatkozási szám', 'Reference'), (10115, 'Nettó összeg', 'Net amount')"));
    // The argument 505 is what brings in the second language. The order made without it at the end
    // of the test prints none of the twins.
    const int kod = visszaigazolas({{100, Decimal(2), std::nullopt}}, 505);
    // Any box the print showed would fail the test.
    const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
    // The twin takes its text from the English column of the row with the same key, 50070 here and
    // 10115 below.
    EXPECT_EQ(controlTexts(d, "QRLabel_50070_lang"), QStringList{"Reference"});
    EXPECT_EQ(controlTexts(d, "QRLabel_10115_lang"), QStringList{"Net amount"});
    // The VAT rate's title has no key: its twin is the Hungarian word again.
    EXPECT_EQ(controlTexts(d, "QRLabel_afa2_nyelv"), QStringList{"ÁFA"});
    // Item texts are translated too: this is the second name line of the item, not a caption from
    // the table filled above.
    EXPECT_EQ(controlTexts(d, "QRDBText_masodik_sor_langtext"), QStringList{"Table"});
    // Without a language none of it prints.
    const auto hu = layout<TQuickRep_visszaigazolas>(visszaigazolas({{100, Decimal(1), std::nullopt}}))->Elrendez(1);
    // One control of each sort is enough here: a keyed caption, a caption without a key and an
    // item text.
    for (const char* c : {"QRLabel_50070_lang", "QRLabel_afa2_nyelv", "QRDBText_masodik_sor_langtext"})
        EXPECT_TRUE(controlTexts(hu, c).isEmpty()) << c;
}

} // namespace
