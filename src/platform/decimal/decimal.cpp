#include "platform/decimal/decimal.h"
#include "platform/decimal/decimal_backend.h"
#include "platform/decimal/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace platform {

static_assert(sizeof(Decimal::Backend) == Decimal::kStorageSize,
              "Decimal's storage must be the size of its backend");
static_assert(alignof(Decimal::Backend) <= Decimal::kStorageAlign,
              "Decimal's storage must be aligned for its backend");
// Decimal never runs the backend's destructor.
static_assert(std::is_trivially_destructible_v<Decimal::Backend>);

namespace {

using Number = Decimal::Backend::Number;

// Boost's operators are templates that take the backend's derived class for
// a foreign operand type: they are given the number itself.
const Number& num(const Decimal::Backend& v) { return v; }

constexpr int kDigits = 50;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the plain machine syntax before handing the text to the backend,
// which is more lenient than we want ("inf", "nan", hex, ...).
bool isPlainNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isAsciiDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isAsciiDigit(s[i])) { ++i; ++expDigits; }
        if (expDigits == 0 || expDigits > 4) return false;
    }
    return i == s.size();
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Writes the limbs, the exponent and the sign of a value into the backend
// through its serialize(), the one way in to its representation: eight
// decimal digits a limb, the first limb not zero, the exponent (a multiple of
// eight) that of the first limb.
class LimbWriter {
public:
    LimbWriter(const std::uint32_t* limbs, int exponent, bool negative)
        : m_limbs(limbs), m_exponent(exponent), m_negative(negative)
    {
    }
    template <class T>
    LimbWriter& operator&(const boost::serialization::nvp<T>& p)
    {
        if constexpr (std::is_same_v<T, std::uint32_t>) p.value() = m_limbs[m_at++];
        else if constexpr (std::is_same_v<T, bool>) p.value() = m_negative;
        else if (std::strcmp(p.name(), "exponent") == 0) p.value() = static_cast<T>(m_exponent);
        return *this;
    }

private:
    const std::uint32_t* m_limbs;
    int m_exponent;
    bool m_negative;
    unsigned m_at = 0;
};

// out = ±n / 10^decimals for n > 0 and decimals <= 8, made as its limbs: the
// whole part takes up to three, the decimals one. The same number the
// backend's own division makes, many times faster (a list reads a numeric
// text on every row).
void setShort(Number& out, std::uint64_t n, int decimals, bool negative)
{
    static constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    constexpr std::uint64_t kLimb = 100000000u;
    const std::uint64_t whole = n / kPow10[decimals], fraction = n % kPow10[decimals];
    // More limbs than the backend holds (they are inside its storage).
    std::uint32_t limbs[Decimal::kStorageSize / sizeof(std::uint32_t)] = {};
    int k = 0;
    if (whole >= kLimb * kLimb) {
        limbs[k++] = std::uint32_t(whole / (kLimb * kLimb));
        limbs[k++] = std::uint32_t(whole / kLimb % kLimb);
        limbs[k++] = std::uint32_t(whole % kLimb);
    } else if (whole >= kLimb) {
        limbs[k++] = std::uint32_t(whole / kLimb);
        limbs[k++] = std::uint32_t(whole % kLimb);
    } else if (whole > 0) {
        limbs[k++] = std::uint32_t(whole);
    }
    limbs[k] = std::uint32_t(fraction * kPow10[8 - decimals]);
    out = Number();
    LimbWriter w(limbs, k > 0 ? 8 * (k - 1) : -8, negative);
    out.backend().serialize(w, 0u);
}

// Plain text of at most 18 significant digits and 18 decimals without an
// exponent (every amount, price and quantity the database sends) is read as
// an integer and divided by its power of ten, exactly: the backend's own
// text reader is many times slower. False for any other text.
bool parseSmall(std::string_view s, Number& out)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::uint64_t n = 0;
    int significant = 0, decimals = 0;
    bool point = false, digit = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (!isAsciiDigit(c)) return false;
        digit = true;
        if (point) ++decimals;
        if (n == 0 && c == '0') continue; // a leading zero
        if (++significant > 18) return false;
        n = n * 10 + std::uint64_t(c - '0');
    }
    if (!digit || decimals > 18) return false;
    // Zeros after the point are no division: a numeric column's "1234.0000"
    // reads as the whole number it is.
    while (decimals > 0 && n != 0 && n % 10 == 0) {
        n /= 10;
        --decimals;
    }
    if (n == 0) {
        out = Number(0u);
        return true;
    }
    if (decimals <= 8) {
        setShort(out, n, decimals, negative);
        return true;
    }
    out = Number(static_cast<unsigned long long>(n));
    static constexpr std::uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    while (decimals > 0) {
        const int step = decimals < 7 ? decimals : 7;
        out.backend().div_unsigned_long_long(kPow10[step]);
        decimals -= step;
    }
    if (negative) out.backend().negate();
    return true;
}

// Splits the backend's scientific text into sign, significant digits and the
// decimal exponent of the first digit.
struct Sci {
    bool negative = false;
    std::string digits;  // no leading zeros, trailing zeros stripped
    int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent)
};

Sci toSci(const Number& v)
{
    Sci r;
    if (v.is_zero()) return r;
    const std::string s = v.str(kDigits, std::ios_base::scientific);
    std::size_t i = 0;
    if (s[i] == '-') { r.negative = true; ++i; }
    else if (s[i] == '+') ++i;
    const std::size_t e = s.find_first_of("eE");
    const std::string mant = s.substr(i, e - i);
    const int exp10 = std::stoi(s.substr(e + 1));
    for (char c : mant)
        if (isAsciiDigit(c)) r.digits.push_back(c);
    // mantissa is d.ddd, so the value is 0.dddd * 10^(exp10 + 1)
    r.exponent = exp10 + 1;
    const auto first = r.digits.find_first_not_of('0');
    if (first == std::string::npos) { r.digits.clear(); r.exponent = 0; r.negative = false; return r; }
    r.exponent -= static_cast<int>(first);
    r.digits.erase(0, first);
    while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
    return r;
}

constexpr std::uint64_t kPow10u[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// v / 10^k, exactly, for a whole number v (the backend's limbs hold eight
// decimal digits: dividing by a power of ten up to 10^7 at a time is exact).
void divPow10(Number& v, int k)
{
    while (k > 0) {
        const int step = k < 7 ? k : 7;
        v.backend().div_unsigned_long_long(kPow10u[step]);
        k -= step;
    }
}

// v * 10^k, exactly while the digits fit.
void mulPow10(Number& v, int k)
{
    while (k > 0) {
        const int step = k < 18 ? k : 18;
        v.backend().mul_unsigned_long_long(kPow10u[step]);
        k -= step;
    }
}

// Reads the limbs, the exponent, the sign and the class of a value out of the
// backend through the same serialize(), without changing it.
class LimbReader {
public:
    static constexpr unsigned kMax = Decimal::kStorageSize / sizeof(std::uint32_t);
    std::uint32_t limbs[kMax] = {};
    unsigned count = 0;
    int exponent = 0;
    bool negative = false;
    int fpclass = -1;
    template <class T>
    LimbReader& operator&(const boost::serialization::nvp<T>& p)
    {
        if constexpr (std::is_same_v<T, std::uint32_t>) {
            if (count < kMax) limbs[count] = p.value();
            ++count;
        } else if constexpr (std::is_same_v<T, bool>) {
            negative = p.value();
        } else if (std::strcmp(p.name(), "exponent") == 0) {
            exponent = static_cast<int>(p.value());
        } else if (std::strcmp(p.name(), "class-type") == 0) {
            fpclass = static_cast<int>(p.value());
        }
        return *this;
    }
};

// The value as n / 10^k with the smallest k, when it has at most 18
// significant digits: amounts, prices and rates mostly do, and their text is
// then written without the backend's stream. The digits are read off the
// backend's limbs (eight decimal digits each), not scaled by a multiplication.
bool smallExact(const Number& v, std::int64_t& n, int& k)
{
    if (v.is_zero()) {
        n = 0;
        k = 0;
        return true;
    }
    LimbReader r;
    // serialize() is the backend's one way to its limbs; reading leaves the value as it was.
    const_cast<Number&>(v).backend().serialize(r, 0u);
    if (r.fpclass != 0 || r.count > LimbReader::kMax) return false; // not a finite number
    unsigned first = 0;
    while (first < r.count && r.limbs[first] == 0) ++first;
    if (first == r.count) {
        n = 0;
        k = 0;
        return true;
    }
    unsigned last = r.count - 1;
    while (r.limbs[last] == 0) --last;
    int topDigits = 1; // the first limb's digits
    for (std::uint32_t x = r.limbs[first]; x >= 10; x /= 10) ++topDigits;
    const int order = r.exponent - 8 * int(first) + topDigits - 1; // |v| in [10^order, 10^(order+1))
    if (order >= 18 || order < -18) return false;
    if (last - first > 3) return false; // more than 18 digits between the first and the last
    // The last limb's trailing zeros are dropped in its own eight digits.
    std::uint32_t tail = r.limbs[last];
    int zeros = 0;
    while (tail % 10 == 0) {
        tail /= 10;
        ++zeros;
    }
    const int low = r.exponent - 8 * int(last) + zeros; // the place of the last nonzero digit
    if (order - low + 1 > 18) return false;             // more than 18 significant digits
    if (-low > 18) return false;
    // At most 18 digits from the first limb to `tail`: they fit in 64 bits.
    std::uint64_t digits = 0;
    for (unsigned i = first; i < last; ++i) digits = digits * 100000000u + r.limbs[i];
    digits = digits * kPow10u[8 - zeros] + tail;
    if (low >= 0) {
        n = std::int64_t(digits * kPow10u[low]);
        k = 0;
    } else {
        n = std::int64_t(digits);
        k = -low;
    }
    return true;
}

// A whole number of up to 38 digits as a backend number.
Number fromWide(unsigned __int128 q)
{
    const std::uint64_t e18 = kPow10u[18];
    if (q < e18) return Number(static_cast<unsigned long long>(q));
    Number r(static_cast<unsigned long long>(q / e18));
    r.backend().mul_unsigned_long_long(e18);
    r += Number(static_cast<unsigned long long>(q % e18));
    return r;
}

// a / b exactly when both have at most 18 significant digits and the
// quotient ends (the divisor's other factors than 2 and 5 cancel): the
// quotient then has at most 38 digits, the value the general division
// (inverse, product, 50 digits kept) gives too. False otherwise.
bool exactQuotient(const Number& a, const Number& b, Number& out)
{
    std::int64_t na = 0, nb = 0;
    int ka = 0, kb = 0;
    if (!smallExact(a, na, ka) || !smallExact(b, nb, kb) || nb == 0) return false;
    if (na == 0) {
        out = Number(0);
        return true;
    }
    std::uint64_t x = std::uint64_t(na), y = std::uint64_t(nb);
    const std::uint64_t g = std::gcd(x, y);
    x /= g;
    y /= g;
    int twos = 0, fives = 0;
    while (y % 2 == 0) { y /= 2; ++twos; }
    while (y % 5 == 0) { y /= 5; ++fives; }
    if (y != 1) return false;
    const int e = twos > fives ? twos : fives;
    if (e > 19) return false;
    // 1 / (2^twos 5^fives) = m / 10^e
    std::uint64_t m = 1;
    for (int i = twos; i < e; ++i) m *= 2;
    for (int i = fives; i < e; ++i) m *= 5;
    const unsigned __int128 q = static_cast<unsigned __int128>(x) * m;  // < 10^18 * 10^19
    if (q >= static_cast<unsigned __int128>(kPow10u[19]) * kPow10u[19]) return false;
    out = fromWide(q);
    const int shift = ka + e - kb;  // value = q / 10^shift
    if (shift >= 0) divPow10(out, shift);
    else mulPow10(out, -shift);
    if ((a.sign() < 0) != (b.sign() < 0)) out.backend().negate();
    return true;
}

// The digits of n with `point` `decimals` places from the right ("0.05"
// for 5 and 2; no point for 0 decimals), written into `buf` (48 characters
// take any n and up to 18 decimals); the text's length.
int writePoint(char* buf, bool negative, std::uint64_t n, int decimals, char point)
{
    char digits[24];
    char* const end = digits + sizeof digits;
    char* d = end;
    do {
        *--d = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (decimals > 0)
        while (end - d <= decimals) *--d = '0';
    const int count = int(end - d);
    char* o = buf;
    if (negative) *o++ = '-';
    const int whole = decimals > 0 ? count - decimals : count;
    std::memcpy(o, d, std::size_t(whole));
    o += whole;
    if (decimals > 0) {
        *o++ = point;
        std::memcpy(o, d + whole, std::size_t(decimals));
        o += decimals;
    }
    return int(o - buf);
}

std::string withPoint(bool negative, std::int64_t n, int decimals)
{
    char buf[48];
    return std::string(buf, std::size_t(writePoint(buf, negative, std::uint64_t(n), decimals, '.')));
}

// Rounded to `decimals` places by `mode`, then written with exactly that many.
QString roundedText(const Decimal& v, int decimals, RoundingMode mode)
{
    const Decimal r = v.rounded(decimals, mode);
    std::string plain = r.toStdString();
    bool negative = false;
    if (!plain.empty() && plain.front() == '-') { negative = true; plain.erase(0, 1); }
    std::string intPart = plain, frac;
    const auto dot = plain.find('.');
    if (dot != std::string::npos) { intPart = plain.substr(0, dot); frac = plain.substr(dot + 1); }
    frac.resize(static_cast<std::size_t>(decimals), '0');
    std::string out = negative ? "-" : "";
    out += intPart;
    if (decimals > 0) { out.push_back('.'); out += frac; }
    return QString::fromStdString(out);
}

} // namespace

Decimal::Decimal() noexcept { ::new (static_cast<void*>(m_storage)) Backend(); }
Decimal::Decimal(int v) { ::new (static_cast<void*>(m_storage)) Backend(v); }
Decimal::Decimal(long v) { ::new (static_cast<void*>(m_storage)) Backend(v); }
Decimal::Decimal(long long v) { ::new (static_cast<void*>(m_storage)) Backend(v); }
Decimal::Decimal(unsigned v) { ::new (static_cast<void*>(m_storage)) Backend(v); }
Decimal::Decimal(const Decimal& o) noexcept { ::new (static_cast<void*>(m_storage)) Backend(o.v()); }

Decimal& Decimal::operator=(const Decimal& o) noexcept
{
    v() = o.v();
    return *this;
}

Decimal::Backend& Decimal::v() { return *std::launder(reinterpret_cast<Backend*>(m_storage)); }
const Decimal::Backend& Decimal::v() const
{
    return *std::launder(reinterpret_cast<const Backend*>(m_storage));
}
const Decimal::Backend& Decimal::backend() const { return v(); }

int Decimal::sign() const { return v().sign(); }
bool Decimal::isZero() const { return v().is_zero(); }

Decimal Decimal::operator-() const { return Decimal(Backend(-num(v()))); }

Decimal& Decimal::operator+=(const Decimal& o)
{
    static_cast<Number&>(v()) += num(o.v());
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& o)
{
    static_cast<Number&>(v()) -= num(o.v());
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& o)
{
    // Two short values (a price and a factor, a quantity) whose product has
    // at most 18 digits and 8 decimals: the exact product made as its limbs,
    // the same number the backend's multiplication makes.
    std::int64_t a = 0, b = 0;
    int ka = 0, kb = 0;
    // A zero factor is left to the backend, which keeps the sign of its zero.
    if (smallExact(v(), a, ka) && smallExact(o.v(), b, kb) && a != 0 && b != 0) {
        const unsigned __int128 wide = static_cast<unsigned __int128>(std::uint64_t(a)) * std::uint64_t(b);
        std::uint64_t p = std::uint64_t(wide);
        int k = ka + kb;
        while (k > 0 && p % 10 == 0) {
            p /= 10;
            --k;
        }
        // A product of more than 19 digits is left to the backend.
        if (wide < kPow10u[19] && k <= 8 && p < kPow10u[18]) {
            const bool negative = (v().sign() < 0) != (o.v().sign() < 0);
            setShort(v(), std::uint64_t(p), k, negative);
            return *this;
        }
    }
    static_cast<Number&>(v()) *= num(o.v());
    return *this;
}

bool operator==(const Decimal& a, const Decimal& b) { return num(a.v()) == num(b.v()); }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (num(a.v()) < num(b.v())) return std::strong_ordering::less;
    if (num(a.v()) > num(b.v())) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v)) throw std::invalid_argument("Decimal::fromDouble: not a finite number");
    // std::to_chars, unlike printf, does not follow the process locale (a
    // Hungarian locale would write "0,1").
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::general, 15);
    *r.ptr = '\0';
    return Decimal(Backend(buf));
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    const std::string_view s = trimmed(text);
    // A short text is read straight into the value (always a finite one).
    std::optional<Decimal> small(std::in_place);
    if (parseSmall(s, small->v())) return small;
    if (!isPlainNumber(s)) return std::nullopt;
    return Decimal(Backend(std::string(s)));
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<Decimal> Decimal::parseHungarian(const QString& text)
{
    QString s;
    s.reserve(text.size());
    int separators = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009)
            || c == QLatin1Char('\t'))
            continue;
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            ++separators;
            s.append(QLatin1Char('.'));
            continue;
        }
        s.append(c);
    }
    if (separators > 1) return std::nullopt;
    return parse(s);
}

Decimal Decimal::fromPg(std::string_view text)
{
    auto d = parse(text);
    if (!d) throw std::invalid_argument("not a numeric value: " + std::string(text));
    return *d;
}

std::string Decimal::toStdString() const
{
    const Number& m_v = v();
    if (m_v.is_zero()) return "0";
    std::int64_t small = 0;
    int k = 0;
    if (smallExact(m_v, small, k)) return withPoint(m_v.sign() < 0, small, k);
    const Sci s = toSci(m_v);
    if (s.digits.empty()) return "0";
    std::string out;
    if (s.negative) out.push_back('-');
    const int n = static_cast<int>(s.digits.size());
    if (s.exponent <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-s.exponent), '0');
        out += s.digits;
    } else if (s.exponent >= n) {
        out += s.digits;
        out.append(static_cast<std::size_t>(s.exponent - n), '0');
    } else {
        out += s.digits.substr(0, static_cast<std::size_t>(s.exponent));
        out.push_back('.');
        out += s.digits.substr(static_cast<std::size_t>(s.exponent));
    }
    return out;
}

void appendDecimalText(QString& out, const Decimal& value, char point)
{
    const Number& m_v = value.backend();
    std::int64_t small = 0;
    int k = 0;
    if (m_v.is_zero()) {
        out += QLatin1Char('0');
    } else if (smallExact(m_v, small, k)) {
        char buf[48];
        out += QLatin1StringView(buf, writePoint(buf, m_v.sign() < 0, std::uint64_t(small), k, point));
    } else {
        std::string t = value.toStdString();
        if (point != '.') std::replace(t.begin(), t.end(), '.', point);
        out += QLatin1StringView(t.data(), qsizetype(t.size()));
    }
}

QString Decimal::toString(int decimals, RoundingMode mode) const
{
    if (decimals < 0) decimals = 0;
    const Number& m_v = v();
    std::int64_t n = 0;
    int k = 0;
    // No more decimals than asked for: nothing to round.
    if (!m_v.is_zero() && smallExact(m_v, n, k) && k <= decimals && decimals <= 18) {
        for (int i = k; i < decimals; ++i) {
            if (n > std::numeric_limits<std::int64_t>::max() / 10) return roundedText(*this, decimals, mode);
            n *= 10;
        }
        return QString::fromStdString(withPoint(m_v.sign() < 0, n, decimals));
    }
    return roundedText(*this, decimals, mode);
}

QString Decimal::toHungarian(int decimals, bool group, RoundingMode mode) const
{
    QString s = toString(decimals, mode);
    QString intPart = s, frac;
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) { intPart = s.left(dot); frac = s.mid(dot + 1); }
    if (group) intPart = groupDigits(intPart);
    return frac.isEmpty() ? intPart : intPart + QLatin1Char(',') + frac;
}

Decimal Decimal::pow10(int exponent)
{
    if (exponent >= 0 && exponent <= 18) return Decimal(Backend(Number(static_cast<unsigned long long>(kPow10u[exponent]))));
    if (exponent < 0 && exponent >= -18) {
        Number r(1);
        divPow10(r, -exponent);
        return Decimal(Backend(r));
    }
    Number r(1);
    const Number ten(10);
    if (exponent >= 0)
        for (int i = 0; i < exponent; ++i) r *= ten;
    else
        for (int i = 0; i < -exponent; ++i) r /= ten;
    return Decimal(Backend(r));
}

namespace {

// The magnitude `n` of a value of sign `negative` divided by 10^drop
// (0 < drop <= 18), brought to a whole number by `mode`.
std::uint64_t roundedMagnitude(std::uint64_t n, int drop, RoundingMode mode, bool negative)
{
    const std::uint64_t p = kPow10u[drop];
    std::uint64_t q = n / p;
    const std::uint64_t rest = n % p, half = p / 2;
    bool away = false;
    if (rest != 0) {
        switch (mode) {
        case RoundingMode::HalfEven: away = rest > half || (rest == half && q % 2 == 1); break;
        case RoundingMode::HalfUp: away = rest >= half; break;
        case RoundingMode::Down: away = false; break;
        case RoundingMode::Up: away = true; break;
        case RoundingMode::Floor: away = negative; break;
        case RoundingMode::Ceiling: away = !negative; break;
        }
    }
    return away ? q + 1 : q;
}

} // namespace

std::optional<std::int64_t> Decimal::scaled(int decimals, RoundingMode mode) const
{
    if (decimals < 0 || decimals > 18) return std::nullopt;
    const Number& m_v = v();
    std::int64_t n = 0;
    int k = 0;
    if (!smallExact(m_v, n, k)) return std::nullopt;
    const bool negative = m_v.sign() < 0;
    std::uint64_t q = std::uint64_t(n);
    if (k <= decimals) {
        for (int i = k; i < decimals; ++i) {
            if (q > std::uint64_t(std::numeric_limits<std::int64_t>::max()) / 10) return std::nullopt;
            q *= 10;
        }
    } else {
        q = roundedMagnitude(q, k - decimals, mode, negative);
    }
    return negative ? -std::int64_t(q) : std::int64_t(q);
}

Decimal Decimal::rounded(int decimals, RoundingMode mode) const
{
    const Number& m_v = v();
    if (m_v.is_zero()) return Decimal();
    // A value of at most 18 significant digits is rounded as a whole number
    // of its last decimals, exactly as below.
    std::int64_t n = 0;
    int k = 0;
    if (decimals >= 0 && decimals <= 18 && smallExact(m_v, n, k)) {
        if (k <= decimals) return *this;
        const int drop = k - decimals;
        const bool negative = m_v.sign() < 0;
        const std::uint64_t q = roundedMagnitude(std::uint64_t(n), drop, mode, negative);
        if (q == 0) return Decimal();
        Decimal out;
        // Up to eight decimals (every price and amount) made as the limbs.
        if (decimals <= 8) {
            setShort(out.v(), q, decimals, negative);
            return out;
        }
        Number r(static_cast<unsigned long long>(q));
        divPow10(r, decimals);
        if (negative) r.backend().negate();
        return Decimal(Backend(r));
    }
    const Number scale = num(pow10(decimals).v());
    const Number scaled = m_v * scale;
    Number ip = boost::multiprecision::trunc(scaled);
    const Number frac = scaled - ip;  // same sign as the value, |frac| < 1
    if (frac.is_zero()) return Decimal(Backend(ip / scale));
    const bool negative = m_v.sign() < 0;
    const Number half("0.5");
    const Number absFrac = boost::multiprecision::abs(frac);
    bool away = false;  // move one step away from zero
    switch (mode) {
    case RoundingMode::HalfEven:
        if (absFrac > half) away = true;
        else if (absFrac == half) {
            const Number halfIp = ip / 2;
            away = boost::multiprecision::trunc(halfIp) != halfIp;  // ip odd
        }
        break;
    case RoundingMode::HalfUp: away = absFrac >= half; break;
    case RoundingMode::Down: away = false; break;
    case RoundingMode::Up: away = true; break;
    case RoundingMode::Floor: away = negative; break;
    case RoundingMode::Ceiling: away = !negative; break;
    }
    if (away) ip += negative ? Number(-1) : Number(1);
    return Decimal(Backend(ip / scale));
}

Decimal::Decimal(const Backend& value)
{
    if (!(boost::multiprecision::isfinite)(num(value)))
        throw std::invalid_argument("Decimal: not a finite number");
    ::new (static_cast<void*>(m_storage)) Backend(value);
}

Decimal Decimal::abs() const { return Decimal(Backend(boost::multiprecision::abs(num(v())))); }

double Decimal::toDouble() const { return v().convert_to<double>(); }

std::int64_t Decimal::toInt64() const
{
    const Number ip = boost::multiprecision::trunc(num(v()));
    if (ip > Number(std::numeric_limits<std::int64_t>::max())
        || ip < Number(std::numeric_limits<std::int64_t>::min()))
        throw std::overflow_error("Decimal::toInt64: value out of range");
    return ip.convert_to<std::int64_t>();
}

Decimal& Decimal::operator/=(const Decimal& o)
{
    if (o.isZero()) throw std::domain_error("division by zero");
    Number& m_v = v();
    Number exact;
    if (exactQuotient(m_v, num(o.v()), exact)) {
        m_v = exact;
        return *this;
    }
    m_v /= num(o.v());
    // Keep 50 significant digits only, so that the guard digits of the
    // backend never leak into comparisons of results.
    m_v = Number(m_v.str(kDigits, std::ios_base::scientific));
    return *this;
}

QString groupDigits(const QString& integerDigits, QChar sep)
{
    QString sign, digits = integerDigits;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+'))) {
        sign = digits.front();
        digits.remove(0, 1);
    }
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(sep);
        out.append(digits[i]);
    }
    return sign + out;
}

} // namespace platform
