#include "cash/accounting_export/export_fields.h"

#include <algorithm>

#include "data/ini_funct_codepage.h"

namespace cash {

QString FieldEncoder::right(const QString& text, int width) const
{
    QString out = text.size() > width ? text.right(width) : QString(width - text.size(), u' ') + text;
    if (m_point) out.replace(u',', u'.');
    return out;
}

QString FieldEncoder::left(const QString& text, int width)
{
    return text.size() > width ? text.left(width) : text + QString(width - text.size(), u' ');
}

QString FieldEncoder::whole(qlonglong value, int width) const { return right(QString::number(value), width); }

QString FieldEncoder::amount(const platform::Decimal& value, int width, int decimals) const
{
    // Most amount fields of a record are zeros: written without decimal
    // arithmetic.
    if (value.isZero()) {
        QString t(width, u' ');
        const qsizetype digits = 2 + decimals;
        if (digits <= width) {
            t[width - digits] = u'0';
            t[width - digits + 1] = m_point ? u'.' : u',';
            for (qsizetype i = width - decimals; i < width; ++i) t[i] = u'0';
            return t;
        }
    }
    // Cents first, the even cent for a half; then as many decimals as the
    // field shows (a rate keeps six, all but two of them zeros). The text of
    // the cents is the rounding: an amount already in whole cents, as most
    // are, is written without decimal arithmetic.
    QString t;
    bool noCents = false;
    if (decimals >= 2) {
        t = value.toString(2, platform::RoundingMode::HalfEven);
        noCents = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == u'-' || c == u'0' || c == u'.'; });
        t.append(QString(decimals - 2, u'0'));
    } else {
        const platform::Decimal cents = value.rounded(2, platform::RoundingMode::HalfEven);
        t = cents.toString(decimals, platform::RoundingMode::HalfEven);
        noCents = cents.isZero();
    }
    if (t.startsWith(u'-') && noCents) t.remove(0, 1);
    t.replace(u'.', u',');
    if (t.size() > width) throw FieldOverflow(t, width);
    return right(t, width);
}

QString FieldEncoder::date(const QDate& d)
{
    if (!d.isValid()) return QStringLiteral("18991230");
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Every record writes several dates: the digits are put in place, not
    // through the locale's date formatting (which a four-digit year needs
    // for nothing).
    if (y < 1000 || y > 9999) return d.toString(QStringLiteral("yyyyMMdd"));
    char16_t t[8];
    for (int i = 3; i >= 0; --i, y /= 10) t[i] = char16_t(u'0' + y % 10);
    t[4] = char16_t(u'0' + m / 10);
    t[5] = char16_t(u'0' + m % 10);
    t[6] = char16_t(u'0' + day / 10);
    t[7] = char16_t(u'0' + day % 10);
    return QString(reinterpret_cast<const QChar*>(t), 8);
}

RecordText& RecordText::amount(const platform::Decimal& value, int width, int decimals)
{
    try {
        return add(m_enc.amount(value, width, decimals));
    } catch (const FieldOverflow& e) {
        throw FieldOverflowAt(m_fields + 1, e.text(), e.width());
    }
}

RecordText& RecordText::zero(int width)
{
    static const QLatin1String comma("0,00"), point("0.00");
    if (width < comma.size()) return amount(platform::Decimal(0), width);
    m_text.resize(m_text.size() + width - comma.size(), u' ');
    m_text.append(m_enc.decimalPoint() ? point : comma);
    ++m_fields;
    return *this;
}

RecordText& RecordText::blank(int width)
{
    m_text.resize(m_text.size() + std::max(0, width), u' ');
    ++m_fields;
    return *this;
}

QByteArray RecordText::line() const { return IniFunct::AnsiToOem(m_text) + "\r\n"; }

} // namespace cash
