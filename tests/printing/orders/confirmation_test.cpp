// The order confirmation: its page, VAT groups, rounding, discount, storno
// sentence, drafts and the one-row column layout.

#include "order_fixture.h"

using namespace ordertest;
using printing::TQuickRep_visszaigazolas;

namespace {

class ConfirmationTest : public OrderPrintTest {};

TEST_F(ConfirmationTest, ThreeVatKeysGiveThreeSubtotalsAndTheExemptOneHasNoVat)
{
    const int kod = visszaigazolas(
        {{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}, {102, Decimal(3), std::nullopt}});
    const auto d = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"2 000,00", "1 000,00", "1 500,00"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Afaosszeg"), (QStringList{"540,00", "50,00"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Bruttoosszeg"), (QStringList{"2 540,00", "1 050,00", "1 500,00"}));
    // Each subtotal stands after the last line of its key.
    const auto sorok = elemek(d, "QRDBText_netto_arbevetel");
    const auto osszegek = elemek(d, "QRExpr_Nettoosszeg");
    ASSERT_EQ(sorok.size(), 3u);
    ASSERT_EQ(osszegek.size(), 3u);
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
    EXPECT_FALSE(t.contains(QStringLiteral("Kerekítés:")));
}

} // namespace
