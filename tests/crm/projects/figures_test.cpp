// The balance figures as the project windows show them: rounding, grouping,
// the unrounded corrections and the maroon actual balance.

#include <gtest/gtest.h>

#include "crm/projects/project_figures.h"

using platform::Decimal;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// point.
Decimal d(const char* text) { return *Decimal::parse(std::string_view(text)); }

} // namespace

TEST(ProjectPanelText, RoundsHalfToEvenAndGroupsByThree)
{
    const struct {
        const char* amount;
        const char* panel;
        const char* unrounded;
    } cases[] = {
        {"0", "0", "0"},
        {"7654321", "7 654 321", "7 654 321"},
        {"-1234.4", "-1 234", "-1234,4"},
        {"-654321", "-654 321", "-654 321"},
        {"2.5", "2", "2,5"},
        {"3.5", "4", "3,5"},
        {"-0.4", "0", "-0,4"},
        {"1500.5", "1 500", "1500,5"},
        {"999", "999", "999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crm::panelText(d(c.amount)), QString::fromUtf8(c.panel)) << c.amount;
        EXPECT_EQ(crm::unroundedText(d(c.amount)), QString::fromUtf8(c.unrounded)) << c.amount;
    }
}

TEST(ProjectPanelText, NothingBookedReadsZeroEverywhere)
{
    const crm::ProjectPanel p = crm::projectPanel(TProjektForgalomInfo());
    for (const QString& t : {p.tervezettBevetel, p.tervezettKiadas, p.tervezettEgyenleg, p.tenylegesKiadas,
                             p.tenylegesEgyenleg, p.kovetelesBizonylatolt, p.kovetelesKiegyenlites,
                             p.kovetelesKorrekcio, p.kovetelesEgyenleg, p.kotelezettsegBizonylatolt,
                             p.kotelezettsegKiegyenlites, p.kotelezettsegKorrekcio, p.kotelezettsegEgyenleg})
        EXPECT_EQ(t, "0");
    // Actual income carries a second figure in brackets, the delivery notes, and so has two zeros.
    EXPECT_EQ(p.tenylegesBevetel, "0 (0)");
    EXPECT_FALSE(p.tenylegesEgyenlegMaroon);
}

TEST(ProjectPanelText, ANegativeActualBalanceIsMaroon)
{
    TProjektForgalomInfo i;
    i.konyvelt_bevetel.netto = d("1000");
    // 1000 - 2234.4 = -1234.4, shown as -1 234. The notes of 600 are not part of this balance;
    // they appear only in the brackets of the income.
    i.nyilvantartasi_ertek.netto = d("2234.4");
    i.szallitolevelek.netto = d("600");
    i.projekt_szallitolevelek.netto = d("0.5");
    const crm::ProjectPanel p = crm::projectPanel(i);
    EXPECT_EQ(p.tenylegesEgyenleg, "-1 234");
    EXPECT_TRUE(p.tenylegesEgyenlegMaroon);
    EXPECT_EQ(p.tenylegesBevetel, "1 000 (600)");
    // Just below zero before rounding: still maroon, though it reads 0.
    i.nyilvantartasi_ertek.netto = d("1000.4");
    EXPECT_EQ(crm::projectPanel(i).tenylegesEgyenleg, "0");
    EXPECT_TRUE(crm::projectPanel(i).tenylegesEgyenlegMaroon);
}

// The documents' part of each balance is rounded first and the correction is added as it stands,
// so a fraction in the correction survives to the panel.
TEST(ProjectPanelText, CorrectionsStayUnroundedInTheirBalance)
{
    TProjektForgalomInfo i;
    i.szamlak.brutto = d("10000");
    i.szamlak_kifizetve.brutto = d("8000");
    i.konyveles_tipus5 = d("1500.5");
    i.szallitoi_szamlak.brutto = d("2000.4");
    i.szallitoi_szamlak_kifizetve.brutto = d("1000");
    i.konyveles_tipus4 = d("250");
    const crm::ProjectPanel p = crm::projectPanel(i);
    EXPECT_EQ(p.kovetelesKorrekcio, "1500,5");
    // round(8000 - 10000) + 1500.5 = -499.5, negative while the customer still owes.
    EXPECT_EQ(p.kovetelesEgyenleg, "-499,5");
    EXPECT_EQ(p.kovetelesBizonylatolt, "10 000");
    EXPECT_EQ(p.kotelezettsegBizonylatolt, "2 000");
    // round(1000 - 2000.4) + 250
    EXPECT_EQ(p.kotelezettsegEgyenleg, "-750");
    // The balance record holds the same figure as the panel, as a number instead of text.
    const crm::ProjectBalances b = crm::projectBalances(i);
    EXPECT_EQ(b.penzugyi_korrosszegyenleg.toString(), "-499.5");
}

TEST(ProjectPanelText, AutomaticPlanningPlansTheInvoicedAndTheOpenNotes)
{
    // As the turnover record of an automatic project gives it: invoiced
    // revenue 2000 and an open note of 1000 make planned income 3000.
    TProjektForgalomInfo i;
    i.konyvelt_bevetel.netto = d("2000");
    i.szallitolevelek.netto = d("1000");
    i.tervezett_bevetel.netto = d("3000");
    const crm::ProjectBalances b = crm::projectBalances(i);
    // Planned income equals invoiced income plus open notes, 2000 + 1000. The record is filled by
    // hand here, so this checks that the balances carry the three figures through unchanged.
    EXPECT_EQ(b.tervezett_bevetel, b.tenyleges_bevetel + b.tenyleges_bevetel_szall);
    EXPECT_EQ(crm::projectPanel(i).tervezettBevetel, "3 000");
}

// Columns are addressed by position, so inserting or reordering one shifts the indexes checked
// here; the last of the fifteen is 14.
TEST(ProjectBalanceColumns, FifteenInGridOrder)
{
    const auto& c = crm::balanceColumns();
    EXPECT_STREQ(c[0].field, "tervezett_bevetel");
    EXPECT_STREQ(c[4].title, "Tényleges bevétel (csak szállítók)");
    EXPECT_STREQ(c[14].field, "penzugyi_korrszallitoiosszegy");
    EXPECT_STREQ(c[14].title, "Tartozás egyenleg");
}
