#pragma once

// Date helpers: period bounds, month arithmetic, range intersection and the
// ISO date text of imports.

#include <optional>
#include <utility>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace IniFunct {

QDate YearStart(const QDate& date);   // 1 January of the date's year
QDate YearEnd(const QDate& date);     // 31 December
QDate MonthStart(const QDate& date);  // first day of the date's month
QDate MonthEnd(const QDate& date);    // last day of the date's month

// The same day n months earlier; the last day of the target month when that
// month is shorter.
QDate SubtractMonths(int n, const QDate& date);
QDate PrevMonthDate(const QDate& date);

// The common part of two ranges, each range's ends put in order first;
// nullopt when they do not overlap. Touching ranges give a one-day part.
std::optional<std::pair<QDate, QDate>> IntersectDateRanges(QDate start1, QDate end1, QDate start2, QDate end2);

// "yyyy-mm-dd": year from characters 1-4 (2000 when not a number), month from
// 6-7 (1 when not a number), day from 9-10 (1 when not a number). An
// impossible date throws std::invalid_argument.
QDate IsoStrToDate(const QString& text);

} // namespace IniFunct
