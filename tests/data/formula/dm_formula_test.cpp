/*
 * Checks the bracket-formula rules without a database: prices come in as hand-made rows, as an
 * optional row or through a lambda that answers for a name. The tests follow a price from choosing
 * its kind, through filling a price record, to combining bracket terms into one value. Unknown
 * names and broken formulas end in fixed values here, not in exceptions, so the expected numbers
 * are the contract that callers see.
 */
#include "data/dm_formula.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

using platform::Decimal;
using TDMFormula::ItemPrice;

namespace {

Decimal D(const char* s) { return *Decimal::parse(std::string_view(s)); }

// Amounts are passed as text so that they reach Decimal exactly, without a detour through a binary
// double. The text must be a valid number, because the parse result is dereferenced unchecked.
ItemPrice price(int kod, const char* name, const char* net, const char* gross = "0", int afa = 0,
                const char* deviza = "HUF")
{
    return ItemPrice{kod, QString::fromUtf8(name), D(net), D(gross), afa, QString::fromUtf8(deviza)};
}

TEST(VariableEvaluation, TakesTheLowestKindOfTheNameAsAWholeNumber)
{
    // Kind 7 stands before kind 3 under the same name, so taking the first row would give 1300
    // instead of 1234. The ties 1234.5 and 1235.5 go to 1234 and 1236, the even neighbours.
    const std::vector<ItemPrice> rows = {price(7, "Nagyker ár", "1300.5"), price(3, "Nagyker ár", "1234.5"),
                                         price(2, "Lista ár", "2000.6"), price(4, "Bolti ár", "1235.5")};
    struct Case {
        const char* name;
        std::int64_t expected;
    } cases[] = {{"Nagyker ár", 1234}, {"Lista ár", 2001}, {"Bolti ár", 1236},
                 {"nagyker ár", 0},  // the name must match exactly
                 {"Nincs ilyen", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TDMFormula::VariableEvaluation(QString::fromUtf8(c.name), rows), c.expected) << c.name;
    // The result is a 64-bit integer, which ends near 9.2e18, so 1e30 cannot be held.
    EXPECT_EQ(TDMFormula::VariableEvaluation(QStringLiteral("Óriás"),
                                             {price(1, "Óriás", "1e30")}), 0) << "does not fit: 0";
}

TEST(GetValtozoErtek, MarksAnUnknownNameAndFillsAKnownOne)
{
    TDMFormula::TEgysegar r;
    r.afa_kulcs = 5;
    r.deviza_nev = QStringLiteral("EUR");
    r.akcios = true;
    // Kind code 0 means that no kind has the name, and both prices then get the marker -99999999.
    // A known code without a row, further down, gives zeros instead, so the two cases stay
    // distinguishable.
    TDMFormula::GetValtozoErtek(0, std::nullopt, r);
    EXPECT_EQ(r.netto, Decimal(-99999999));
    EXPECT_EQ(r.brutto, Decimal(-99999999));

    TDMFormula::GetValtozoErtek(3, price(3, "Nagyker ár", "100.25", "127.3175", 2, "EUR"), r);
    EXPECT_EQ(r.netto, D("100.25"));
    EXPECT_EQ(r.brutto, D("127.3175"));
    EXPECT_EQ(r.afa_kulcs, 2);
    EXPECT_EQ(r.deviza_nev, QStringLiteral("EUR"));
    EXPECT_TRUE(r.akcios) << "the special-price mark is not touched";

    // a known kind without a price row of the item: zeros in forint
    TDMFormula::GetValtozoErtek(3, std::nullopt, r);
    EXPECT_EQ(r.netto, Decimal(0));
    EXPECT_EQ(r.brutto, Decimal(0));
    // The previous call left 2 and EUR in the record, so these two checks prove a real reset.
    EXPECT_EQ(r.afa_kulcs, 0);
    EXPECT_EQ(r.deviza_nev, QStringLiteral("HUF"));
}

TEST(FormulaEvaluation, CombinesBracketTerms)
{
    // The list collects the names asked for by all the cases below, for the check after the loop.
    QStringList asked;
    auto values = [&asked](const QString& name) -> std::int64_t {
        asked << name;
        if (name == QStringLiteral("Nagyker ár")) return 1000;
        if (name == QStringLiteral("Lista ár")) return 1500;
        return 0;
    };
    struct Case {
        const char* formula;
        const char* expected;
    } cases[] = {
        {"[Nagyker ár] * 1.2", "1200"},
        {"[Lista ár] - [Nagyker ár] / 2", "1000"},
        {"([Lista ár] - [Nagyker ár]) / 2", "250"},
        {"Kerek9([Nagyker ár] * 1.35, 0)", "1349"},
        {"[ Nagyker ár ] + 1", "1001"},  // blanks around the name do not count
        {"[Nincs ilyen] + 5", "5"},      // an unknown kind is valued 0
        {"1000 * 2", "0"},               // no bracket: 0 at once
        {"[Lista ár] / ([Nagyker ár] - 1000)", "0"},  // division by zero: 0
        {"[Lista ár] +", "0"}, {"[Lista ár", "0"}, {"[]", "0"},
    };
    // Comparing text also fixes the printed form, so 1200 must come out without trailing zeros.
    for (const Case& c : cases)
        EXPECT_EQ(TDMFormula::FormulaEvaluation(QString::fromUtf8(c.formula), values).toStdString(), c.expected)
            << c.formula;
    EXPECT_FALSE(asked.contains(QString())) << "no empty name is looked up";
}

} // namespace
