/*
 * Turns a value into display text by its type: numbers and dates go through a mask when there is
 * one, otherwise through a fixed format. Number masks are first read into counts of digits plus
 * literal text before and after them, then the rounded value is fitted to those counts. Date masks
 * are rewritten into Qt's format letters and left to QDateTime. Null gives empty text whatever the
 * mask.
 */
#include "platform/report/display_mask.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

#include "platform/db/value.h"
#include "platform/decimal/decimal.h"

namespace platform::report {

namespace {

// TEMPORARY until the shared formatter of platform/core lands: a small
// Delphi-style number mask (sections ';', '0' '#' digits, ',' grouping,
// '.' decimal point, '%' per cent, quoted and other literal text).
QString formatNumber(const Decimal& value, const QString& fullMask)
{
    QStringList sections = fullMask.split(QLatin1Char(';'));
    QString mask = sections[0];
    Decimal v = value;
    if (v.isNegative() && sections.size() > 1 && !sections[1].isEmpty()) {
        mask = sections[1];
        // The section's own literals now show the sign: -5 under "0.00;(0.00)" becomes "(5,00)".
        v = v.abs();
    } else if (v.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        mask = sections[2];
    }
    bool percent = false, grouping = false;
    int intZeros = 0, minDec = 0, maxDec = 0;
    // Literal text goes to the prefix until the first digit place, then to the suffix.
    bool inDec = false, seenDigit = false;
    QString prefix, suffix;
    for (int i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int end = mask.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the mask as literal text.
            if (end < 0) end = mask.size();
            (seenDigit ? suffix : prefix) += mask.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            // Once suffix text has begun, the number's pattern is complete and further digit signs
            // are ignored.
            if (!suffix.isEmpty()) continue;
            if (inDec) {
                ++maxDec;
                // The last '0' after the point sets the minimum: "0.00##" gives minDec 2 and
                // maxDec 4.
                if (c == QLatin1Char('0')) minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
        } else if (c == QLatin1Char('.') && seenDigit && suffix.isEmpty()) {
            inDec = true;
        } else if (c == QLatin1Char(',') && suffix.isEmpty()) {
            grouping = true;
        } else {
            if (c == QLatin1Char('%')) percent = true;
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (percent) v *= Decimal(100);
    // Scaling for per cent comes before rounding: 0.256 under "#0 %" is 25.6, then "26 %".
    QString fixed = v.toString(maxDec, RoundingMode::HalfUp);
    bool neg = fixed.startsWith(QLatin1Char('-'));
    if (neg) fixed.remove(0, 1);
    QString intPart = fixed.section(QLatin1Char('.'), 0, 0);
    // Optional places lose their trailing zeros: 1.5 under "0.00##" is "1.5000" here, keeps "50"
    // and prints as "1,50".
    QString decPart = fixed.section(QLatin1Char('.'), 1);
    while (decPart.size() > minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    // A mask without '0' before the point drops a lone zero, so 0.5 under "#.##" prints as ",5".
    if (intPart == QLatin1String("0") && intZeros == 0) intPart.clear();
    while (intPart.size() < intZeros) intPart.prepend(QLatin1Char('0'));
    // Grouping comes after the zero padding, so padded zeros are grouped as well.
    if (grouping) intPart = groupDigits(intPart, QLatin1Char(' '));
    // A negative value rounded to nothing must not print a minus: -0.004 under "0.00" gives
    // "0,00".
    bool allZero = true;
    for (QChar c : intPart + decPart)
        if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
    QString out = intPart;
    if (!decPart.isEmpty()) out += QLatin1Char(',') + decPart;
    // Under "#" a zero has lost all its digits by now; one is put back so that the text is never
    // blank.
    if (out.isEmpty()) out = QStringLiteral("0");
    return (neg && !allZero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

// Delphi date/time letters mapped onto Qt's: "mm" after "hh" is minutes.
QString formatDateTime(const QDateTime& dt, const QString& mask)
{
    QString qt;
    // Tells minutes from months. In "hh:mm:ss" the flag outlives the colon, so "mm" is minutes; in
    // "yyyy.mm.dd" no hour came before, so it becomes "MM", Qt's month.
    bool lastWasHour = false;
    for (int i = 0; i < mask.size();) {
        QChar c = mask[i].toLower();
        int n = 1;
        while (i + n < mask.size() && mask[i + n].toLower() == c) ++n;
        QString run(n, c);
        if (c == QLatin1Char('m')) {
            qt += lastWasHour ? QString(n >= 2 ? "mm" : "m") : QString(n >= 2 ? QString(n, 'M') : "M");
        } else if (c == QLatin1Char('n')) {
            qt += QStringLiteral("mm");
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s') || c == QLatin1Char('d')
                   || c == QLatin1Char('y') || c == QLatin1Char('z')) {
            qt += run;
        } else {
            // Quoted, so that Qt copies the characters instead of reading them as format letters.
            qt += QLatin1Char('\'') + mask.mid(i, n) + QLatin1Char('\'');
        }
        // Colons and spaces leave the flag alone, minutes keep it, and anything else ends it.
        if (c == QLatin1Char('h')) lastWasHour = true;
        else if (c != QLatin1Char(':') && c != QLatin1Char(' ')) lastWasHour = c == QLatin1Char('m') && lastWasHour;
        i += n;
    }
    return dt.toString(qt);
}

} // namespace

QString applyDisplayMask(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull()) return {};
    const int t = value.typeId();
    if (value.metaType() == QMetaType::fromType<Decimal>() || t == QMetaType::Int
        || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
        || t == QMetaType::ULongLong) {
        Decimal d = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>()
                  : t == QMetaType::Double ? Decimal::fromDouble(value.toDouble())
                                           : Decimal(value.toLongLong());
        if (mask.isEmpty()) {
            QString s = d.toString();
            // Without a mask nothing is rounded or grouped; only the decimal sign changes.
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return formatNumber(d, mask);
    }
    if (t == QMetaType::QDate) {
        if (mask.isEmpty()) return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), mask);
    }
    if (t == QMetaType::QDateTime) {
        if (mask.isEmpty()) return value.toDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
        return formatDateTime(value.toDateTime(), mask);
    }
    if (t == QMetaType::QTime) {
        if (mask.isEmpty()) return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        // The date is only a carrier for the time; it shows if the mask contains date letters.
        return formatDateTime(QDateTime(QDate(2000, 1, 1), value.toTime()), mask);
    }
    if (t == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return platform::db::valueToString(value);
}

} // namespace platform::report
