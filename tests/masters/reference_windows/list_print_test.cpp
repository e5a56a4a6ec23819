// The ledger-account and settlement lists print two columns of rows on a
// page: the rows of the current query fill the first column down, then the
// second, each headed by the column titles.

#include <functional>
#include <set>

#include "data/windows/master_editor/master_fixture.h"
#include "masters/fokonyviszam_form.h"
#include "masters/irszkod_form.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace {

struct PrintCase {
    const char* name;
    std::function<std::unique_ptr<master::MasterForm>(TDM&)> make;
    const char* rows;        // 120 rows of the list
    const char* firstTitle;  // the first column title
};

class TwoColumnPrintTest : public MasterFixture, public ::testing::WithParamInterface<PrintCase> {
protected:
    void TearDown() override
    {
        master::setListReportRunner({});
        MasterFixture::TearDown();
    }
};

TEST_P(TwoColumnPrintTest, RowsFillTheFirstColumnThenTheSecond)
{
    exec(QString::fromUtf8(GetParam().rows));
    std::unique_ptr<master::MasterForm> form = GetParam().make(dm());
    platform::report::Document doc;
    int columns = 0;
    double columnWidth = 0, left = 0, space = 0;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        columns = r.report->pageColumns;
        columnWidth = r.report->columnWidth();
        left = r.report->margins.left;
        space = r.report->columnSpace;
        doc = r.report->layout();
    });
    master::MasterEditor& ed = form->editor();
    ed.setInteractive(false);
    ed.show();
    // Every row, not only the first page of the list.
    ed.LimitKi = true;
    ed.Frissit();
    platform::ui::runAction([&] { ed.print(); });
    ASSERT_EQ(columns, 2);
    ASSERT_FALSE(doc.pages.empty());
    // Page 1: the detail rows stand at two left edges, the column titles twice.
    std::set<long> edges;
    int titles = 0, rows = 0;
    double lastTop = -1;
    bool downThenAcross = true;
    for (const platform::report::PageItem& it : doc.pages[0].items) {
        if (it.control == QLatin1String("QRLabel1")) {
            ++titles;
            EXPECT_EQ(it.text, QString::fromUtf8(GetParam().firstTitle));
            EXPECT_LE(it.rect.width(), columnWidth + 1e-6);
        }
        if (it.control != QLatin1String("QRDBText1")) continue;
        ++rows;
        edges.insert(std::lround(it.rect.left() * 100));
        // Within a column the rows go down; a new column starts at the top.
        if (it.rect.top() <= lastTop && std::lround(it.rect.left() * 100) == std::lround(left * 100)) downThenAcross = false;
        lastTop = it.rect.top();
    }
    EXPECT_EQ(titles, 2);
    EXPECT_TRUE(downThenAcross);
    EXPECT_EQ(edges, (std::set<long>{std::lround(left * 100), std::lround((left + columnWidth + space) * 100)}));
    int total = 0;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items) total += it.control == QLatin1String("QRDBText1");
    EXPECT_EQ(total, 120);
    EXPECT_LT(rows, 120);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwoColumnPrintTest,
    ::testing::Values(
        PrintCase{"Fokonyviszam", [](TDM& dm) { return std::unique_ptr<master::MasterForm>(new TfokonyviszamForm(dm)); },
                  "INSERT INTO fokonyviszamok (fokonyviszam, nev) "
                  "SELECT (9000 + g)::text, 'Számla ' || g FROM generate_series(1, 120) g",
                  "Főkönyvi szám"},
        PrintCase{"Irszkod", [](TDM& dm) { return std::unique_ptr<master::MasterForm>(new TIrszkodForm(dm)); },
                  "INSERT INTO wsh_co_city (cit_zip, cit_name) "
                  "SELECT (1000 + g)::text, 'Település ' || g FROM generate_series(1, 120) g",
                  "I.szám"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
