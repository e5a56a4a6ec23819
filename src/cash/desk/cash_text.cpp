/*
 * Formats amounts and escapes search text by plain string work, with no locale involved.
 */
#include "cash/desk/cash_text.h"

#include "data/ini_funct_numbers.h"

namespace cash {

QString MoneyText(const platform::Decimal& d)
{
    const QString s = d.toString(2);
    const bool neg = s.startsWith(u'-');
    const QString digits = neg ? s.mid(1) : s;
    const qsizetype dot = digits.indexOf(u'.');
    const QString whole = dot < 0 ? digits : digits.left(dot);
    const QString frac = dot < 0 ? QStringLiteral("00") : digits.mid(dot + 1);
    return (neg ? QStringLiteral("-") : QString()) + IniFunct::GroupThousands(whole) + u',' + frac;
}

// Puts a backslash, PostgreSQL's default LIKE escape, before each special character: "5%_a"
// becomes "5\%\_a". Wildcards of the caller's own must be added after this call.
QString LikeEscaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\') out += u'\\';
        out += c;
    }
    return out;
}

} // namespace cash
