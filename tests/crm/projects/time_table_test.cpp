// The project time table: its periods (days, ISO weeks across New Year),
// where each source row lands and the running balances.

#include <gtest/gtest.h>

#include "crm/projects/time_table.h"

using crm::TimeTable;
using crm::TimeTableFormat;
using crm::TimeTableKind;
using platform::Decimal;

namespace {

// Tests the time table purely in memory, with source rows written as literals. The constructor
// lays out the periods from a date range, a step and a kind; the add calls then place amounts into
// them, and computeBalances() runs last because the balances build on those amounts. Rows are
// stored latest first, so front() is the newest period and a running balance grows from back() to
// front(). dec() dereferences the parse result unchecked, so its text must be a valid number.
Decimal dec(const char* text) { return *Decimal::parse(std::string_view(text)); }

QStringList keys(const TimeTable& t)
{
    QStringList out;
    for (const auto& r : t.rows()) out << r.Ido;
    return out;
}

} // namespace

TEST(ProjectTimeTable, SevenDaysLatestFirstTheSundayFirst)
{
    TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 7), TimeTableFormat::Napi, TimeTableKind::Arbevetel);
    ASSERT_EQ(t.rows().size(), 7u);
    EXPECT_EQ(t.rows().front().Ido, "2024.01.07.");
    EXPECT_EQ(t.rows().back().Ido, "2024.01.01.");
    crm::TimeTableModel m;
    m.setTable(t);
    // 7 January 2024 is a Sunday and shows red, the Saturday before it dark green. Friday returns
    // no colour, which leaves the view's own.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m.data(m.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_FALSE(m.data(m.index(2, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Nap");
    EXPECT_EQ(m.data(m.index(3, 1)).toString(), "0");
}

TEST(ProjectTimeTable, WeeksRunByTheIsoWeekYear)
{
    const TimeTable march(QDate(2024, 3, 1), QDate(2024, 3, 20), TimeTableFormat::Heti, TimeTableKind::Arbevetel);
    // The range is 19 days long, which gives 2 whole weeks plus 3, so 5 rows. They start at the
    // week of the first date and run past the last one: 20 March is in week 12, yet week 13 is
    // there.
    EXPECT_EQ(keys(march), (QStringList{"2024.13", "2024.12", "2024.11", "2024.10", "2024.9"}));
    // The year in the key is the week's, not the date's: 30 December 2024 already belongs to 2025,
    // and 3 January 2021 still to 2020.
    EXPECT_EQ(TimeTable::key(QDate(2024, 12, 30), TimeTableFormat::Heti), "2025.1");
    EXPECT_EQ(TimeTable::key(QDate(2021, 1, 3), TimeTableFormat::Heti), "2020.53");
    // Across New Year the rows go on from week 52 to week 1 of the next
    // week-year, and a date of the last December days lands in week 1.
    TimeTable newYear(QDate(2024, 12, 20), QDate(2025, 1, 3), TimeTableFormat::Heti, TimeTableKind::Arbevetel);
    EXPECT_EQ(keys(newYear), (QStringList{"2025.3", "2025.2", "2025.1", "2024.52", "2024.51"}));
    newYear.addPlanning({{QDate(2024, 12, 30), QDate(2024, 12, 30), dec("100"), dec("127")}});
    EXPECT_EQ(newYear.rows()[2].tervezett_bevetel.toString(), "100");
}

TEST(ProjectTimeTable, PlanningByKindAndSign)
{
    for (const auto kind : {TimeTableKind::Arbevetel, TimeTableKind::Penzmozgas}) {
        TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 7), TimeTableFormat::Napi, kind);
        // Each entry has two dates and a net and gross amount. Arbevetel uses the first date with
        // the net, Penzmozgas the second date with the gross. A negative amount becomes a positive
        // expense, and the February entry lies outside the table and is dropped.
        t.addPlanning({{QDate(2024, 1, 2), QDate(2024, 1, 5), dec("-500"), dec("-635")},
                       {QDate(2024, 1, 2), QDate(2024, 1, 5), dec("1000"), dec("1270")},
                       {QDate(2024, 2, 2), QDate(2024, 2, 5), dec("9999"), dec("9999")}});
        t.computeBalances();
        // Counted from the latest day, index 5 is 2 January and index 2 is 5 January.
        const auto& r = t.rows()[kind == TimeTableKind::Arbevetel ? 5 : 2];
        EXPECT_EQ(r.tervezett_kiadas.toString(), kind == TimeTableKind::Arbevetel ? "500" : "635");
        EXPECT_EQ(r.tervezett_bevetel.toString(), kind == TimeTableKind::Arbevetel ? "1000" : "1270");
        // The balance carries on to the newest row: 1000 - 500 = 500 net, or 1270 - 635 = 635
        // gross. The oldest row lies before the entry and stays 0.
        EXPECT_EQ(t.rows().front().tervezett_egyenleg.toString(), kind == TimeTableKind::Arbevetel ? "500" : "635");
        EXPECT_EQ(t.rows().back().tervezett_egyenleg.toString(), "0");
    }
}

TEST(ProjectTimeTable, DocumentsCountTheirOpenPartAndBalancesRun)
{
    TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 3), TimeTableFormat::Napi, TimeTableKind::Arbevetel);
    // The amounts come in pairs, and the second of a pair is taken off the first: 1000 - 400 = 600
    // income and 300.5 - 0 = 300.5 expense.
    t.addDocuments({{QDate(2024, 1, 2), QDate(2024, 1, 3), dec("1000"), dec("400"), dec("300.5"), dec("0")},
                    {QDate(2024, 1, 2), QDate(2024, 1, 3), dec("0.5"), dec("0"), dec("0"), dec("0")}},
                   false);
    t.computeBalances();
    const auto& day2 = t.rows()[1];
    EXPECT_EQ(day2.bevetel.toString(), "600"); // 600 + round(0.5) = 600 + 0
    EXPECT_EQ(day2.kiadas.toString(), "300");  // halves to even
    EXPECT_EQ(day2.tervezett_bevetel.toString(), "0");
    EXPECT_EQ(t.rows().front().egyenleg.toString(), "300");
    // Nothing was planned, so the difference equals the whole actual balance.
    EXPECT_EQ(t.rows().front().tervezett_egyeleg_kulonbozet().toString(), "300");
    EXPECT_EQ(t.rows().back().egyenleg.toString(), "0");

    // A single automatically planned project plans what it booked.
    TimeTable a(QDate(2024, 1, 1), QDate(2024, 1, 3), TimeTableFormat::Napi, TimeTableKind::Arbevetel);
    a.addPlanning({{QDate(2024, 1, 2), QDate(2024, 1, 2), dec("77"), dec("77")}});
    a.addDocuments({{QDate(2024, 1, 2), QDate(2024, 1, 3), dec("1000"), dec("400"), dec("300"), dec("0")}}, true);
    // The 77 planned before is replaced, not added to: both columns hold 600. This is why the
    // documents are added after the planning.
    EXPECT_EQ(a.rows()[1].tervezett_bevetel, a.rows()[1].bevetel);
    EXPECT_EQ(a.rows()[1].tervezett_kiadas, a.rows()[1].kiadas);
}

TEST(ProjectTimeTable, MoneyKindByDueDateAndPayments)
{
    TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 3), TimeTableFormat::Napi, TimeTableKind::Penzmozgas);
    // The money kind files the open 600 under the second date, 3 January, which is row 0.
    t.addDocuments({{QDate(2024, 1, 1), QDate(2024, 1, 3), dec("1000"), dec("400"), dec("0"), dec("0")}}, false);
    t.addSupplierInvoices({{QDate(2024, 1, 2), dec("250")}});
    // The payment of 31 December is before the table and is left out, so the first day's balance
    // is 100 and not 105.
    t.addPaymentsReceived({{QDate(2024, 1, 1), dec("100")}, {QDate(2023, 12, 31), dec("5")}});
    t.addPaymentsMade({{QDate(2024, 1, 2), dec("40")}});
    t.computeBalances();
    EXPECT_EQ(t.rows()[0].penzugyi_kov.toString(), "600");
    EXPECT_EQ(t.rows()[1].penzugyi_kot.toString(), "250");
    // Only money that moved counts: 100 received less 40 paid. The open 600 and 250 stay out of
    // this balance.
    EXPECT_EQ(t.rows()[0].egyenleg.toString(), "60");
    EXPECT_EQ(t.rows()[2].egyenleg.toString(), "100");
    // Row 2 is the document's first date; nothing may be booked there for this kind.
    EXPECT_EQ(t.rows()[2].bevetel.toString(), "0");
}

TEST(ProjectTimeTable, NothingBookedKeepsEveryBalanceZero)
{
    TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 31), TimeTableFormat::Heti, TimeTableKind::Penzmozgas);
    t.computeBalances();
    ASSERT_EQ(t.rows().size(), 7u); // 30 days: 4 whole weeks + 3
    // The rows include weeks 6 and 7, which lie after 31 January; they must hold a zero like the
    // rest.
    for (const auto& r : t.rows()) {
        EXPECT_EQ(r.egyenleg.toString(), "0");
        EXPECT_EQ(r.tervezett_egyenleg.toString(), "0");
    }
}
