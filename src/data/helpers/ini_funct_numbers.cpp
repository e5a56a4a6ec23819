/*
 * Holds the number helpers: rounding, amounts in words, lenient parsing, digit grouping, currency
 * conversion and the split of cash into denominations. Money is computed in Decimal, and whole
 * numbers are taken out of it only after rounding or truncation. The functions keep no state
 * between calls. Bad input mostly ends in a zero or an empty text, but a missing exchange rate
 * raises an exception.
 */
#include "data/ini_funct_numbers.h"

#include <QtCore/QStringList>

#include "platform/db/db_error.h"

namespace IniFunct {

using platform::RoundingMode;

// A code of 0 or more is the number of decimals; kRoundToFive selects cash rounding, and any other
// negative code gives 0.
Decimal RoundDecimals(int code, const Decimal& value)
{
    if (code >= 0) return value.rounded(code, RoundingMode::HalfEven);
    if (code != kRoundToFive) return Decimal(0);
    // Cash rounding: the units digit (with what follows) decides between the
    // lower ten, the five and the upper ten.
    const Decimal tenths = value / Decimal(10);
    // Truncation goes toward zero, so the fraction keeps the sign of the value. For -13 the base
    // is -10 and the fraction -0.3, which gives -15; 12.49 gives 10, 12.5 gives 15 and 17.5 gives
    // 20.
    const Decimal whole = tenths.truncated();
    const Decimal fraction = tenths - whole;
    const Decimal base = whole * Decimal(10);
    const Decimal size = fraction.abs();
    const int sign = fraction.sign();
    static const Decimal quarter = *Decimal::parse(std::string_view("0.25"));
    static const Decimal threeQuarters = *Decimal::parse(std::string_view("0.75"));
    if (size < quarter) return base;
    if (size < threeQuarters) return base + Decimal(5 * sign);
    return base + Decimal(10 * sign);
}

namespace {

const char* const kEgyesek[10] = {"", "egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc"};
const char* const kTizesek[10] = {"",      "tiz",    "husz",     "harminc",  "negyven",
                                  "ötven", "hatvan", "hetven",   "nyolcvan", "kilencven"};
// Joins the tens to a following units digit: tizen-, huszon-.
const char* const kKotohang[10] = {"", "en", "on", "", "", "", "", "", "", ""};

QString word(const char* const table[10], int digit) { return QString::fromUtf8(table[digit]); }

// Hundreds, tens and units of one three-digit group.
QString hundreds(int digit)
{
    return digit ? word(kEgyesek, digit) + QStringLiteral("száz") : QString();
}

QString tensAndUnits(int tens, int units)
{
    QString out = word(kTizesek, tens);
    // The joining syllable is added only before a units digit: 15 becomes "tiz" + "en" + "öt".
    if (units) out += word(kKotohang, tens);
    return out + word(kEgyesek, units);
}

} // namespace

QString AmountInWords(const Decimal& amount)
{
    static const Decimal limit(1000000000);
    // Rounding to cents first lets 0.999 carry into the units instead of
    // printing "100/100".
    const Decimal a = amount.abs().rounded(2, RoundingMode::HalfEven);
    // Checked after rounding, because 999999999.995 or more can round up to the limit, and the
    // nine digit places below could not hold it.
    if (a >= limit) return {};
    const std::int64_t whole = a.truncated().toInt64();
    const std::int64_t cents = ((a - Decimal(static_cast<long long>(whole))) * Decimal(100)).truncated().toInt64();
    const QString tail = cents ? QStringLiteral(" %1/100").arg(cents, 2, 10, QLatin1Char('0')) : QString();

    int d[9];  // hundred millions ... units
    std::int64_t rest = whole;
    for (int i = 8; i >= 0; --i) {
        d[i] = static_cast<int>(rest % 10);
        rest /= 10;
    }
    const int c = d[0], dd = d[1], e = d[2], g = d[3], h = d[4], k = d[5], m = d[6], o = d[7], u = d[8];

    QString out;
    // The sign comes from the original amount but is dropped when rounding leaves zero, so -0.001
    // gets no minus.
    if (amount.isNegative() && !a.isZero()) out = QStringLiteral("mínusz ");
    out += hundreds(c);
    out += tensAndUnits(dd, e);
    if (c || dd || e) out += QStringLiteral("millió");
    out += hundreds(g);
    out += tensAndUnits(h, k);
    if (g || h || k) {
        out += QStringLiteral("ezer");
        if (h || k) out += QLatin1Char('-');
    }
    out += hundreds(m);
    out += tensAndUnits(o, u);
    out += QLatin1Char(' ') + tail;
    return out;
}

std::int64_t RoundHalfUp(const Decimal& value)
{
    // The two signs round differently on a half: 2.5 gives 3, while negative halves go to the even
    // neighbour, so -2.5 gives -2 and -3.5 gives -4.
    return value.rounded(0, value.isNegative() ? RoundingMode::HalfEven : RoundingMode::HalfUp).toInt64();
}

int StrToIntSafe(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

Decimal StrToFloatSafe(const QString& text)
{
    return Decimal::parseHungarian(text).value_or(Decimal(0));
}

QString GroupThousands(const QString& digits)
{
    if (digits.contains(QLatin1Char(','))) return digits;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out.append(digits.at(i));
        // A blank follows each digit that has a multiple of three digits after it. "1234567"
        // becomes "1 234 567 ", and the last blank is trimmed off.
        if ((n - 1 - i) % 3 == 0) out.append(QLatin1Char(' '));
    }
    return out.trimmed();
}

QString FormatDigits12(const QString& text)
{
    // Longer texts lose their beginning and shorter ones are filled from the left: "12345" gives
    // "___ ___ _12 345".
    const QString last = text.right(12).rightJustified(12, QLatin1Char('_'));
    QStringList groups;
    for (int i = 0; i < 12; i += 3) groups.append(last.mid(i, 3));
    return groups.join(QLatin1Char(' ')).trimmed();
}

QString RightStr(const QString& text, int n)
{
    // QString::right returns the whole text for a negative count, hence the check.
    if (n < 1) return {};
    return text.right(n);
}

Decimal MarkupToMargin(const Decimal& markupPercent)
{
    // A markup of 25 percent gives 25 / 125 * 100 = 20 percent margin. The markup must not be
    // -100, which would make the divisor zero.
    return markupPercent / (markupPercent + Decimal(100)) * Decimal(100);
}

bool InRangeInt(int value, int a, int b)
{
    if (a > b) std::swap(a, b);
    return value >= a && value <= b;
}

Decimal ConvertCurrency(const QString& fromCurrency, const QString& toCurrency, const Decimal& amount,
                        const QDate& date, const RateLookup& rate)
{
    static const QString huf = QStringLiteral("HUF");
    auto rateOf = [&](const QString& currency) {
        const std::optional<Decimal> r = rate ? rate(currency, date) : std::nullopt;
        // A rate of 0 or below is as good as none: dividing by it would
        // give no usable amount.
        if (!r || r->sign() <= 0) throw platform::db::SilentAbort();
        return *r;
    };
    const QString from = fromCurrency.isEmpty() ? huf : fromCurrency;
    const QString to = toCurrency.isEmpty() ? huf : toCurrency;
    // Every conversion goes through forint, and an empty currency means HUF. With rates of 400 and
    // 360, 9 units become 3600 forint and then 10 units. HUF needs no rate lookup.
    const Decimal forint = from == huf ? amount : amount * rateOf(from);
    if (to == huf) return forint;
    return forint / rateOf(to);
}

Cimletezes CalcCimletezes(std::int64_t amount)
{
    Cimletezes counts{};
    if (amount < 0) return counts;
    const std::int64_t remainder = amount % 5;
    // Rounds to the nearest 5 first: 1232 becomes 1230 and 1233 becomes 1235.
    amount += remainder >= 3 ? 5 - remainder : -remainder;
    // Takes as many of each denomination as fit and passes on the rest, so kCimletek must run from
    // the largest to the smallest.
    for (std::size_t i = 0; i < kCimletek.size(); ++i) {
        counts[i] = amount / kCimletek[i];
        amount %= kCimletek[i];
    }
    return counts;
}

QString FormatCimletezes(const Cimletezes& counts)
{
    QString out;
    for (std::size_t i = 0; i < kCimletek.size(); ++i)
        if (counts[i] > 0) out += QStringLiteral("%1db %2; ").arg(counts[i]).arg(kCimletek[i]);
    return out;
}

QString GetCimletezesText(std::int64_t amount) { return FormatCimletezes(CalcCimletezes(amount)); }

} // namespace IniFunct
