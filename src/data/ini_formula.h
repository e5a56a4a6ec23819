#pragma once

// Price formulas typed by users: a small expression language over named
// values (numbers with '.' as the decimal sign, variables, + - * /, unary
// minus, parentheses, function calls with arguments separated by ',') and
// the program's rounding functions. A formula is data: it is parsed and
// computed here, never run as code. Every value is an exact Decimal, so
// prices computed from a formula do not pick up binary float errors (the
// price columns are numeric as well).

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace IniFormula {

using platform::Decimal;

// --- Rounding functions -----------------------------------------------------
// Rounding x "at n" means x / 10^n rounded to a whole number, halves to the
// even neighbour, times 10^n: n = 0 units, 1 tens, 2 hundreds, -2 hundredths.
// n itself is first rounded to a whole number (halves to even).

Decimal Kerek(const Decimal& x, const Decimal& n);
// Prices ending in 9: 0 stays 0, else x rounded at n + 1, minus 10^n.
Decimal Kerek9(const Decimal& x, const Decimal& n);
// x rounded at n when x > 100, otherwise x unchanged.
Decimal Kerek100felett(const Decimal& x, const Decimal& n);
// Rounds up to the next step of 10^n: x + 10^n * 0.499999999, rounded at n.
Decimal KerekCsakFel(const Decimal& x, const Decimal& n);
// When x > 100: x + 10^n * 0.499999999999999, rounded at n; else x unchanged.
Decimal KerekCsakFel100Felett(const Decimal& x, const Decimal& n);

// The largest |n| the rounding functions accept; beyond it a step of 10^n has
// no meaning for 50-digit values and the formula is refused.
constexpr int MaxRoundingDigits = 50;

// --- The evaluator ----------------------------------------------------------

struct Variable {
    QString name;
    Decimal value;
};

// Outcome of one evaluation. On failure `errorPosition` is the 1-based
// position of the character at which the formula went wrong (length + 1 when
// it ended too early) and `message` says why, in Hungarian.
struct Evaluation {
    bool ok = false;
    Decimal value;
    int errorPosition = 0;
    QString message;
};

// Thrown only inside the evaluator by a user function that refuses its
// arguments; the evaluator turns it into a formula error at the call.
struct FunctionError {
    QString message;
};

class Evaluator {
public:
    // A user function gets its evaluated arguments in order.
    using Function = std::function<Decimal(const std::vector<Decimal>& args)>;
    // Resolves a variable name; nullopt when there is no such variable.
    using Lookup = std::function<std::optional<Decimal>(const QString& name)>;

    // Names are matched without regard to case; a second function under the
    // same name replaces the first.
    void addFunction(const QString& name, int argumentCount, Function fn);
    void clearFunctions() { m_functions.clear(); }
    bool hasFunction(const QString& name) const;

    // With bracketNames on, "[any text]" is also a variable reference whose
    // name is the text between the brackets (price kind names with blanks).
    void setBracketNames(bool on) { m_bracketNames = on; }

    // Never throws: every fault of the formula comes back as an error.
    Evaluation evaluate(const QString& formula, const Lookup& lookup) const;
    // Variables from a list; with a name listed twice the first one counts.
    Evaluation evaluate(const QString& formula, const std::vector<Variable>& variables) const;

private:
    struct Entry {
        QString name;
        int argumentCount;
        Function fn;
    };
    friend class Parser;
    const Entry* findFunction(const QString& name) const;

    std::vector<Entry> m_functions;
    bool m_bracketNames = false;
};

// Adds the five rounding functions, two arguments each, in this order:
// Kerek, Kerek9, Kerek100felett, KerekCsakFel, KerekCsakFel100Felett.
void addRoundingFunctions(Evaluator& evaluator);

// --- The program-wide evaluator ---------------------------------------------
// One evaluator and one variable list for the whole program, used from the
// main thread only (the windows that fill the list are modal).

// Creates the evaluator afresh, empties the variable list and registers the
// rounding functions.
void InitFormula();
void RegisterRoundingFunctions();

void ClearFormulaVars();
void AddFormulaVar(const QString& name, const Decimal& value);
// For callers that hold a double; the value is taken by its shortest
// round-trip text, so 0.1 stays exactly 0.1.
void AddFormulaVar(const QString& name, double value);
int FormulaVarCount();
const std::vector<Variable>& FormulaVars();

// Evaluates the formula with every variable of the list. On success `result`
// gets the value as plain text ('.' decimal sign, no exponent, "1229") and
// the error position is 0; on failure `result` is left as it was, the error
// message is shown through the error notifier and the error position is set.
// Returns true on success.
bool CalcFormula(const QString& formula, QString& result);
// The same, returning the whole outcome.
Evaluation CalcFormula(const QString& formula);

// 0 after a successful evaluation, else the 1-based position of the error.
int ErrorPosition();
// The message of the last failed evaluation (empty after a success).
QString ErrorMessage();

} // namespace IniFormula
