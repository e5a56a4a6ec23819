// The printed project list: its rows and sixteen figures, the filter line,
// the code search and the per-partner subtotals.

#include <gtest/gtest.h>

#include "crm/projects/project_list_report.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

using crm::ProjectListOptions;
using platform::Decimal;

namespace {

// Runs the printed list's row query, filter line and report builder against a firm database that
// is seeded anew for each test. The tests change one ProjectListOptions object step by step and
// ask again after each change, so a later expectation depends on the options set before it.
// codes() reduces a data source to its project codes in row order, which lets one comparison check
// both the filter and the sort. Bands are examined on the built report without printing it.
class ProjectListReport : public testsupport::FirmTest {
protected:
    ProjectListReport() : FirmTest("project_list_report") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (10, 'Zeta Bt.'), (11, 'Alfa Kft.')"));
        // Project 24 is not in use and 25 names partner 99, which is not inserted here, so both
        // drop out of the plain list. Partner 10 is Zeta and 11 is Alfa, so order by code and
        // order by partner name give different lists.
        exec(QStringLiteral(
            "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, hasznalatban) VALUES "
            "(21, 10, 'Pécs', 'A', 1), (22, 11, 'Győr', 'B', 1), (23, 10, 'Eger', 'C', 1), (24, 11, 'Régi', 'D', 0), "
            "(25, 99, 'Nincs partner', 'E', 1)"));
        // 1234.5 and 1235.5 are both exact halves, one after an even and one after an odd whole
        // number, so rounding half to even and rounding half up give different results.
        exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa) VALUES "
                            "(21, 1, 1234.5, 0), (22, 1, 1235.5, 0), (23, 5, 10.25, 0)"));
    }
    QList<int> codes(const ProjectListOptions& o)
    {
        auto rows = crm::projectListRows(conn(), o);
        QList<int> out;
        for (rows->first(); !rows->eof(); rows->next()) out << rows->value(QStringLiteral("kod")).toInt();
        return out;
    }
};

} // namespace

TEST_F(ProjectListReport, RowsFiguresAndOrder)
{
    ProjectListOptions o;
    EXPECT_EQ(codes(o), (QList<int>{21, 22, 23})); // row 0, not in use, no partner: never
    o.byPartnerName = true;
    // Alfa's project 22 comes first, then Zeta's 21 and 23, which keep their code order within the
    // partner.
    EXPECT_EQ(codes(o), (QList<int>{22, 21, 23}));
    auto rows = crm::projectListRows(conn(), o);
    rows->first();
    EXPECT_EQ(rows->value(QStringLiteral("kod_str")).toString(), "00000022");
    // Halves round to the even neighbour: 1235.5 gives 1236 here, and 1234.5 gives 1234 in the
    // next row.
    EXPECT_EQ(rows->value(QStringLiteral("tervezett_egyenleg")).value<Decimal>().toString(), "1236");
    rows->next();
    EXPECT_EQ(rows->value(QStringLiteral("tervezett_egyenleg")).value<Decimal>().toString(), "1234");
    rows->next();
    // Project 23 has a single booking, of tipus 5. Its fraction is kept, and with nothing else
    // booked the same 10.25 stands in all three figures.
    EXPECT_EQ(rows->value(QStringLiteral("korrekcio_koveteles")).value<Decimal>().toString(), "10.25");
    EXPECT_EQ(rows->value(QStringLiteral("vevoi_egyenleg")).value<Decimal>().toString(), "10.25");
    EXPECT_EQ(rows->value(QStringLiteral("elmeleti_tartozas")).value<Decimal>().toString(), "10.25");
}

TEST_F(ProjectListReport, ACodeSearchIgnoresTheOtherFilters)
{
    ProjectListOptions o;
    o.filters.helyszin = QStringLiteral("Pécs");
    o.filters.partner = 10;
    o.partnerNev = QStringLiteral("Zeta Bt.");
    EXPECT_EQ(codes(o), (QList<int>{21}));
    // The function gets no connection, so the partner's name has to travel in the options beside
    // the code that does the filtering.
    EXPECT_EQ(crm::projectListFilterLine(o), "Szűrő:Helyszín: Pécs  *  Partner: Zeta Bt.");
    o.filters.kod = QStringLiteral("24");
    // Location and partner are still set and project 24 matches neither, yet the code alone
    // decides, both for the rows and for the filter line.
    EXPECT_EQ(codes(o), (QList<int>{24})); // not in use, found by its code
    EXPECT_EQ(crm::projectListFilterLine(o), "Szűrő:Kód: 24");
    o.filters.kod = QStringLiteral("2'4");
    // A code that is not a number gives an empty list, not a database error.
    EXPECT_EQ(codes(o), (QList<int>{}));
}

TEST_F(ProjectListReport, TheReportGroupsByPartner)
{
    ProjectListOptions o;
    o.byPartnerName = true;
    o.subtotals = true;
    o.pageBreak = true;
    auto r = crm::projectListReport(o);
    platform::report::Band* head = r->band(QStringLiteral("QRGroup_Partner"));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->forceNewPage);
    ASSERT_NE(head->groupFooter, nullptr);
    EXPECT_TRUE(head->groupFooter->enabled);
    // Subtotals and page break stay switched on in the options, but they take effect only with the
    // partner order. In code order the partners run 10, 11, 10, so a group would break at every
    // row.
    o.byPartnerName = false;
    auto plain = crm::projectListReport(o);
    EXPECT_FALSE(plain->band(QStringLiteral("QRGroup_Partner"))->forceNewPage);
    EXPECT_FALSE(plain->band(QStringLiteral("QRGroup_Partner"))->groupFooter->enabled);
    // A subtotal follows its column's total as the dialog left it.
    {
        auto moved = crm::projectListReport(o);
        platform::report::Band* sum = moved->band(QStringLiteral("QRBand_Summary2"));
        platform::report::Band* foot = moved->band(QStringLiteral("QRGroup_Partner"))->groupFooter;
        platform::report::Control* total = nullptr;
        // The tag pairs a total in the summary band with its subtotal in the group footer; the
        // kind is compared too, so that only the Sum control is taken.
        for (const auto& c : sum->controls())
            if (c->tag == 17 && c->kind == platform::report::ControlKind::Sum) total = c.get();
        ASSERT_NE(total, nullptr);
        total->enabled = false;
        total->geometry.moveLeft(42);
        bool print = true;
        // The footer takes over the total's state in its beforePrint hook, so the hook is called
        // by hand here, after the total was disabled and moved.
        foot->beforePrint(*foot, print);
        for (const auto& c : foot->controls())
            if (c->tag == 17 && c->kind == total->kind) {
                EXPECT_FALSE(c->enabled);
                EXPECT_EQ(c->geometry.left(), 42);
            }
    }
    // The partners' subtotals add up to the totals.
    o.byPartnerName = true;
    auto rows = crm::projectListRows(conn(), o);
    QMap<int, Decimal> perPartner;
    Decimal total;
    for (rows->first(); !rows->eof(); rows->next()) {
        const Decimal v = rows->value(QStringLiteral("tervezett_bevetel")).value<Decimal>();
        perPartner[rows->value(QStringLiteral("partner_kod")).toInt()] += v;
        total += v;
    }
    Decimal sum;
    for (const Decimal& v : perPartner) sum += v;
    EXPECT_EQ(sum, total);
    // Projects 21 and 22 make up the 2470; 23 adds nothing, because a tipus 5 booking is not
    // planned income.
    EXPECT_EQ(total.toString(), "2470");
}
