/*
 * Evaluates formulas given as text in decimal arithmetic and reports errors with their position.
 * Parser walks the text once and computes as it reads, asking the Evaluator for functions and a
 * lookup for variables. Errors travel as exceptions inside the parser, and Evaluator::evaluate
 * turns them into an Evaluation. On top of this sits one program-wide evaluator with its variables
 * and last error: InitFormula sets it up with the rounding functions, AddFormulaVar supplies
 * values, and CalcFormula computes and passes on any error.
 */
#include "data/ini_formula.h"

#include "data/dm_windows.h"
#include "data/services.h"
#include "platform/decimal/decimal_backend.h"

#include <exception>
#include <utility>

#include <QtCore/QCoreApplication>

namespace IniFormula {

namespace {

Decimal constant(const char* text) { return *Decimal::parse(std::string_view(text)); }

// n of a rounding function as a whole number, halves to the even neighbour.
int roundingDigits(const QString& function, const Decimal& n)
{
    // n may be the result of an expression, so it is made whole first: 2.5 becomes 2 and 3.5
    // becomes 4. The range is tested while it is still a Decimal, before the narrowing to int.
    const Decimal whole = n.rounded(0, platform::RoundingMode::HalfEven);
    if (whole.abs() > Decimal(MaxRoundingDigits))
        throw FunctionError{QStringLiteral("A(z) %1 függvény második paramétere (a kerekítés "
                                           "helyiértéke) -%2 és %2 között lehet.")
                                .arg(function)
                                .arg(MaxRoundingDigits)};
    return static_cast<int>(whole.toInt64());
}

Decimal roundAt(const Decimal& x, int n) { return x.rounded(-n, platform::RoundingMode::HalfEven); }

const Decimal& hundred()
{
    static const Decimal v(100);
    return v;
}

} // namespace

// --- Rounding functions -----------------------------------------------------

Decimal Kerek(const Decimal& x, const Decimal& n)
{
    return roundAt(x, roundingDigits(QStringLiteral("Kerek"), n));
}

// Rounds one place above n and steps back one unit of n, which makes results ending in 9: with n =
// 0, 1237 goes to 1240 and then 1239, and 1234 to 1230 and then 1229. Zero is returned as zero, or
// it would become -1.
Decimal Kerek9(const Decimal& x, const Decimal& n)
{
    const int digits = roundingDigits(QStringLiteral("Kerek9"), n);
    if (x.isZero()) return Decimal();
    return roundAt(x, digits + 1) - Decimal::pow10(digits);
}

// Leaves x alone up to and including 100: with n = 0, 104.6 gives 105 and 99.6 stays. n is checked
// in either case, so a bad n fails whatever x is.
Decimal Kerek100felett(const Decimal& x, const Decimal& n)
{
    const int digits = roundingDigits(QStringLiteral("Kerek100felett"), n);
    return x > hundred() ? roundAt(x, digits) : x;
}

Decimal KerekCsakFel(const Decimal& x, const Decimal& n)
{
    // Nine nines: just under half a step, so an exact step stays put and
    // anything above it goes to the next step.
    static const Decimal almostHalf = constant("0.499999999");
    const int digits = roundingDigits(QStringLiteral("KerekCsakFel"), n);
    // With n = 0, 12.1 becomes 12.599999999 and rounds to 13, while 12 becomes 12.499999999 and
    // stays 12. Negative values also move upwards: -12.7 gives -12.
    return roundAt(x + Decimal::pow10(digits) * almostHalf, digits);
}

Decimal KerekCsakFel100Felett(const Decimal& x, const Decimal& n)
{
    // Fifteen nines here, unlike KerekCsakFel: both constants are kept as
    // users' formulas were written against them.
    static const Decimal almostHalf = constant("0.499999999999999");
    const int digits = roundingDigits(QStringLiteral("KerekCsakFel100Felett"), n);
    if (!(x > hundred())) return x;
    return roundAt(x + Decimal::pow10(digits) * almostHalf, digits);
}

void addRoundingFunctions(Evaluator& evaluator)
{
    using Fn = Decimal (*)(const Decimal&, const Decimal&);
    const std::pair<const char*, Fn> functions[] = {
        {"Kerek", &Kerek},
        {"Kerek9", &Kerek9},
        {"Kerek100felett", &Kerek100felett},
        {"KerekCsakFel", &KerekCsakFel},
        {"KerekCsakFel100Felett", &KerekCsakFel100Felett},
    };
    // The count of 2 is what lets the lambda read a[0] and a[1]: the parser refuses a call with
    // another number of arguments before it gets there.
    for (const auto& [name, fn] : functions)
        evaluator.addFunction(QString::fromLatin1(name), 2,
                              [fn](const std::vector<Decimal>& a) { return fn(a[0], a[1]); });
}

// --- Parser -----------------------------------------------------------------

namespace {

// Thrown by the parser to leave the recursion at once; evaluate catches it and adds 1 to index for
// the user.
struct FormulaError {
    int index;  // 0-based
    QString message;
};

// Deep enough for any real formula, shallow enough for the stack.
constexpr int MaxNesting = 200;

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

// Recursive descent over the formula text, computing while it reads:
//   expr    := term (('+' | '-') term)*
//   term    := unary (('*' | '/') unary)*
//   unary   := ('-' | '+') unary | primary
//   primary := number | name | name '(' [expr (',' expr)*] ')' | '[' text ']' | '(' expr ')'
class Parser {
public:
    // Keeps references only, so the evaluator, the text and the lookup must outlive it. One object
    // reads one formula, as m_pos and m_depth are not reset.
    Parser(const Evaluator& evaluator, const QString& text, const Evaluator::Lookup& lookup)
        : m_ev(evaluator), m_text(text), m_lookup(lookup)
    {
    }

    Decimal run()
    {
        skipBlanks();
        if (atEnd()) fail(0, QStringLiteral("A képlet üres."));
        const Decimal v = expr();
        skipBlanks();
        if (!atEnd()) unexpected();
        return v;
    }

private:
    [[noreturn]] void fail(int index, const QString& message) { throw FormulaError{index, message}; }

    [[noreturn]] void unexpected()
    {
        if (atEnd()) fail(m_pos, QStringLiteral("Váratlanul véget ért a képlet."));
        fail(m_pos, QStringLiteral("Váratlan karakter: '%1'.").arg(m_text.at(m_pos)));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void skipBlanks()
    {
        while (!atEnd() && m_text.at(m_pos).isSpace()) ++m_pos;
    }

    // Skips blanks, then takes `c` when it comes next.
    bool take(char c)
    {
        skipBlanks();
        if (peek() != QLatin1Char(c)) return false;
        ++m_pos;
        return true;
    }

    Decimal expr()
    {
        Decimal v = term();
        // The loop groups the operators from the left: 10-4-3 is (10-4)-3 = 3. Recursing on the
        // right side would give 9.
        for (;;) {
            if (take('+')) v += term();
            else if (take('-')) v -= term();
            else return v;
        }
    }

    Decimal term()
    {
        Decimal v = unary();
        for (;;) {
            skipBlanks();
            // Kept before take moves on, so that a zero divisor is reported at the slash: in "6 /
            // (2-2)" that is index 2.
            const int opIndex = m_pos;
            if (take('*')) {
                v *= unary();
            } else if (take('/')) {
                const Decimal d = unary();
                if (d.isZero()) fail(opIndex, QStringLiteral("Osztás nullával."));
                v /= d;
            } else {
                return v;
            }
        }
    }

    Decimal unary()
    {
        skipBlanks();
        // Signs, brackets and function arguments all nest through unary, so this one counter
        // bounds the whole recursion. It goes down again on return, so a long flat sum does not
        // use it up; after an error the parser is discarded.
        if (++m_depth > MaxNesting)
            fail(m_pos, QStringLiteral("A képlet túl mélyen egymásba ágyazott."));
        Decimal v;
        if (take('-')) v = -unary();
        else if (take('+')) v = unary();
        else v = primary();
        --m_depth;
        return v;
    }

    Decimal primary()
    {
        skipBlanks();
        if (atEnd()) unexpected();
        const QChar c = peek();
        if (isAsciiDigit(c) || c == QLatin1Char('.')) return number();
        if (isNameStart(c)) return nameOrCall();
        if (c == QLatin1Char('[') && m_ev.m_bracketNames) return bracketName();
        if (c == QLatin1Char('(')) {
            ++m_pos;
            const Decimal v = expr();
            if (!take(')')) expected(QStringLiteral("Hiányzó záró zárójel: ')'."));
            return v;
        }
        unexpected();
    }

    // Reports a missing closing sign at the character that stands in its way.
    [[noreturn]] void expected(const QString& message)
    {
        skipBlanks();
        fail(m_pos, message);
    }

    // Reads digits with at most one point; signs belong to unary, and there is no exponent. A
    // comma ends the number, since it separates arguments, and in "1.2.3" the second point is left
    // over and refused.
    Decimal number()
    {
        const int start = m_pos;
        while (!atEnd() && isAsciiDigit(peek())) ++m_pos;
        if (peek() == QLatin1Char('.')) {
            ++m_pos;
            while (!atEnd() && isAsciiDigit(peek())) ++m_pos;
        }
        const QString text = m_text.mid(start, m_pos - start);
        if (text == QLatin1String(".")) fail(start, QStringLiteral("Hibás szám: '.'."));
        // "5." and ".5" are numbers as users type them.
        QString plain = text;
        if (plain.startsWith(QLatin1Char('.'))) plain.prepend(QLatin1Char('0'));
        if (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
        const auto v = Decimal::parse(plain);
        if (!v) fail(start, QStringLiteral("Hibás szám: '%1'.").arg(text));
        return *v;
    }

    Decimal variable(int start, const QString& name)
    {
        const std::optional<Decimal> v = m_lookup ? m_lookup(name) : std::nullopt;
        if (!v) fail(start, QStringLiteral("Ismeretlen változó: %1.").arg(name));
        return *v;
    }

    Decimal nameOrCall()
    {
        const int start = m_pos;
        while (!atEnd() && isNameChar(peek())) ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        // The opening bracket alone decides between a call and a variable, blanks before it
        // allowed, so a variable may share a function's name.
        if (!take('(')) return variable(start, name);

        const Evaluator::Entry* fn = m_ev.findFunction(name);
        if (!fn) fail(start, QStringLiteral("Ismeretlen függvény: %1.").arg(name));
        std::vector<Decimal> args;
        if (!take(')')) {
            do {
                args.push_back(expr());
            } while (take(','));
            if (!take(')')) expected(QStringLiteral("Hiányzó záró zárójel: ')'."));
        }
        if (static_cast<int>(args.size()) != fn->argumentCount)
            fail(start, QStringLiteral("A(z) %1 függvény %2 paramétert vár, de %3 paramétert kapott.")
                            .arg(fn->name)
                            .arg(fn->argumentCount)
                            .arg(args.size()));
        // A function does not know where it stands in the text, so its error gets the position of
        // its name here. The arguments were computed before, outside the try, and report their own
        // errors.
        try {
            return fn->fn(args);
        } catch (const FunctionError& e) {
            fail(start, e.message);
        }
    }

    Decimal bracketName()
    {
        const int start = m_pos;
        // The first ']' closes the name, so a name cannot contain one, but it may hold blanks and
        // operator signs.
        const int close = m_text.indexOf(QLatin1Char(']'), start + 1);
        if (close < 0) fail(start, QStringLiteral("Hiányzó záró szögletes zárójel: ']'."));
        const QString name = m_text.mid(start + 1, close - start - 1).trimmed();
        if (name.isEmpty()) fail(start, QStringLiteral("Üres változónév: '[]'."));
        m_pos = close + 1;
        return variable(start, name);
    }

    const Evaluator& m_ev;
    const QString& m_text;
    const Evaluator::Lookup& m_lookup;
    int m_pos = 0;
    int m_depth = 0;
};

// --- Evaluator --------------------------------------------------------------

void Evaluator::addFunction(const QString& name, int argumentCount, Function fn)
{
    for (Entry& e : m_functions) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e = Entry{name, argumentCount, std::move(fn)};
            return;
        }
    }
    m_functions.push_back(Entry{name, argumentCount, std::move(fn)});
}

bool Evaluator::hasFunction(const QString& name) const { return findFunction(name) != nullptr; }

const Evaluator::Entry* Evaluator::findFunction(const QString& name) const
{
    for (const Entry& e : m_functions)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// Reports failure in the result, with positions counted from 1 and position 1 where no place is
// known, as for a result that is not finite. FormulaError is not a std::exception, so it needs its
// own handler.
Evaluation Evaluator::evaluate(const QString& formula, const Lookup& lookup) const
{
    Evaluation out;
    auto failAt = [&](int index, const QString& message) {
        out.ok = false;
        out.errorPosition = index + 1;
        out.message = message;
    };
    try {
        Parser parser(*this, formula, lookup);
        const Decimal v = parser.run();
        if (!boost::multiprecision::isfinite(v.backend())) {
            failAt(0, QStringLiteral("A képlet eredménye nem ábrázolható szám."));
            return out;
        }
        out.ok = true;
        out.value = v;
    } catch (const FormulaError& e) {
        failAt(e.index, e.message);
    } catch (const std::exception& e) {
        failAt(0, QStringLiteral("A képlet nem számítható ki: %1").arg(QString::fromUtf8(e.what())));
    }
    return out;
}

Evaluation Evaluator::evaluate(const QString& formula, const std::vector<Variable>& variables) const
{
    return evaluate(formula, [&variables](const QString& name) -> std::optional<Decimal> {
        for (const Variable& v : variables)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.value;
        return std::nullopt;
    });
}

// --- The program-wide evaluator ---------------------------------------------

namespace {

void showErrorBox(const QString& message)
{
    if (dmwindows::windows().formulaError) dmwindows::windows().formulaError(message);
}

struct Global {
    Evaluator evaluator;
    std::vector<Variable> variables;
    int errorPosition = 0;
    QString errorMessage;
};

Global& global()
{
    static Global g;
    return g;
}

} // namespace

// Starts over with the rounding functions alone, dropping the variables and any functions added
// since. The last error is left as it was.
void InitFormula()
{
    Global& g = global();
    g.evaluator = Evaluator();
    g.variables.clear();
    RegisterRoundingFunctions();
}

void RegisterRoundingFunctions() { addRoundingFunctions(global().evaluator); }

void ClearFormulaVars() { global().variables.clear(); }

// Does not look for an existing name: a second value for the same name is stored and counted, but
// the search in evaluate takes the first. ClearFormulaVars must therefore come before a new set of
// values.
void AddFormulaVar(const QString& name, const Decimal& value)
{
    global().variables.push_back(Variable{name, value});
}

void AddFormulaVar(const QString& name, double value)
{
    // A NaN or infinity has no decimal value; it counts as 0 rather than
    // poisoning every formula that does not even use it.
    Decimal v;
    try {
        v = Decimal::fromDouble(value);
    } catch (const std::exception&) {
        v = Decimal();
    }
    AddFormulaVar(name, v);
}

int FormulaVarCount() { return static_cast<int>(global().variables.size()); }

const std::vector<Variable>& FormulaVars() { return global().variables; }

Evaluation CalcFormula(const QString& formula)
{
    Global& g = global();
    // Cleared first, so after a success ErrorPosition is 0 and ErrorMessage is empty. On failure
    // the stored message gains the position, while the returned Evaluation keeps the plain one.
    g.errorPosition = 0;
    g.errorMessage.clear();
    Evaluation e = g.evaluator.evaluate(formula, g.variables);
    if (!e.ok) {
        g.errorPosition = e.errorPosition;
        g.errorMessage = QStringLiteral("%1 (a képlet %2. karakterénél)").arg(e.message).arg(e.errorPosition);
        // Shown to the user: through the services' own notice when one is
        // set (tests, batch callers), else in the window side's error box.
        if (const auto& notice = app::services().formulaError) notice(g.errorMessage);
        else showErrorBox(g.errorMessage);
    }
    return e;
}

// result is written only on success; on failure it keeps its former value, and the other overload
// has already passed the error on.
bool CalcFormula(const QString& formula, QString& result)
{
    const Evaluation e = CalcFormula(formula);
    if (e.ok) result = e.value.toString();
    return e.ok;
}

int ErrorPosition() { return global().errorPosition; }

QString ErrorMessage() { return global().errorMessage; }

} // namespace IniFormula
