/*
 * Checks the calendar helpers of IniFunct with fixed dates: the bounds of a year and month,
 * stepping back by months, the common part of two ranges, and reading ISO text. The functions take
 * their dates as arguments, so the cases need no clock and no shared state. Leap and ordinary
 * Februaries appear side by side because the month's last day depends on them.
 */
#include "data/ini_funct_dates.h"

#include <gtest/gtest.h>

namespace {

TEST(PeriodBounds, YearAndMonth)
{
    const QDate d(2024, 2, 10);
    EXPECT_EQ(IniFunct::YearStart(d), QDate(2024, 1, 1));
    EXPECT_EQ(IniFunct::YearEnd(d), QDate(2024, 12, 31));
    EXPECT_EQ(IniFunct::MonthStart(d), QDate(2024, 2, 1));
    EXPECT_EQ(IniFunct::MonthEnd(d), QDate(2024, 2, 29));
    EXPECT_EQ(IniFunct::MonthEnd(QDate(2023, 2, 28)), QDate(2023, 2, 28));
    EXPECT_EQ(IniFunct::MonthEnd(QDate(2023, 12, 1)), QDate(2023, 12, 31));
}

TEST(SubtractMonths, KeepsTheDayOrTakesTheMonthsLastDay)
{
    EXPECT_EQ(IniFunct::SubtractMonths(1, QDate(2023, 3, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(IniFunct::SubtractMonths(1, QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(IniFunct::SubtractMonths(12, QDate(2016, 2, 29)), QDate(2015, 2, 28));
    // Fourteen months cross a year boundary: one year back to May 2023, then two months to March.
    EXPECT_EQ(IniFunct::SubtractMonths(14, QDate(2024, 5, 15)), QDate(2023, 3, 15));
    EXPECT_EQ(IniFunct::PrevMonthDate(QDate(2024, 1, 15)), QDate(2023, 12, 15));
}

TEST(IntersectDateRanges, CommonPartOrNone)
{
    auto day = [](int d) { return QDate(2024, 5, d); };
    using Range = std::pair<QDate, QDate>;
    EXPECT_EQ(IniFunct::IntersectDateRanges(day(10), day(20), day(15), day(30)), Range(day(15), day(20)));
    // Both ranges are given end first and must still yield the result of the line above.
    EXPECT_EQ(IniFunct::IntersectDateRanges(day(20), day(10), day(30), day(15)), Range(day(15), day(20)));
    EXPECT_EQ(IniFunct::IntersectDateRanges(day(1), day(30), day(5), day(6)), Range(day(5), day(6)));
    // Both ends belong to a range, so ranges that share just one day meet in that day.
    EXPECT_EQ(IniFunct::IntersectDateRanges(day(1), day(5), day(5), day(9)), Range(day(5), day(5)));
    EXPECT_FALSE(IniFunct::IntersectDateRanges(day(1), day(5), day(6), day(9)).has_value());
}

TEST(IsoStrToDate, ReadsTheFieldsWithDefaults)
{
    EXPECT_EQ(IniFunct::IsoStrToDate(QStringLiteral("2024-03-05")), QDate(2024, 3, 5));
    EXPECT_EQ(IniFunct::IsoStrToDate(QStringLiteral("2024-03-05 12:30:00")), QDate(2024, 3, 5));
    // An unreadable or absent field takes its default, 2000 for the year and 1 for month and day;
    // readable fields that form no real date throw instead.
    EXPECT_EQ(IniFunct::IsoStrToDate(QStringLiteral("abcd-03-05")), QDate(2000, 3, 5));
    EXPECT_EQ(IniFunct::IsoStrToDate(QStringLiteral("2024")), QDate(2024, 1, 1));
    EXPECT_EQ(IniFunct::IsoStrToDate(QString()), QDate(2000, 1, 1));
    EXPECT_THROW(IniFunct::IsoStrToDate(QStringLiteral("2024-13-01")), std::invalid_argument);
    EXPECT_THROW(IniFunct::IsoStrToDate(QStringLiteral("2023-02-29")), std::invalid_argument);
}

} // namespace
