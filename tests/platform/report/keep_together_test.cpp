// Bands kept on one page with the band printed after them.

#include <gtest/gtest.h>

#include "platform/report/report.h"

using namespace platform::report;

namespace {

// Where a control landed: its page (1-based) and top, or page 0 when it did
// not print.
struct Place {
    int page = 0;
    double top = 0;
};

Place placeOf(const Document& d, const QString& control)
{
    for (int p = 0; p < d.pageCount(); ++p)
        if (const PageItem* it = d.pages[size_t(p)].findControl(control)) return {p + 1, it->rect.top()};
    return {};
}

enum class Between { Nothing, SuppressedGoesOn, SuppressedStops };

struct KeepCase {
    const char* name;
    int rows;         // 10 mm lines before the pair
    double first;     // height of the kept band
    double second;    // height of the band after it
    bool linked;
    Between between;
    Place firstAt, secondAt;
    int pages;
};

void PrintTo(const KeepCase& k, std::ostream* os) { *os << k.name; }

// A 100 mm page, no margins, a 10 mm page header on every page: 90 mm of
// body from 10 mm down.
const KeepCase kKeepCases[] = {
    {"fits", 6, 10, 10, true, Between::Nothing, {1, 70}, {1, 80}, 1},
    {"second does not fit: both move", 7, 10, 15, true, Between::Nothing, {2, 10}, {2, 20}, 2},
    {"same without the link: split", 7, 10, 15, false, Between::Nothing, {1, 80}, {2, 10}, 2},
    {"exactly a page's room: moves", 1, 45, 45, true, Between::Nothing, {2, 10}, {2, 55}, 2},
    {"taller than a page: as it comes", 2, 50, 45, true, Between::Nothing, {1, 30}, {2, 10}, 2},
    {"suppressed band between passes the link on", 7, 10, 15, true, Between::SuppressedGoesOn, {2, 10}, {2, 20}, 2},
    {"chain ends at a suppressed band: nothing to keep", 7, 10, 15, true, Between::SuppressedStops, {1, 80}, {0, 0}, 1},
};

class KeepTogether : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepTogether, PageBreakFallsBeforeTheRun)
{
    const KeepCase& k = GetParam();
    MemoryDataSource lines({"nev"});
    for (int i = 0; i < k.rows; ++i) lines.addRow({QStringLiteral("sor %1").arg(i + 1)});
    Report r("QuickRep_egyutt");
    r.dataSource = &lines;
    r.margins = {0, 0, 0, 0};
    r.setCustomPaper(100, 100);
    r.addBand(BandKind::PageHeader, "PageHeaderBand", 10).addLabel("fej", "Fejléc", {0, 0, 50, 5});
    r.addBand(BandKind::Detail, "DetailBand", 10).addDataText("nev", "nev", {0, 0, 50, 5});
    Band& first = r.addBand(BandKind::Summary, "SummaryBand", k.first);
    first.addLabel("elso", "Kerekítés:", {0, 0, 50, 5});
    first.keepWithNext = k.linked;
    first.childrenWhenSuppressed = true;
    int betweenRuns = 0, secondRuns = 0;
    Band* parent = &first;
    if (k.between != Between::Nothing) {
        Band& mid = r.addChild(first, "ChildBandKozte", 5);
        mid.addLabel("kozte", "Közte", {0, 0, 50, 5});
        mid.beforePrint = [&betweenRuns](Band&, bool& print) {
            ++betweenRuns;
            print = false;
        };
        mid.childrenWhenSuppressed = k.between == Between::SuppressedGoesOn;
        parent = &mid;
    }
    Band& second = r.addChild(*parent, "ChildBandOsszesen", k.second);
    second.addLabel("masodik", "Végösszesen:", {0, 0, 50, 5});
    second.beforePrint = [&secondRuns](Band&, bool&) { ++secondRuns; };

    Document d = r.layout();
    EXPECT_EQ(d.pageCount(), k.pages);
    const Place a = placeOf(d, "elso"), b = placeOf(d, "masodik");
    EXPECT_EQ(a.page, k.firstAt.page);
    EXPECT_DOUBLE_EQ(a.top, k.firstAt.top);
    EXPECT_EQ(b.page, k.secondAt.page);
    EXPECT_DOUBLE_EQ(b.top, k.secondAt.top);
    // Looking ahead must not run a handler twice.
    EXPECT_EQ(betweenRuns, k.between == Between::Nothing ? 0 : 1);
    EXPECT_EQ(secondRuns, k.between == Between::SuppressedStops ? 0 : 1);
    EXPECT_EQ(placeOf(d, "kozte").page, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepTogether, ::testing::ValuesIn(kKeepCases),
                         [](const ::testing::TestParamInfo<KeepCase>& i) { return std::to_string(i.index); });

// Three bands kept in a run move together; the lines before stay put.
TEST(KeepTogetherRun, ThreeLinkedBandsShareTheNextPage)
{
    MemoryDataSource lines({"nev"});
    for (int i = 0; i < 6; ++i) lines.addRow({QStringLiteral("sor %1").arg(i + 1)});
    Report r("QuickRep_harmas");
    r.dataSource = &lines;
    r.margins = {0, 0, 0, 0};
    r.setCustomPaper(100, 100);
    r.addBand(BandKind::Detail, "DetailBand", 10).addDataText("nev", "nev", {0, 0, 50, 5});
    Band& a = r.addBand(BandKind::Summary, "A", 10);
    a.addLabel("a", "A", {0, 0, 10, 5});
    Band& b = r.addChild(a, "B", 10);
    b.addLabel("b", "B", {0, 0, 10, 5});
    Band& c = r.addChild(b, "C", 30);
    c.addLabel("c", "C", {0, 0, 10, 5});
    a.keepWithNext = b.keepWithNext = true;
    // 60 mm of lines: A and B would fit, C would not.
    Document d = r.layout();
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(placeOf(d, "nev").page, 1);
    EXPECT_EQ(placeOf(d, "a").page, 2);
    EXPECT_DOUBLE_EQ(placeOf(d, "a").top, 0.0);
    EXPECT_DOUBLE_EQ(placeOf(d, "b").top, 10.0);
    EXPECT_DOUBLE_EQ(placeOf(d, "c").top, 20.0);
}

} // namespace
