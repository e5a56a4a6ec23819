// The look-ups of the bracket formulas against the database; the rules they
// apply are in dm_formula.cpp.

#include <exception>

#include "data/dm_formula.h"
#include "platform/db/connection.h"

namespace TDMFormula {

namespace {

// Price kinds with a given Hungarian name, joined to the item's price rows,
// lowest kind code first.
const QString kItemPriceByKindName = QStringLiteral(
    "SELECT e.kod, e.lang_0000040e, te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev"
    "  FROM tetel_egysegar te"
    "  JOIN egysegarak e ON te.egysegar_kod = e.kod"
    " WHERE e.lang_0000040e = $1 AND te.tetel_kod = $2"
    " ORDER BY e.kod"
    " LIMIT 1");

// Gives the kind's code alone, so that GetValtozoErtek can tell an unknown kind from a known kind
// the item has no price for.
const QString kKindByName = QStringLiteral(
    "SELECT kod FROM egysegarak WHERE lang_0000040e = $1 ORDER BY kod LIMIT 1");

const QString kItemPriceOfKind = QStringLiteral(
    "SELECT e.kod, e.lang_0000040e, te.egysegar, te.egysegar_brutto, te.afa_kulcs, e.deviza_nev"
    "  FROM tetel_egysegar te"
    "  JOIN egysegarak e ON te.egysegar_kod = e.kod"
    " WHERE te.tetel_kod = $1 AND te.egysegar_kod = $2");

// Reads row 0 only and gives no value when the result is empty. The price, VAT and currency
// columns may be NULL and then become zero or an empty string; kod and the name are read without
// that test.
std::optional<ItemPrice> firstPrice(const platform::db::Result& r)
{
    if (r.rowCount() == 0) return std::nullopt;
    ItemPrice p;
    const QString egysegar = QStringLiteral("egysegar"), brutto = QStringLiteral("egysegar_brutto"),
                  afa = QStringLiteral("afa_kulcs"), deviza = QStringLiteral("deviza_nev");
    p.egysegarKod = static_cast<int>(r.asInteger(0, QStringLiteral("kod")));
    p.egysegarNev = r.asString(0, QStringLiteral("lang_0000040e"));
    p.egysegar = r.isNull(0, egysegar) ? Decimal() : r.asDecimal(0, egysegar);
    p.egysegarBrutto = r.isNull(0, brutto) ? Decimal() : r.asDecimal(0, brutto);
    p.afaKulcs = r.isNull(0, afa) ? 0 : static_cast<int>(r.asInteger(0, afa));
    p.devizaNev = r.isNull(0, deviza) ? QString() : r.asString(0, deviza);
    return p;
}

} // namespace

// An unknown name, an item without such a price and a failed query all end as 0, so a caller
// cannot tell them apart.
std::int64_t VariableEvaluation(platform::db::Connection& conn, const QString& name, int tetelKod)
{
    try {
        const std::optional<ItemPrice> row = firstPrice(conn.exec(kItemPriceByKindName, {name, tetelKod}));
        if (!row) return 0;
        return VariableEvaluation(name, std::vector<ItemPrice>{*row});
    } catch (const std::exception&) {
        return 0;
    }
}

// Works in two steps: the name gives the kind code, then item and code give the price row. With an
// unknown name kod stays 0, the second query is skipped and the shared rule gets an empty row.
// Unlike VariableEvaluation it catches nothing, so a database error reaches the caller.
void GetValtozoErtek(platform::db::Connection& conn, const QString& name, int tetelKod, TEgysegar& result)
{
    const platform::db::Result kind = conn.exec(kKindByName, {name});
    const int kod = kind.rowCount() == 0 ? 0 : static_cast<int>(kind.asInteger(0, 0));
    std::optional<ItemPrice> row;
    if (kod != 0) row = firstPrice(conn.exec(kItemPriceOfKind, {tetelKod, kod}));
    GetValtozoErtek(kod, row, result);
}

// The parser hands each variable name to the lambda, which runs one query for this item; a failing
// look-up counts as 0 in the formula.
Decimal FormulaEvaluation(platform::db::Connection& conn, const QString& formula, int tetelKod)
{
    return FormulaEvaluation(formula, [&conn, tetelKod](const QString& name) {
        return VariableEvaluation(conn, name, tetelKod);
    });
}

} // namespace TDMFormula
