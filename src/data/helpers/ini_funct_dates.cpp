/*
 * Plain date arithmetic on QDate: the limits of a year or month, shifts by months, the overlap of
 * two ranges, and reading a date from text. The functions share no state.
 */
#include "data/ini_funct_dates.h"

#include <stdexcept>

namespace IniFunct {

QDate YearStart(const QDate& date) { return QDate(date.year(), 1, 1); }
QDate YearEnd(const QDate& date) { return QDate(date.year(), 12, 31); }
QDate MonthStart(const QDate& date) { return QDate(date.year(), date.month(), 1); }
QDate MonthEnd(const QDate& date) { return QDate(date.year(), date.month(), date.daysInMonth()); }

// One month before 31 March 2024 is 29 February 2024; a negative n moves forward.
QDate SubtractMonths(int n, const QDate& date)
{
    // QDate::addMonths keeps the day and clamps it to the target month.
    return date.addMonths(-n);
}

QDate PrevMonthDate(const QDate& date) { return SubtractMonths(1, date); }

// Both ends are inclusive, and reversed ranges are swapped first. Days 1-10 and 10-20 of a month
// meet in the single day 10; days 1-9 and 10-20 give nullopt.
std::optional<std::pair<QDate, QDate>> IntersectDateRanges(QDate start1, QDate end1, QDate start2, QDate end2)
{
    if (start1 > end1) std::swap(start1, end1);
    if (start2 > end2) std::swap(start2, end2);
    const QDate from = std::max(start1, start2);
    const QDate to = std::min(end1, end2);
    if (from > to) return std::nullopt;
    return std::make_pair(from, to);
}

// Parts are read by position, so the separators are not checked. An unreadable or absent part
// takes its fallback: "2024-03" gives 1 March 2024 and an empty text 1 January 2000, but
// "2024-02-30" throws.
QDate IsoStrToDate(const QString& text)
{
    auto number = [&](qsizetype pos, qsizetype len, int fallback) {
        bool ok = false;
        const int v = text.mid(pos, len).toInt(&ok);
        return ok ? v : fallback;
    };
    const QDate date(number(0, 4, 2000), number(5, 2, 1), number(8, 2, 1));
    if (!date.isValid())
        throw std::invalid_argument(QStringLiteral("Érvénytelen dátum: \"%1\"").arg(text).toStdString());
    return date;
}

} // namespace IniFunct
