#include "cash/accounting_export/export_fields.h"

#include <algorithm>
#include <array>

#include "data/ini_funct_codepage.h"

namespace cash {

namespace {

// `n` times `c` (a blank; u'0' for zeros) added at the end: copied from a run
// already made rather than filled character by character, as most of a
// record is blanks.
void appendRun(QString& out, qsizetype n, char16_t c)
{
    static constexpr qsizetype kRun = 64;
    static const auto run = [](char16_t ch) {
        std::array<QChar, kRun> a;
        a.fill(QChar(ch));
        return a;
    };
    static const std::array<QChar, kRun> blanks = run(u' '), zeros = run(u'0');
    const QChar* from = c == u'0' ? zeros.data() : blanks.data();
    for (; n > 0; n -= kRun) out.append(from, std::min(n, kRun));
}

// The text in front of `width` spaces, or its last `width` characters.
void padFront(QString& out, QStringView text, int width)
{
    if (width < 0) width = 0;
    if (text.size() > width) {
        out.append(text.last(width));
        return;
    }
    appendRun(out, width - text.size(), u' ');
    out.append(text);
}

// With the point option every comma of a right-aligned field reads '.'.
void commasToPoints(QString& out, qsizetype from)
{
    QChar* p = out.data();
    for (qsizetype i = from; i < out.size(); ++i)
        if (p[i] == u',') p[i] = u'.';
}

} // namespace

void FieldEncoder::appendRight(QString& out, QStringView text, int width) const
{
    const qsizetype start = out.size();
    padFront(out, text, width);
    if (m_point) commasToPoints(out, start);
}

void FieldEncoder::appendLeft(QString& out, QStringView text, int width)
{
    if (width < 0) width = 0;
    if (text.size() > width) {
        out.append(text.first(width));
        return;
    }
    out.append(text);
    appendRun(out, width - text.size(), u' ');
}

void FieldEncoder::appendWhole(QString& out, qlonglong value, int width) const
{
    appendRight(out, QString::number(value), width);
}

void FieldEncoder::appendZero(QString& out, int width, int decimals) const
{
    appendRun(out, width - 2 - decimals, u' ');
    out.append(u'0');
    out.append(m_point ? u'.' : u',');
    appendRun(out, decimals, u'0');
}

void FieldEncoder::appendAmount(QString& out, const platform::Decimal& value, int width, int decimals) const
{
    // Most amount fields of a record are zeros: written without decimal
    // arithmetic.
    if (2 + decimals <= width && value.isZero()) {
        appendZero(out, width, decimals);
        return;
    }
    // Cents first, the even cent for a half; then as many decimals as the
    // field shows (a rate keeps six, all but two of them zeros). The text of
    // the cents is the rounding: an amount already in whole cents, as most
    // are, is written without decimal arithmetic.
    if (decimals >= 2 && decimals <= 18) {
        if (const std::optional<std::int64_t> cents = value.scaled(2, platform::RoundingMode::HalfEven)) {
            appendCents(out, *cents, width, decimals);
            return;
        }
    }
    QString t;
    bool noCents = false;
    if (decimals >= 2) {
        t = value.toString(2, platform::RoundingMode::HalfEven);
        noCents = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'-' || c == u'0' || c == u'.'; });
        t.resize(t.size() + decimals - 2, u'0');
    } else {
        const platform::Decimal cents = value.rounded(2, platform::RoundingMode::HalfEven);
        t = cents.toString(decimals, platform::RoundingMode::HalfEven);
        noCents = cents.isZero();
    }
    if (t.startsWith(u'-') && noCents) t.remove(0, 1);
    t.replace(u'.', u',');
    if (t.size() > width) throw FieldOverflow(t, width);
    appendRight(out, t, width);
}

void FieldEncoder::appendCents(QString& out, std::int64_t cents, int width, int decimals) const
{
    // The digits put in place back to front: the decimals beyond the cents
    // (zeros), the cents, the comma, the whole part ("0" at least), the
    // minus of a non-zero amount.
    char16_t t[48];
    char16_t* const end = t + sizeof t / sizeof t[0];
    char16_t* p = end;
    for (int i = 2; i < decimals; ++i) *--p = u'0';
    const bool negative = cents < 0;
    std::uint64_t u = negative ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    *--p = char16_t(u'0' + u % 10);
    u /= 10;
    *--p = char16_t(u'0' + u % 10);
    u /= 10;
    *--p = u',';
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) *--p = u'-';
    const QStringView text(p, end - p);
    if (text.size() > width) throw FieldOverflow(text.toString(), width);
    appendRight(out, text, width);
}

void FieldEncoder::appendDate(QString& out, const QDate& d)
{
    if (!d.isValid()) {
        out.append(QLatin1StringView("18991230"));
        return;
    }
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Every record writes several dates: the digits are put in place, not
    // through the locale's date formatting (which a four-digit year needs
    // for nothing).
    if (y < 1000 || y > 9999) {
        out.append(d.toString(QStringLiteral("yyyyMMdd")));
        return;
    }
    char16_t t[8];
    for (int i = 3; i >= 0; --i, y /= 10) t[i] = char16_t(u'0' + y % 10);
    t[4] = char16_t(u'0' + m / 10);
    t[5] = char16_t(u'0' + m % 10);
    t[6] = char16_t(u'0' + day / 10);
    t[7] = char16_t(u'0' + day % 10);
    out.append(reinterpret_cast<const QChar*>(t), 8);
}

QString FieldEncoder::right(const QString& text, int width) const
{
    QString out;
    appendRight(out, text, width);
    return out;
}

QString FieldEncoder::left(const QString& text, int width)
{
    QString out;
    appendLeft(out, text, width);
    return out;
}

QString FieldEncoder::whole(qlonglong value, int width) const { return right(QString::number(value), width); }

QString FieldEncoder::amount(const platform::Decimal& value, int width, int decimals) const
{
    QString out;
    appendAmount(out, value, width, decimals);
    return out;
}

QString FieldEncoder::date(const QDate& d)
{
    QString out;
    appendDate(out, d);
    return out;
}

RecordText& RecordText::amount(const platform::Decimal& value, int width, int decimals)
{
    try {
        m_enc.appendAmount(m_text, value, width, decimals);
        return counted();
    } catch (const FieldOverflow& e) {
        throw FieldOverflowAt(m_fields + 1, e.text(), e.width());
    }
}

RecordText& RecordText::zero(int width)
{
    if (width < 4) return amount(platform::Decimal(0), width);
    m_enc.appendZero(m_text, width, 2);
    return counted();
}

RecordText& RecordText::blank(int width)
{
    appendRun(m_text, width, u' ');
    ++m_fields;
    return *this;
}

QByteArray RecordText::line() const
{
    QByteArray out;
    out.reserve(m_text.size() + 2);
    IniFunct::AppendCp852(out, m_text);
    out.append("\r\n", 2);
    return out;
}

} // namespace cash
