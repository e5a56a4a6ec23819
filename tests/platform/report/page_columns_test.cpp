// A report printed in columns of rows: the rows fill the first column down,
// then the next, then a new page; the column titles head every column and
// the bands that span the page keep their place.

#include <gtest/gtest.h>

#include "platform/report/report.h"

using namespace platform::report;

namespace {

struct ColumnCase {
    const char* what;
    int columns;
    int rows;
    int pages;
    // Left edge (mm) of the detail rows in order, by column: rows per column.
    int perColumn;
};

TEST(PageColumns, RowsFillEachColumnDownThenTheNextThenANewPage)
{
    ASSERT_TRUE(loadReportFonts());
    // A5 page, 10 mm margins, 20 mm page header, 10 mm column header and
    // 10 mm rows: (210 - 20 - 20 - 10) / 10 = 16 rows fit in a column.
    const ColumnCase cases[] = {
        {"one column as before", 1, 20, 2, 16},
        {"two columns: 32 rows a page", 2, 40, 2, 16},
        {"two columns, rows that fit on one page", 2, 20, 1, 16},
        {"three columns", 3, 50, 2, 16},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        r.setPaper(PaperSize::A5);
        r.pageColumns = c.columns;
        r.columnSpace = 6;
        MemoryDataSource rows;
        rows.setFields({"n"});
        for (int i = 1; i <= c.rows; ++i) rows.addRow({i});
        r.dataSource = &rows;
        r.addBand(BandKind::PageHeader, "PageHeaderBand", 20).addLabel("Cim", "Lista", {0, 0, 120, 8});
        r.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 10).addLabel("Fej", "Szám", {0, 0, 20, 8});
        r.addBand(BandKind::Detail, "QRBand_Detail", 10).addDataText("Sor", "n", {0, 0, 20, 8});
        r.addBand(BandKind::Summary, "SummaryBand", 10).addLabel("Vege", "Vége", {0, 0, 20, 8});
        const double width = (148 - 20 - 6.0 * (c.columns - 1)) / c.columns;
        EXPECT_NEAR(r.columnWidth(), width, 1e-9);

        const Document d = r.layout();
        ASSERT_EQ(int(d.pages.size()), c.pages);
        int n = 0;
        for (size_t p = 0; p < d.pages.size(); ++p) {
            int headers = 0, titles = 0;
            for (const PageItem& it : d.pages[p].items) {
                if (it.control == QLatin1String("Cim")) {
                    ++titles;
                    EXPECT_NEAR(it.rect.left(), 10, 1e-9);
                }
                if (it.control == QLatin1String("Fej")) {
                    EXPECT_NEAR(it.rect.left(), 10 + headers * (width + 6), 1e-9);
                    EXPECT_NEAR(it.rect.top(), 30, 1e-9);
                    ++headers;
                }
                if (it.control != QLatin1String("Sor")) continue;
                ++n;
                ASSERT_EQ(it.text, QString::number(n));
                const int slot = (n - 1) % (c.columns * c.perColumn);
                const int column = slot / c.perColumn, row = slot % c.perColumn;
                EXPECT_NEAR(it.rect.left(), 10 + column * (width + 6), 1e-9) << n;
                EXPECT_NEAR(it.rect.top(), 40 + row * 10, 1e-9) << n;
            }
            EXPECT_EQ(titles, 1);
            EXPECT_GE(headers, 1);
        }
        EXPECT_EQ(n, c.rows);
    }
}

} // namespace
