#include "data/ini_funct_identifiers.h"

#include <limits>

#include <QtCore/QStringList>
#include <QtCore/QStringView>

namespace IniFunct {

namespace {

int digitAt(const QString& s, int index) { return s.at(index).unicode() - '0'; }

// The 13-character form drops the separators at fixed places; the digits of
// the 11-character form are taken as they are.
QString withoutSeparators(const QString& text, int plainLength, std::initializer_list<int> separators)
{
    QString s;
    s.reserve(plainLength);
    int from = 0;
    for (int sep : separators) {
        s += text.mid(from, sep - from);
        from = sep + 1;
    }
    s += text.mid(from);
    return s;
}

template <typename Int>
bool toIntChecked(const QString& text, Int& value)
{
    value = 0;
    if (text.isEmpty()) return true;
    int i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i >= text.size()) return false;
    // Accumulate towards the negative side, which holds one more value.
    Int acc = 0;
    constexpr Int min = std::numeric_limits<Int>::min();
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        const Int d = static_cast<Int>(c.unicode() - '0');
        if (acc < (min + d) / 10) return false;
        acc = static_cast<Int>(acc * 10 - d);
    }
    if (!negative) {
        if (acc == min) return false;
        acc = static_cast<Int>(-acc);
    }
    value = acc;
    return true;
}

} // namespace

int CheckAdoszam(const QString& text)
{
    QString s;
    if (text.size() == 11) s = text;
    else if (text.size() == 13) s = withoutSeparators(text, 11, {8, 10});  // 12345678-1-12
    else return -1;
    if (!IsDigitsOnly(s)) return -2;

    const int vatCode = digitAt(s, 8);
    if (vatCode != 1 && vatCode != 2 && vatCode != 4 && vatCode != 5) return -3;

    const int county = digitAt(s, 9) * 10 + digitAt(s, 10);
    if (!((county >= 2 && county <= 20) || (county >= 22 && county <= 44) || county == 51)) return -4;

    static constexpr int weights[7] = {9, 7, 3, 1, 9, 7, 3};
    int sum = 0;
    for (int i = 0; i < 7; ++i) sum += weights[i] * digitAt(s, i);
    if (digitAt(s, 7) != (10 - sum % 10) % 10) return -5;
    return 0;
}

int CheckTajSzam(const QString& text)
{
    QString s;
    if (text.size() == 9) s = text;
    else if (text.size() == 11) s = withoutSeparators(text, 9, {3, 7});  // 123 456 789
    else return -1;
    if (!IsDigitsOnly(s)) return -2;

    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += (i % 2 == 0 ? 3 : 7) * digitAt(s, i);
    if (digitAt(s, 8) != sum % 10) return -3;
    return 0;
}

int CheckAdoazonositoJel(const QString& text) { return CheckAdoazonositoJel(text, QDate::currentDate()); }

int CheckAdoazonositoJel(const QString& text, const QDate& today)
{
    if (text.size() != 10) return -1;
    if (!IsDigitsOnly(text)) return -2;
    if (digitAt(text, 0) != 8) return -3;

    int sum = 0;
    for (int i = 1; i <= 9; ++i) sum += i * digitAt(text, i - 1);
    // A remainder of 10 matches no digit, so such a number is never valid.
    if (sum % 11 != digitAt(text, 9)) return -4;

    const int days = text.mid(1, 5).toInt();
    if (QDate(1867, 1, 1).addDays(days) > today) return -5;
    return 0;
}

QString CheckSzszbTomb(const QString& szszbKod, const QString& szszbSzam1, const QString& szszbSzam2,
                       const QString& kapcsolattartoNeve, const QString& kapcsolattartoAdoazon,
                       const platform::Decimal& quantity)
{
    return CheckSzszbTomb(szszbKod, szszbSzam1, szszbSzam2, kapcsolattartoNeve, kapcsolattartoAdoazon,
                          quantity, QDate::currentDate());
}

QString CheckSzszbTomb(const QString& /*szszbKod*/, const QString& szszbSzam1, const QString& szszbSzam2,
                       const QString& /*kapcsolattartoNeve*/, const QString& kapcsolattartoAdoazon,
                       const platform::Decimal& quantity, const QDate& today)
{
    // The first character is the series letter, the next seven the number.
    std::int64_t first = 0;
    std::int64_t last = 0;
    if (!StrToInt64Checked(szszbSzam1.mid(1, 7), first)) first = 0;
    if (!StrToInt64Checked(szszbSzam2.mid(1, 7), last)) last = 0;

    QString marks;
    if (CheckAdoazonositoJel(kapcsolattartoAdoazon, today) != 0) marks += QStringLiteral("[Adó azonosító hiba] ");

    // Sheets per pad; with no quantity the pad size cannot be told, which is
    // a kind error like any other size.
    bool kindOk = false;
    if (!quantity.isZero()) {
        const platform::Decimal sheets =
            (platform::Decimal(static_cast<long long>(last - first + 1)) / quantity)
                .rounded(0, platform::RoundingMode::HalfEven);
        kindOk = sheets == platform::Decimal(1) || sheets == platform::Decimal(25) || sheets == platform::Decimal(50);
    }
    if (!kindOk) marks += QStringLiteral("[Fajta hiba] ");

    if (first == last) marks += QStringLiteral("[Kezdete és vége azonos hiba] ");
    return marks;
}

namespace {

// The n-th piece (from 0) of the text cut at `sep`; empty when it has fewer.
QStringView piece(QStringView text, QChar sep, int n)
{
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = text.indexOf(sep, from);
        if (at < 0) return {};
        from = at + 1;
    }
    const qsizetype to = text.indexOf(sep, from);
    return to < 0 ? text.sliced(from) : text.sliced(from, to - from);
}

// Everything after the first `sep`; empty when there is none.
QStringView afterFirst(QStringView text, QChar sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? QStringView() : text.sliced(at + 1);
}

} // namespace

Tszszbadatok ParseSzszbAdatok(const QString& remark)
{
    // Fields are taken by their place between the ';' signs, so an empty
    // contact name does not move the tax id into the name. Read in place:
    // a quarter's sheet reads tens of thousands of these.
    Tszszbadatok out;
    out.kapcsolattarto_neve = piece(remark, u';', 1).toString();
    out.kapcsolattarto_adoazon = piece(remark, u';', 2).toString();

    // Kind code up to the first blank, then first and last serial around a dash.
    const QStringView head = piece(remark, u';', 0);
    const QStringView serials = afterFirst(head, u' ');
    out.szszb_kod = piece(head, u' ', 0).toString();
    out.szszb_szam1 = piece(serials, u'-', 0).toString();
    out.szszb_szam2 = piece(serials, u'-', 1).toString();
    return out;
}

bool HasCompanyFormSuffix(const QString& name)
{
    // Only a-z are raised, as the words searched are plain ASCII.
    QString upper = name;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    static const char* const forms[] = {" BT", " KFT", " RT", " ZRT", " NYRT", " KKT", " EV", " EC"};
    for (const char* form : forms)
        if (upper.contains(QLatin1String(form))) return true;
    return false;
}

int GetNemKod() { return 1; }

bool StrToIntChecked(const QString& text, int& value) { return toIntChecked(text, value); }

bool StrToInt64Checked(const QString& text, std::int64_t& value) { return toIntChecked(text, value); }

bool IsInteger(const QString& text)
{
    int v = 0;
    return StrToIntChecked(text, v);
}

bool IsInt64(const QString& text)
{
    std::int64_t v = 0;
    return StrToInt64Checked(text, v);
}

bool IsDigitsOnly(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace IniFunct
