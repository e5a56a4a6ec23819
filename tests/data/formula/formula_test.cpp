/*
 * Tests the formula language and its rounding functions, mostly through the program-wide evaluator
 * that screens would use by name: variables are added to a shared list, a formula text is
 * calculated, and the outcome is a result text or an error position with a message. That shared
 * state has to be reset before each test, which the fixture does, and it also catches the error
 * messages. A few tests build an evaluator of their own or call a rounding function directly, and
 * so bypass the shared state.
 */
#include "data/ini_formula.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include <QtCore/QStringList>

#include "data/services.h"

using platform::Decimal;

namespace {

Decimal D(const char* s) { return *Decimal::parse(std::string_view(s)); }

// Every test starts from a fresh program-wide evaluator whose error boxes are
// collected instead of shown.
class Formula : public ::testing::Test {
protected:
    void SetUp() override
    {
        IniFormula::InitFormula();
        // The callback holds a pointer to this fixture object, so TearDown has to remove it before
        // the object is destroyed.
        app::services().formulaError = [this](const QString& m) { shown << m; };
    }
    void TearDown() override { app::services().formulaError = {}; }

    // Evaluates and returns the result text, or "ERROR@<pos>".
    std::string calc(const QString& formula)
    {
        // The start value is no possible result, so a calculation that reports success without
        // writing its text fails the comparison.
        QString result = QStringLiteral("untouched");
        if (!IniFormula::CalcFormula(formula, result))
            return "ERROR@" + std::to_string(IniFormula::ErrorPosition());
        return result.toStdString();
    }

    // The test framework creates a new fixture object for each test, so the list starts empty
    // every time.
    QStringList shown;
};

// --- Rounding functions, called through formulas ----------------------------

struct Case {
    const char* formula;
    const char* expected;
};

class RoundingFunctions : public Formula, public ::testing::WithParamInterface<Case> {};

TEST_P(RoundingFunctions, GiveExactResults)
{
    EXPECT_EQ(calc(QString::fromUtf8(GetParam().formula)), GetParam().expected) << GetParam().formula;
}

// Kerek divides by the power of ten, rounds and multiplies back: 1250 with n = 2 is 12.5 hundreds,
// so 1200. The 2.675 case needs decimal arithmetic, as the nearest double lies just below the tie.
// Kerek9 rounds one place higher and takes off one step: 1234 with n = 1 gives 1200 - 10 = 1190,
// and 5 with n = 0 gives 0 - 1 = -1, while a plain 0 stays 0. For the nines, 1200.0000000001 +
// 0.999999999 stays below 1201, but with fifteen nines the sum passes it.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundingFunctions,
    ::testing::Values(
        // Kerek: halves go to the even neighbour, n counts powers of ten
        Case{"Kerek(1234.5, 0)", "1234"}, Case{"Kerek(1235.5, 0)", "1236"},
        Case{"Kerek(1250, 2)", "1200"}, Case{"Kerek(1350, 2)", "1400"},
        Case{"Kerek(3.14159, -2)", "3.14"}, Case{"Kerek(125, 1)", "120"},
        Case{"Kerek(135, 1)", "140"}, Case{"Kerek(-2.5, 0)", "-2"},
        Case{"Kerek(125.85, -1)", "125.8"}, Case{"Kerek(2.675, -2)", "2.68"},
        // n itself is rounded to a whole number, halves to even
        Case{"Kerek(1234, 0.5)", "1234"}, Case{"Kerek(1234, 1.5)", "1200"},
        Case{"Kerek(1234, 0.6)", "1230"},
        // Kerek9: prices ending in 9s
        Case{"Kerek9(1234, 0)", "1229"}, Case{"Kerek9(1234, 1)", "1190"},
        Case{"Kerek9(0, 1)", "0"}, Case{"Kerek9(5, 0)", "-1"},
        Case{"Kerek9(125.85, 0)", "129"}, Case{"Kerek9(15, 0)", "19"},
        // Kerek100felett: only values over 100 are rounded
        Case{"Kerek100felett(99.5, 0)", "99.5"}, Case{"Kerek100felett(100.5, 0)", "100"},
        Case{"Kerek100felett(99.6, 0)", "99.6"}, Case{"Kerek100felett(100.4, 0)", "100"},
        Case{"Kerek100felett(100, 3)", "100"}, Case{"Kerek100felett(100.01, 3)", "0"},
        // KerekCsakFel: up to the next step unless already on one
        Case{"KerekCsakFel(1201, 2)", "1300"}, Case{"KerekCsakFel(1249, 2)", "1300"},
        Case{"KerekCsakFel(1200, 2)", "1200"}, Case{"KerekCsakFel(120, 1)", "120"},
        Case{"KerekCsakFel(120.01, 1)", "130"}, Case{"KerekCsakFel(1.001, -2)", "1.01"},
        // nine nines: a tiny excess over a step is still rounded down ...
        Case{"KerekCsakFel(1200.0000000001, 0)", "1200"},
        // KerekCsakFel100Felett: over 100 only, and fifteen nines
        Case{"KerekCsakFel100Felett(80, 1)", "80"}, Case{"KerekCsakFel100Felett(100, 1)", "100"},
        Case{"KerekCsakFel100Felett(100.01, 1)", "110"}, Case{"KerekCsakFel100Felett(101, 2)", "200"},
        // ... while fifteen nines take the same excess up
        Case{"KerekCsakFel100Felett(1200.0000000001, 0)", "1201"}));

TEST(RoundingFunctionsDirect, RefuseAMeaninglessDigitCount)
{
    // The digit count is accepted up to 50 in either direction. At 50 the value 1 is far below
    // half a step and becomes 0; at -50 the step is so fine that 1.25 stays as it is.
    EXPECT_THROW(IniFormula::Kerek(Decimal(1), Decimal(51)), IniFormula::FunctionError);
    EXPECT_EQ(IniFormula::Kerek(Decimal(1), Decimal(50)), Decimal(0));
    EXPECT_EQ(IniFormula::Kerek(D("1.25"), Decimal(-50)), D("1.25"));
}

// --- Expression language -----------------------------------------------------

class Expressions : public Formula, public ::testing::WithParamInterface<Case> {};

TEST_P(Expressions, FollowPrecedence)
{
    // The variables are added inside the test because the set-up of each case empties the list.
    IniFormula::AddFormulaVar(QStringLiteral("Beszerzesiar"), Decimal(1000));
    IniFormula::AddFormulaVar(QStringLiteral("Nagykerar"), D("12.5"));
    IniFormula::AddFormulaVar(QStringLiteral("Fűtésár"), Decimal(3));
    EXPECT_EQ(calc(QString::fromUtf8(GetParam().formula)), GetParam().expected) << GetParam().formula;
}

// Equal operators group from the left: 10-4-3 is 3, where grouping from the right would give 9. In
// the nested call, Kerek9 turns 1234 into 1229, a tenth of that is 122.9, which rounds to 123, and
// times 10 makes 1230. The case FŰTÉSÁR shows that ignoring case also covers accented letters.
INSTANTIATE_TEST_SUITE_P(
    Table, Expressions,
    ::testing::Values(Case{"2+3*4", "14"}, Case{"(2+3)*4", "20"}, Case{"10-4-3", "3"},
                      Case{"100/10/5", "2"}, Case{"7/2", "3.5"}, Case{"-2*3", "-6"},
                      Case{"2*-3", "-6"}, Case{"--2", "2"}, Case{"2 - -3", "5"},
                      Case{"+4", "4"}, Case{" 1.5 + .5 ", "2"}, Case{"5.", "5"},
                      Case{"0.1*3", "0.3"}, Case{"1 - 2 * (3 - 4) / 8", "1.25"},
                      Case{"\t2\n*\r3", "6"},
                      // variables: names without regard to case, accented letters allowed
                      Case{"Kerek9(Beszerzesiar*1.35, 0)", "1349"},
                      Case{"NAGYKERAR*2", "25"}, Case{"nagykerar + beszerzesiar", "1012.5"},
                      Case{"FŰTÉSÁR*2", "6"},
                      // functions: names without regard to case, nested calls
                      Case{"kerek(2.5, 0)", "2"}, Case{"KEREK100FELETT(150, 2)", "200"},
                      Case{"Kerek100Felett(150, 2)", "200"},
                      Case{"Kerek(Kerek9(1234, 0) / 10, 0) * 10", "1230"},
                      Case{"Kerek( (1+1)*617 , 1-1 )", "1234"}));

// --- Errors ----------------------------------------------------------------

struct ErrorCase {
    const char* formula;
    // Positions count characters from 1; 0 is kept for no error.
    int position;
    // Only a part of the message has to match, so a case may leave out the rest of the wording.
    const char* messagePart;
};

class FormulaErrors : public Formula, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FormulaErrors, AreReportedWithPosition)
{
    // With Ar at 100, the divisor Ar - 100 becomes zero only during evaluation.
    IniFormula::AddFormulaVar(QStringLiteral("Ar"), Decimal(100));
    const ErrorCase& c = GetParam();
    QString result = QStringLiteral("previous");
    EXPECT_FALSE(IniFormula::CalcFormula(QString::fromUtf8(c.formula), result));
    EXPECT_EQ(result, QStringLiteral("previous")) << "the result text stays as it was";
    EXPECT_EQ(IniFormula::ErrorPosition(), c.position) << c.formula;
    // This has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(shown.size(), 1) << "one error box per evaluation";
    EXPECT_TRUE(shown.front().contains(QString::fromUtf8(c.messagePart))) << shown.front().toStdString();
    EXPECT_EQ(IniFormula::ErrorMessage(), shown.front());
}

// The position depends on the kind of error. Division by zero points at the slash, a formula that
// ends too early at the place after its last character ("1 + " has four, so 5), and unknown names
// or wrong parameter counts at the first letter of the name. A function name without a parenthesis
// is looked up as a variable. In "1..2" the first dot still belongs to the number, as "5." is
// valid, so the second one at 3 is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, FormulaErrors,
    ::testing::Values(
        ErrorCase{"", 1, "A képlet üres."}, ErrorCase{"   ", 1, "A képlet üres."},
        ErrorCase{"1/0", 2, "Osztás nullával."}, ErrorCase{"Ar / (Ar - 100)", 4, "Osztás nullával."},
        ErrorCase{"1 + ", 5, "Váratlanul véget ért a képlet."},
        ErrorCase{"(1+2", 5, "Hiányzó záró zárójel"},
        ErrorCase{"Kerek(1, 2", 11, "Hiányzó záró zárójel"},
        ErrorCase{"1 + x", 5, "Ismeretlen változó: x."},
        ErrorCase{"Ar2 * 2", 1, "Ismeretlen változó: Ar2."},
        ErrorCase{"Kerek * 2", 1, "Ismeretlen változó: Kerek."},
        ErrorCase{"2 * Foo(1, 2)", 5, "Ismeretlen függvény: Foo."},
        ErrorCase{"Kerek(1)", 1, "A(z) Kerek függvény 2 paramétert vár, de 1 paramétert kapott."},
        ErrorCase{"Kerek9(1, 2, 3)", 1, "A(z) Kerek9 függvény 2 paramétert vár, de 3 paramétert kapott."},
        ErrorCase{"kerekcsakfel()", 1, "2 paramétert vár, de 0 paramétert kapott."},
        ErrorCase{"1,5", 2, "Váratlan karakter: ','."},
        ErrorCase{"2 # 3", 3, "Váratlan karakter: '#'."},
        ErrorCase{"()", 2, "Váratlan karakter: ')'."},
        ErrorCase{"1..2", 3, "Váratlan karakter: '.'."},
        ErrorCase{"3 4", 3, "Váratlan karakter: '4'."},
        ErrorCase{"[Ar]", 1, "Váratlan karakter: '['."},
        ErrorCase{"Kerek(1, 1000)", 1, "helyiértéke"},
        ErrorCase{"1 + Kerek(Ar/0, 0)", 13, "Osztás nullával."}));

TEST_F(Formula, DeepNestingIsAnErrorNotACrash)
{
    // A parser that calls itself for each parenthesis would run out of stack at this depth, so
    // nesting must be limited and reported as an ordinary error.
    const QString deep = QString(100000, QLatin1Char('(')) + QLatin1Char('1') + QString(100000, QLatin1Char(')'));
    EXPECT_TRUE(calc(deep).starts_with("ERROR@"));
    EXPECT_TRUE(IniFormula::ErrorMessage().contains(QStringLiteral("túl mélyen")));
    // A chain of signs nests just like parentheses, so it needs the same limit.
    const QString minus = QString(100000, QLatin1Char('-')) + QLatin1Char('1');
    EXPECT_TRUE(calc(minus).starts_with("ERROR@"));
    // ordinary nesting still works
    EXPECT_EQ(calc(QString(50, QLatin1Char('(')) + QLatin1Char('7') + QString(50, QLatin1Char(')'))), "7");
}

// --- The variable list and the error position ----------------------------------

TEST_F(Formula, ANameAddedTwiceTakesTheFirstValue)
{
    IniFormula::AddFormulaVar(QStringLiteral("Listaar"), Decimal(10));
    IniFormula::AddFormulaVar(QStringLiteral("LISTAAR"), Decimal(20));
    // Both entries stay in the list although the names differ only in case; the look-up takes the
    // earlier one, so the order of adding decides.
    EXPECT_EQ(IniFormula::FormulaVarCount(), 2);
    EXPECT_EQ(calc(QStringLiteral("listaar")), "10");
}

TEST_F(Formula, ClearingEmptiesTheListAndInitStartsEmpty)
{
    IniFormula::AddFormulaVar(QStringLiteral("Ar"), Decimal(10));
    IniFormula::ClearFormulaVars();
    EXPECT_EQ(IniFormula::FormulaVarCount(), 0);
    EXPECT_EQ(calc(QStringLiteral("Ar")), "ERROR@1");

    IniFormula::AddFormulaVar(QStringLiteral("Ar"), Decimal(10));
    IniFormula::InitFormula();
    EXPECT_EQ(IniFormula::FormulaVarCount(), 0);
    // Half of a ten goes to the even neighbour, which is 0.
    EXPECT_EQ(calc(QStringLiteral("Kerek(5, 1)")), "0") << "rounding functions registered again";
}

TEST_F(Formula, DoubleValuesEnterExactly)
{
    IniFormula::AddFormulaVar(QStringLiteral("a"), 0.1);
    IniFormula::AddFormulaVar(QStringLiteral("b"), 1234.5);
    // The double nearest to 0.1 is not exactly a tenth, so its full binary expansion would leave
    // stray digits here; the value must enter as the short decimal 0.1.
    EXPECT_EQ(calc(QStringLiteral("a*3")), "0.3");
    EXPECT_EQ(calc(QStringLiteral("Kerek(b, 0)")), "1234");
    // a value with no decimal form counts as 0 instead of breaking the formula
    IniFormula::AddFormulaVar(QStringLiteral("c"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(calc(QStringLiteral("c + 1")), "1");
}

TEST_F(Formula, ErrorPositionIsClearedBySuccess)
{
    EXPECT_EQ(calc(QStringLiteral("1/0")), "ERROR@2");
    EXPECT_EQ(calc(QStringLiteral("1/4")), "0.25");
    EXPECT_EQ(IniFormula::ErrorPosition(), 0);
    EXPECT_TRUE(IniFormula::ErrorMessage().isEmpty());
    // The one message comes from the failed division; the success clears the stored error but
    // sends nothing to the callback.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(Formula, WithoutRegisteredFunctionsRoundingIsUnknown)
{
    // The set-up registered the rounding functions with the program-wide evaluator only, so this
    // separate one knows none and reports the name at position 1.
    IniFormula::Evaluator bare;
    const auto e = bare.evaluate(QStringLiteral("Kerek(1, 0)"), std::vector<IniFormula::Variable>{});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.errorPosition, 1);
    EXPECT_TRUE(shown.isEmpty()) << "a bare evaluator shows nothing itself";
}

TEST(FormulaEvaluator, BracketNamesResolveThroughTheLookup)
{
    IniFormula::Evaluator ev;
    IniFormula::addRoundingFunctions(ev);
    // Bracket names have to be switched on; the program-wide evaluator rejects "[" as an
    // unexpected character, as the error table shows.
    ev.setBracketNames(true);
    QStringList asked;
    // An empty optional tells the evaluator that the name is unknown, which makes the whole
    // formula fail instead of counting the term as 0.
    auto lookup = [&asked](const QString& name) -> std::optional<Decimal> {
        asked << name;
        if (name == QStringLiteral("Nagyker ár")) return Decimal(200);
        return std::nullopt;
    };
    const auto ok = ev.evaluate(QStringLiteral("Kerek9([Nagyker ár] * 1.1, 0)"), lookup);
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    // 200 * 1.1 is exactly 220, already a full ten, and one less is 219.
    EXPECT_EQ(ok.value, Decimal(219));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Nagyker ár")});

    const auto unknown = ev.evaluate(QStringLiteral("2 * [Nincs ilyen]"), lookup);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.errorPosition, 5);
    // An unclosed or blank bracket is reported at its opening character, not at the end of the
    // text.
    EXPECT_EQ(ev.evaluate(QStringLiteral("[Nagyker ár"), lookup).errorPosition, 1);
    EXPECT_EQ(ev.evaluate(QStringLiteral("1 + [ ]"), lookup).errorPosition, 5);
}

} // namespace

namespace {

// The users' locale writes "1,5"; a variable handed over as a double must
// keep its value whatever the process locale is.
TEST_F(Formula, DoubleVariablesIgnoreTheProcessLocale)
{
    // The text returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "hu_HU.UTF-8"), nullptr) << "the Hungarian locale is not installed";
    IniFormula::AddFormulaVar(QStringLiteral("Szorzo"), 1.5);
    const std::string result = calc(QStringLiteral("Szorzo*2"));
    // The locale belongs to the whole process, so it is put back before the check and later tests
    // run under the old one.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(result, "3");
}

} // namespace
