#pragma once

// Number helpers shared by windows and printed documents: rounding by the
// program's rounding codes, the amount in Hungarian words, safe conversions,
// digit grouping, currency conversion and the cash denomination breakdown.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace IniFunct {

using platform::Decimal;

// Rounding codes of a currency's document total.
inline constexpr int kRoundToFive = -50;         // "5 egységre"
inline constexpr int kRoundToFiveIfCash = -500;  // callers turn it into -50 or 0 first

// Rounds `value` by a rounding code: 0 or more is a number of decimals
// (halves to the even neighbour); -50 rounds to 5 units by the tenth's
// fraction (below .25 down to the tens, from .25 below .75 to the five, from
// .75 up to the next ten, signs kept); any other negative code gives 0.
Decimal RoundDecimals(int code, const Decimal& value);

// The amount in Hungarian words as printed on invoices ("egyezer-kettőszázötven "
// for 1250, the cents as " 50/100"); empty when |amount| is 1 000 000 000 or more.
QString AmountInWords(const Decimal& amount);

// 0 or more: halves up; below 0: halves to the even neighbour.
std::int64_t RoundHalfUp(const Decimal& value);

// The integer value of the text; 0 for an empty, unreadable or too large text.
int StrToIntSafe(const QString& text);
// Blanks removed, then the number with ',' or '.' as the decimal sign; 0 for
// an empty or unreadable text.
Decimal StrToFloatSafe(const QString& text);

// A blank after every character followed by a multiple of three characters
// ("7654321" -> "7 654 321", "-654321" -> "- 654 321"); a text containing ","
// comes back unchanged.
QString GroupThousands(const QString& digits);

// The last 12 characters right-aligned in 12 places filled with "_", in groups
// of three ("9876" -> "___ ___ __9 876").
QString FormatDigits12(const QString& text);

// The last n characters (empty for n below 1).
QString RightStr(const QString& text, int n);

inline QString IfThenStr(bool condition, const QString& first, const QString& second)
{
    return condition ? first : second;
}
inline int IfThenInt(bool condition, int first, int second) { return condition ? first : second; }
inline Decimal IfThenFloat(bool condition, const Decimal& first, const Decimal& second)
{
    return condition ? first : second;
}

// Margin percent of a markup percent: x / (x + 100) * 100. Throws
// std::domain_error for a markup of -100.
Decimal MarkupToMargin(const Decimal& markupPercent);

// True when value lies between a and b inclusive, in either order.
bool InRangeInt(int value, int a, int b);

// The forint value of one unit of a currency at a date; nullopt when there is
// no rate (the data module's exchange-rate look-up, asked silently).
using RateLookup = std::function<std::optional<Decimal>(const QString& currency, const QDate& date)>;

// Converts through forint: an empty currency counts as "HUF", whose rate is 1
// and never looked up. A missing (or not positive) rate throws
// platform::db::SilentAbort.
Decimal ConvertCurrency(const QString& fromCurrency, const QString& toCurrency, const Decimal& amount,
                        const QDate& date, const RateLookup& rate);

// Forint denominations, largest first.
inline constexpr std::array<int, 12> kCimletek = {20000, 10000, 5000, 2000, 1000, 500,
                                                  200,   100,   50,   20,   10,   5};
using Cimletezes = std::array<std::int64_t, 12>;

// Counts of each denomination after rounding the amount to a multiple of 5
// (remainder 1 or 2 down, 3 or 4 up); zeros for a negative amount.
Cimletezes CalcCimletezes(std::int64_t amount);
// "2db 20000; 1db 5; " for the denominations with a count above 0.
QString FormatCimletezes(const Cimletezes& counts);
QString GetCimletezesText(std::int64_t amount);

} // namespace IniFunct
