#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QtCore/QMetaType>
#include <QtCore/QString>
// moc reads every header a window's header includes; Boost's would cost it
// some 550 files per window, and it needs none of them.
#ifndef Q_MOC_RUN
#include <boost/multiprecision/cpp_dec_float.hpp>
#endif

namespace platform {

// How a value is brought to a given number of decimals.
enum class RoundingMode {
    HalfEven,  // 2.5 -> 2, 3.5 -> 4: the program's ordinary money rounding
    HalfUp,    // 2.5 -> 3, -2.5 -> -3: halves away from zero
    Down,      // towards zero (truncate)
    Up,        // away from zero
    Floor,     // towards minus infinity
    Ceiling,   // towards plus infinity
};

// Exact decimal number for money, prices, quantities and rates. Never NaN
// nor infinite: every way in refuses them.
//
// Addition, subtraction and multiplication of the values a firm handles are
// exact (50 significant digits); division keeps 50 significant digits. Values
// travel to and from PostgreSQL `numeric` as plain text ("-1234.5000").
class Decimal {
public:
    using Backend = boost::multiprecision::cpp_dec_float_50;

    Decimal() = default;
    Decimal(int v) : m_v(v) {}                 // NOLINT: implicit on purpose
    Decimal(long v) : m_v(v) {}                // NOLINT
    Decimal(long long v) : m_v(v) {}           // NOLINT
    Decimal(unsigned v) : m_v(v) {}            // NOLINT
    // Throws std::invalid_argument for NaN and infinities: no amount is one.
    explicit Decimal(const Backend& v);

    // A double is taken by its shortest round-trip text (15 significant
    // digits), so 0.1 becomes exactly 0.1.
    static Decimal fromDouble(double v);

    // Plain machine text: optional sign, digits, optional '.' and digits,
    // optional exponent ("1e3"). Blanks around are ignored. nullopt when the
    // text is not a number.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(const QString& text);

    // Text typed by a user: blanks, no-break spaces and thin spaces as digit
    // groups, ',' or '.' as the decimal sign ("1 234,50", "-12.5").
    static std::optional<Decimal> parseHungarian(const QString& text);

    // The value of a PostgreSQL numeric column. Throws std::invalid_argument
    // on text that is not a number ("NaN" included).
    static Decimal fromPg(std::string_view text);

    // Plain notation without exponent and without trailing zeros: "10.125",
    // "-2", "0.3". Suits PostgreSQL numeric parameters.
    std::string toStdString() const;
    QString toString() const { return QString::fromStdString(toStdString()); }
    std::string toPg() const { return toStdString(); }

    // Fixed number of decimals, rounded by mode, '.' decimal sign: "1234.50".
    QString toString(int decimals, RoundingMode mode = RoundingMode::HalfUp) const;

    // Hungarian display: thousands grouped by a blank, ',' decimal sign:
    // "1 234,50". With group false no blanks are put in.
    QString toHungarian(int decimals, bool group = true,
                        RoundingMode mode = RoundingMode::HalfUp) const;

    // Rounds to `decimals` places; a negative count rounds to tens,
    // hundreds, ... (-1 -> tens).
    Decimal rounded(int decimals, RoundingMode mode = RoundingMode::HalfEven) const;

    Decimal abs() const;
    Decimal truncated() const { return rounded(0, RoundingMode::Down); }
    int sign() const { return m_v.sign(); }
    bool isZero() const { return m_v.is_zero(); }
    bool isNegative() const { return m_v.sign() < 0; }

    double toDouble() const;
    // Integer part (towards zero). Throws std::overflow_error when it does not
    // fit into 64 bits.
    std::int64_t toInt64() const;

    static Decimal pow10(int exponent);

    const Backend& backend() const { return m_v; }

    Decimal operator-() const { return Decimal(Backend(-m_v)); }
    Decimal& operator+=(const Decimal& o) { m_v += o.m_v; return *this; }
    Decimal& operator-=(const Decimal& o) { m_v -= o.m_v; return *this; }
    Decimal& operator*=(const Decimal& o) { m_v *= o.m_v; return *this; }
    // Throws std::domain_error on division by zero.
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return a.m_v == b.m_v; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
    {
        if (a.m_v < b.m_v) return std::strong_ordering::less;
        if (a.m_v > b.m_v) return std::strong_ordering::greater;
        return std::strong_ordering::equal;
    }

private:
    Backend m_v;
};

// Groups the digits of an integer text by three with `sep` ("1234567" ->
// "1 234 567"); a leading sign is kept in front.
QString groupDigits(const QString& integerDigits, QChar sep = QLatin1Char(' '));

} // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)
