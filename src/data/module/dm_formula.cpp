/*
 * Looks up item prices and works out price formulas that refer to them by bracketed names.
 * FormulaEvaluation hands each name to a callback, which can use VariableEvaluation over a price
 * list. An unknown name counts as zero there, and a formula that cannot be evaluated gives zero.
 */
#include "data/dm_formula.h"

#include <algorithm>
#include <exception>

#include "data/ini_formula.h"

namespace TDMFormula {

std::int64_t VariableEvaluation(const QString& name, const std::vector<ItemPrice>& itemPrices)
{
    const ItemPrice* first = nullptr;
    // If several prices share the name, the lowest egysegarKod wins, whatever the order of the
    // list.
    for (const ItemPrice& p : itemPrices)
        if (p.egysegarNev == name && (!first || p.egysegarKod < first->egysegarKod)) first = &p;
    if (!first) return 0;
    try {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return first->egysegar.rounded(0, platform::RoundingMode::HalfEven).toInt64();
    } catch (const std::exception&) {
        return 0;
    }
}

void GetValtozoErtek(int egysegarKod, const std::optional<ItemPrice>& row, TEgysegar& result)
{
    // Code 0 ends with both prices unknown and the other fields untouched; another code without a
    // row gives zero prices in HUF.
    result.netto = UnknownPrice;
    result.brutto = UnknownPrice;
    if (egysegarKod == 0) return;

    result.netto = Decimal();
    result.brutto = Decimal();
    result.afa_kulcs = 0;
    result.deviza_nev.clear();
    if (row) {
        result.netto = row->egysegar;
        result.brutto = row->egysegarBrutto;
        result.afa_kulcs = row->afaKulcs;
        result.deviza_nev = row->devizaNev;
    }
    if (result.deviza_nev.isEmpty()) result.deviza_nev = QStringLiteral("HUF");
}

Decimal FormulaEvaluation(const QString& formula,
                          const std::function<std::int64_t(const QString& name)>& variableEvaluation)
{
    // A formula without a bracketed name is not evaluated: "100+5" gives 0.
    if (!formula.contains(QLatin1Char('['))) return Decimal();

    static const IniFormula::Evaluator evaluator = [] {
        IniFormula::Evaluator ev;
        IniFormula::addRoundingFunctions(ev);
        ev.setBracketNames(true);
        return ev;
    }();
    const IniFormula::Evaluation e = evaluator.evaluate(
        formula, [&variableEvaluation](const QString& name) -> std::optional<Decimal> {
            return Decimal(static_cast<long long>(variableEvaluation(name)));
        });
    return e.ok ? e.value : Decimal();
}

} // namespace TDMFormula
