#pragma once

// The data module's price formulas in which price kinds are named in square
// brackets ("[Nagyker ár] * 1.2"), and their look-ups.
//
// The data module TDM forwards VariableEvaluation, GetValtozoErtek and
// FormulaEvaluation to these functions. The rules are pure functions over the
// values read; the overloads taking a connection read them with bound
// parameters.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace TDMFormula {

using platform::Decimal;

// A unit price: net, gross, VAT-rate code, currency name and the
// special-price mark, as GetValtozoErtek fills it.
struct TEgysegar {
    Decimal netto;
    Decimal brutto;
    int afa_kulcs = 0;
    QString deviza_nev;
    bool akcios = false;
};

// Net and gross of GetValtozoErtek when no price kind has the name.
inline const Decimal UnknownPrice = Decimal(-99999999);

// One price row of an item with its price kind.
struct ItemPrice {
    int egysegarKod = 0;    // egysegarak.kod
    QString egysegarNev;    // egysegarak.lang_0000040e
    Decimal egysegar;       // net
    Decimal egysegarBrutto; // gross
    int afaKulcs = 0;
    QString devizaNev;      // the price kind's currency
};

// --- Rules ------------------------------------------------------------------

// The item's net price of the kind named exactly `name` (of the rows with
// that name the one with the lowest kind code), as a whole number (halves to
// the even neighbour); 0 when there is none or it does not fit.
std::int64_t VariableEvaluation(const QString& name, const std::vector<ItemPrice>& itemPrices);

// Net and gross are first set to UnknownPrice; when a price kind was found
// (egysegarKod not 0) the result is the item's price of that kind: net,
// gross and VAT code from its row (0 without a row) and the kind's currency
// ("HUF" when empty). The special-price mark is not touched.
void GetValtozoErtek(int egysegarKod, const std::optional<ItemPrice>& row, TEgysegar& result);

// A bracket formula: numbers, "[price kind name]" terms, + - * /, unary
// signs, parentheses and the rounding functions (Kerek, Kerek9, ...).
// Each bracket term is valued by `variableEvaluation` (VariableEvaluation
// for the item). A formula without "[" gives 0 at once; a formula that
// cannot be evaluated gives 0 as well.
Decimal FormulaEvaluation(const QString& formula,
                          const std::function<std::int64_t(const QString& name)>& variableEvaluation);

// --- Reading the database -----------------------------------------------------

// Any error gives 0.
std::int64_t VariableEvaluation(platform::db::Connection& conn, const QString& name, int tetelKod);
// Database errors propagate as platform::db::DbError.
void GetValtozoErtek(platform::db::Connection& conn, const QString& name, int tetelKod, TEgysegar& result);
Decimal FormulaEvaluation(platform::db::Connection& conn, const QString& formula, int tetelKod);

} // namespace TDMFormula
