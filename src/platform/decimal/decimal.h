#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QtCore/QMetaType>
#include <QtCore/QString>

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
//
// The arithmetic behind it (Boost's 50-digit decimal float) is kept out of
// this header: every source includes it, and Boost's headers cost each of
// them seconds to read. The value lives in storage of the backend's size and
// every operation is in decimal.cpp. The few sources that need the backend
// itself include platform/decimal/decimal_backend.h.
class Decimal {
public:
    class Backend;  // platform/decimal/decimal_backend.h

    Decimal() noexcept;                        // zero
    Decimal(int v);                            // NOLINT: implicit on purpose
    Decimal(long v);                           // NOLINT
    Decimal(long long v);                      // NOLINT
    Decimal(unsigned v);                       // NOLINT
    // Throws std::invalid_argument for NaN and infinities: no amount is one.
    explicit Decimal(const Backend& v);
    Decimal(const Decimal& o) noexcept;
    Decimal& operator=(const Decimal& o) noexcept;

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

    // The value times 10^decimals brought to a whole number by `mode`
    // (0 <= decimals <= 18), without decimal arithmetic when the value has at
    // most 18 significant digits; nullopt for other values or when the result
    // does not fit into 64 bits (then rounded() and toString() are the road).
    std::optional<std::int64_t> scaled(int decimals, RoundingMode mode = RoundingMode::HalfEven) const;

    Decimal abs() const;
    Decimal truncated() const { return rounded(0, RoundingMode::Down); }
    int sign() const;
    bool isZero() const;
    bool isNegative() const { return sign() < 0; }

    double toDouble() const;
    // Integer part (towards zero). Throws std::overflow_error when it does not
    // fit into 64 bits.
    std::int64_t toInt64() const;

    static Decimal pow10(int exponent);

    const Backend& backend() const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    // Throws std::domain_error on division by zero.
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // The backend's size and alignment on the platforms the program is built
    // for; decimal.cpp checks them against the backend.
    static constexpr std::size_t kStorageSize = 56;
    static constexpr std::size_t kStorageAlign = 8;

private:
    Backend& v();
    const Backend& v() const;

    alignas(kStorageAlign) unsigned char m_storage[kStorageSize];
};

// Groups the digits of an integer text by three with `sep` ("1234567" ->
// "1 234 567"); a leading sign is kept in front.
QString groupDigits(const QString& integerDigits, QChar sep = QLatin1Char(' '));

} // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)
