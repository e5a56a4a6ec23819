/*
 * Builds reports in memory, lays them out into documents, and checks the resulting pages by item
 * text, position, band and count. Rows come from memory sources; a report holds bands, bands hold
 * controls, and layout turns them into pages of drawn items that a small lookup helper collects by
 * control name. The fixture prepares one large two-level grouped list for the tests that need
 * every band kind, and the remaining tests build small reports of their own. Changes to bands,
 * controls or data have to be made before the layout call whose document is examined. One test
 * also writes a PDF and reads it back with the pdfinfo and pdftotext command line programs.
 */
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/report/painter.h"
#include "platform/report/report.h"

using namespace platform::report;
using platform::Decimal;

namespace {

// Runs an outside program, waits up to 60 seconds, and returns what it wrote to standard output,
// read as UTF-8. Exit code and error output are not looked at, so a program that cannot be started
// yields an empty string and shows up as a failed text check in the caller.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The parse result is dereferenced without a check, so pass only literals that are valid decimals.
Decimal dec(const char* s) { return *Decimal::parse(std::string_view(s)); }

// An invoice-like list: two regions, each with two branches, each with a
// few lines; some lines carry a long remark printed in a child band that
// grows, every line has sub-lines of its own.
class BandedReportTest : public ::testing::Test {
protected:
    // Google Test makes a new fixture object for each test, so a test may change bands, rows or
    // flags without affecting the others.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no layout is judged with
        // missing fonts; memo heights and line breaks depend on them.
        ASSERT_TRUE(loadReportFonts());
        // The order of these names fixes the order of the values in each addRow call below.
        rows.setFields({"kod", "regio", "fiok", "nev", "osszeg", "megjegyzes"});
        // Runs on from 1 to 24 across the branches, six rows to each: 1-6, 7-12, 13-18 and 19-24.
        // It is both the key for the sub-lines and the factor of the amount, so the expected sums
        // follow from it.
        int kod = 0;
        for (QString regio : {"Észak", "Dél"})
            for (QString fiok : {"Első", "Második"})
                for (int i = 1; i <= 6; ++i) {
                    ++kod;
                    // Only the third row of each branch has a remark, which makes rows 3, 9, 15
                    // and 21. Repeating the sentence three times makes it far too long for one
                    // line of the 80 mm memo.
                    QString remark = i == 3 ? QStringLiteral("Hosszú megjegyzés, amely több sorba tördelődik, "
                                                             "mert sokkal szélesebb a mezőnél. ").repeated(3)
                                            : QString();
                    rows.addRow({kod, regio, fiok, QStringLiteral("Tétel %1").arg(kod),
                                 QVariant::fromValue(Decimal(kod) * dec("10.25")), remark});
                }
        // "fej" holds the "kod" of the master row. The condition below leaves one sub-line each
        // for rows 1, 5, 9, 13, 17 and 21, so the other masters have none and the empty case is
        // covered too.
        subRows.setFields({"fej", "sor"});
        for (int k = 1; k <= 24; ++k)
            if (k % 4 == 1) subRows.addRow({k, QStringLiteral("alsor %1").arg(k)});

        report.setName(QStringLiteral("QuickRep_proba"));
        report.title = QStringLiteral("Próba jelentés");
        // The report keeps a pointer to the source, so rows must stay alive for as long as the
        // report is laid out.
        report.dataSource = &rows;
        // A fixed time makes the footer text predictable. The single-digit minute and second also
        // show that the mask pads with zeros.
        report.printTime = QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9));

        Band& title = report.addBand(BandKind::Title, "TitleBand", 20);
        title.addLabel("QRLabel_cim", "Próba jelentés", {0, 0, 100, 10}).font = reportFont(14, true);
        Band& ph = report.addBand(BandKind::PageHeader, "PageHeaderBand", 10);
        ph.addLabel("QRLabel_fej", "Fejléc", {0, 0, 50, 6});
        // %1 becomes the page number and %2 the page count of the whole document, as in "Lap:
        // 1/3".
        ph.addControl(ControlKind::PageNumber, "QRSysData_lap", {150, 0, 40, 6}).caption = "Lap: %1/%2";
        Band& ch = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 8);
        ch.addLabel("QRLabel_nev", "Megnevezés", {0, 0, 60, 6});
        ch.addLabel("QRLabel_osszeg", "Összeg", {100, 0, 40, 6});
        // Groups are added from the outside in: the region first, then the branch within it. Each
        // call also creates the footer, which is reached through groupFooter of the returned
        // header band.
        Band& g1 = report.addGroup("regio", "GroupHeader1", 8, "GroupFooter1", 8);
        g1.addDataText("QRDBText_regio", "regio", {0, 0, 60, 6});
        Band& g2 = report.addGroup("fiok", "GroupHeader2", 7, "GroupFooter2", 7);
        g2.addDataText("QRDBText_fiok", "fiok", {5, 0, 60, 6});
        g1.groupFooter->addDataText("QRDBText_regio_lab", "regio", {0, 0, 60, 6});
        Control& s1 = g1.groupFooter->addControl(ControlKind::Sum, "QRExpr_regio", {100, 0, 40, 6});
        s1.field = "osszeg";
        // In the mask the comma marks digit grouping and the point the decimals, while the printed
        // text uses the Hungarian signs: 2275.5 comes out as "2 275,50".
        s1.mask = "###,###,##0.00";
        Control& s2 = g2.groupFooter->addControl(ControlKind::Sum, "QRExpr_fiok", {100, 0, 40, 6});
        s2.field = "osszeg";
        s2.mask = "###,###,##0.00";

        Band& detail = report.addBand(BandKind::Detail, "DetailBand", 6);
        detail.addControl(ControlKind::LineNumber, "QRSysData_sor", {0, 0, 8, 6});
        detail.addDataText("QRDBText_nev", "nev", {10, 0, 60, 6});
        detail.addDataText("QRDBText_osszeg", "osszeg", {100, 0, 40, 6}, "###,###,##0.00");

        Band& child = report.addChild(detail, "ChildBand1", 5);
        Control& memo = child.addDataText("QRDBMemo_megj", "megjegyzes", {10, 0, 80, 5});
        memo.wordWrap = true;
        memo.autoStretch = true;
        // Asked for each detail row while that row is current in the source, so the remark tested
        // belongs to the line just printed. Setting print to false drops the band for that row
        // only.
        child.beforePrint = [this](Band&, bool& print) { print = !rows.value("megjegyzes").toString().isEmpty(); };

        Band& sub = report.addBand(BandKind::SubDetail, "SubDetailBand", 5);
        sub.source = &subRows;
        // Narrows the sub-lines to the current master row. The key is copied into the filter
        // because the filter stays in subRows after this function returns. With "kod" 5 only
        // "alsor 5" passes; with 6 nothing does.
        sub.prepare = [this] {
            const qlonglong master = rows.value("kod").toLongLong();
            subRows.setFilter([master](const MemoryDataSource& s, int r) { return s.valueAt(r, "fej").toLongLong() == master; });
        };
        sub.addDataText("QRDBText_sor", "sor", {20, 0, 60, 5});

        Band& summary = report.addBand(BandKind::Summary, "SummaryBand", 10);
        summary.addLabel("QRLabel_ossz", "Összesen:", {60, 0, 30, 6});
        Control& total = summary.addControl(ControlKind::Sum, "QRExpr_ossz", {100, 0, 40, 6});
        total.field = "osszeg";
        total.mask = "###,###,##0.00";
        Band& pf = report.addBand(BandKind::PageFooter, "PageFooterBand", 8);
        // "mm" stands for the month and "nn" for the minutes here, unlike in Qt's own date
        // formats, where "mm" means minutes.
        pf.addControl(ControlKind::DateTime, "QRSysData_ido", {0, 0, 60, 6}).mask = "yyyy.mm.dd hh:nn:ss";
    }

    // Pages need three; the bands are tall enough for that.
    void makeTall()
    {
        // Twice the 6 mm set up in the fixture. The layout reads the height, so call this before
        // report.layout().
        report.band("DetailBand")->height = 12;
    }

    // Declared before the report, so they are destroyed after it and its pointers to them do not
    // outlive the data.
    MemoryDataSource rows, subRows;
    Report report;
};

// Collects the items drawn by one control, in page order and then in drawing order, each with its
// page number counted from 1. The pointers lead into the document passed in, so it must outlive
// the result and its pages must not change meanwhile; do not pass a temporary and keep the list.
std::vector<std::pair<int, const PageItem*>> itemsOf(const Document& d, const QString& control)
{
    std::vector<std::pair<int, const PageItem*>> out;
    for (int p = 0; p < d.pageCount(); ++p)
        for (const PageItem& it : d.pages[size_t(p)].items)
            if (it.control == control) out.emplace_back(p + 1, &it);
    return out;
}

TEST_F(BandedReportTest, EveryBandKindLandsWhereThePageRulesPutIt)
{
    makeTall();
    Document d = report.layout();
    ASSERT_EQ(d.pageCount(), 3);

    // Title only on the first page, between page header and column header;
    // the headers repeat on each page, the footer sits on the page bottom.
    auto titles = itemsOf(d, "QRLabel_cim");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].first, 1);
    // Top margin 10 plus page header 10.
    EXPECT_DOUBLE_EQ(titles[0].second->rect.top(), 20.0);
    auto colHeads = itemsOf(d, "QRLabel_nev");
    ASSERT_EQ(colHeads.size(), 3u);
    // The title's 20 mm pushes the column header down on the first page: 10 + 10 + 20. The later
    // pages have no title, so there it starts at 20.
    EXPECT_DOUBLE_EQ(colHeads[0].second->rect.top(), 40.0);
    EXPECT_DOUBLE_EQ(colHeads[1].second->rect.top(), 20.0);
    EXPECT_DOUBLE_EQ(colHeads[2].second->rect.top(), 20.0);
    auto footers = itemsOf(d, "QRSysData_ido");
    ASSERT_EQ(footers.size(), 3u);
    for (auto& [page, it] : footers) {
        // Page height less the bottom margin and the footer's own height, which is 279. The same
        // number bounds the body bands further down.
        EXPECT_DOUBLE_EQ(it->rect.top(), 297.0 - 10 - 8);
        EXPECT_EQ(it->text, "2026.03.15 14:05:09");
    }
    auto pageNos = itemsOf(d, "QRSysData_lap");
    ASSERT_EQ(pageNos.size(), 3u);
    EXPECT_EQ(pageNos[0].second->text, "Lap: 1/3");
    EXPECT_EQ(pageNos[2].second->text, "Lap: 3/3");

    // No body band runs into the page footer.
    for (const Page& p : d.pages)
        for (const PageItem& it : p.items)
            if (it.band != "PageFooterBand") {
                // The small allowance absorbs rounding in the added-up heights.
                EXPECT_LE(it.rect.bottom(), 279.0 + 1e-6) << it.control.toStdString();
            }

    // Group sums: the inner group of the first region's first branch holds
    // rows 1-6, the region rows 1-12, the total rows 1-24 (times 10.25).
    auto branch = itemsOf(d, "QRExpr_fiok");
    // Four, though there are only two branch names: both names occur under each region, and every
    // run of rows gets its own footer. Sums start again from zero for each group.
    ASSERT_EQ(branch.size(), 4u);
    EXPECT_EQ(branch[0].second->text, "215,25");   // 21 * 10.25
    EXPECT_EQ(branch[1].second->text, "584,25");   // 57 * 10.25
    auto region = itemsOf(d, "QRExpr_regio");
    ASSERT_EQ(region.size(), 2u);
    EXPECT_EQ(region[0].second->text, "799,50");   // 78 * 10.25
    EXPECT_EQ(region[1].second->text, "2 275,50"); // 222 * 10.25
    // A footer shows its own group's row, not the next group's first one.
    auto regionLabels = itemsOf(d, "QRDBText_regio_lab");
    ASSERT_EQ(regionLabels.size(), 2u);
    EXPECT_EQ(regionLabels[0].second->text, "Észak");
    EXPECT_EQ(regionLabels[1].second->text, "Dél");
    auto total = itemsOf(d, "QRExpr_ossz");
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0].first, 3);
    EXPECT_EQ(total[0].second->text, "3 075,00");  // 300 * 10.25
    // The inner footer closes before the outer one, both before the next header.
    const Page& p1 = d.pages[0];
    const PageItem* f2 = nullptr;
    const PageItem* f1 = nullptr;
    for (const PageItem& it : p1.items) {
        if (it.control == "QRExpr_fiok" && !f2) f2 = &it;
        if (it.control == "QRExpr_regio" && !f1) f1 = &it;
    }
    // Compared only if both footers landed on the first page; positions on different pages say
    // nothing about the order.
    if (f1 && f2) {
        EXPECT_LT(f2->rect.top(), f1->rect.top());
    }

    // Child band only for rows with a remark, and it grew to show the text.
    auto memos = itemsOf(d, "QRDBMemo_megj");
    ASSERT_EQ(memos.size(), 4u);
    // The memo is designed 5 mm high, so a height above 9 can only come from stretching over
    // several lines.
    for (auto& [page, it] : memos) EXPECT_GT(it->rect.height(), 9.0);
    // Sub-lines follow their master row directly (after the child band).
    auto subs = itemsOf(d, "QRDBText_sor");
    ASSERT_EQ(subs.size(), 6u);
    EXPECT_EQ(subs[0].second->text, "alsor 1");
    auto details = itemsOf(d, "QRDBText_nev");
    ASSERT_EQ(details.size(), 24u);
    // Row 1 has no remark, so no child band comes between and the distance is just the 12 mm
    // detail height.
    EXPECT_DOUBLE_EQ(subs[0].second->rect.top(), details[0].second->rect.top() + 12.0);
    // The line after a stretched memo starts below it.
    auto [memoPage, memo] = memos[0];
    // Items come in printing order, so the first detail below the memo on its page is the next
    // line, and checking that one is enough.
    for (auto& [page, it] : details)
        if (page == memoPage && it->rect.top() > memo->rect.top()) {
            EXPECT_GE(it->rect.top(), memo->rect.bottom() - 1e-6);
            break;
        }
    // Line numbers count the detail rows.
    auto lineNos = itemsOf(d, "QRSysData_sor");
    EXPECT_EQ(lineNos.back().second->text, "24");
}

TEST_F(BandedReportTest, PdfHasThePagesTitleAndText)
{
    makeTall();
    Document d = report.layout();
    QTemporaryDir dir;
    const QString file = dir.filePath("proba.pdf");
    ASSERT_TRUE(writePdf(d, file));
    const QString info = run("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Próba jelentés")) << info.toStdString();
    const QString text = run("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("Lap: 2/3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Összesen:"));
    EXPECT_TRUE(text.contains("3 075,00"));
    EXPECT_TRUE(text.contains("Hosszú megjegyzés"));
    // pdftotext ends each page with a form feed, so the count equals the number of pages.
    EXPECT_EQ(text.count(QChar('\f')), 3);
}

TEST_F(BandedReportTest, SuppressedAndDisabledBandsLeaveNoTrace)
{
    // Two ways to leave out a band: switched off beforehand, or refused by its own handler at
    // print time. Neither may leave a gap, so the column header moves up from 40 to 20, right
    // below the page header.
    report.band("SubDetailBand")->enabled = false;
    report.band("TitleBand")->beforePrint = [](Band&, bool& print) { print = false; };
    Document d = report.layout();
    EXPECT_TRUE(itemsOf(d, "QRDBText_sor").empty());
    EXPECT_TRUE(itemsOf(d, "QRLabel_cim").empty());
    EXPECT_DOUBLE_EQ(itemsOf(d, "QRLabel_nev")[0].second->rect.top(), 20.0);
}

TEST_F(BandedReportTest, EmptyDataPrintsOnlyWhenAsked)
{
    rows.clear();
    // With no rows and printIfEmpty unset the document has no pages at all, not even one with
    // headers.
    EXPECT_EQ(report.layout().pageCount(), 0);
    report.printIfEmpty = true;
    Document d = report.layout();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(itemsOf(d, "QRExpr_ossz")[0].second->text, "0,00");
    EXPECT_TRUE(itemsOf(d, "QRDBText_nev").empty());
}

TEST_F(BandedReportTest, PagePerRecordAndCopiesWithTheirNumber)
{
    report.band("SubDetailBand")->enabled = false;
    report.pagePerRecord = true;
    report.copies = 2;
    Control& copyNo = report.band("PageHeaderBand")->addControl(ControlKind::ExprMemo, "QRExpr_pld", {60, 0, 40, 6});
    // Reads currentCopy when the control is printed, not when it is set up, so the text follows
    // the copy being laid out.
    copyNo.expression = [this] { return QStringLiteral("%1. példány").arg(report.currentCopy); };
    Document d = report.layoutAllCopies();
    // 24 records with a page each, times two copies. The copies follow one another whole: pages
    // 0-23 are the first, and index 24 opens the second.
    ASSERT_EQ(d.pageCount(), 48);
    EXPECT_EQ(d.pages[0].findControl("QRExpr_pld")->text, "1. példány");
    EXPECT_EQ(d.pages[24].findControl("QRExpr_pld")->text, "2. példány");
    EXPECT_EQ(d.pages[1].findControl("QRDBText_nev")->text, "Tétel 2");
}

TEST_F(BandedReportTest, RunTimeLayoutChanges)
{
    Band& detail = *report.band("DetailBand");
    Band& summary = *report.band("SummaryBand");
    report.control("QRLabel_osszeg")->tag = 7;
    report.control("QRDBText_osszeg")->tag = 8;
    report.control("QRLabel_osszeg")->geometry = {120, 0, 30, 6};
    report.control("QRLabel_osszeg")->font = reportFont(11, true, true);
    // Passes position, size and font from the control tagged 7 to the one tagged 8, so a data
    // column follows its heading. It comes after the heading's changes because those are the
    // values to hand over.
    report.copyGeometryByTag(7, 8);
    EXPECT_DOUBLE_EQ(report.control("QRDBText_osszeg")->geometry.left(), 120.0);
    EXPECT_DOUBLE_EQ(report.control("QRDBText_osszeg")->geometry.width(), 30.0);
    EXPECT_EQ(report.control("QRDBText_osszeg")->font.family(), "Liberation Sans Narrow");
    EXPECT_TRUE(report.relabel("QRLabel_nev", "Description"));
    EXPECT_FALSE(report.relabel("nincs_ilyen", "x"));
    // The control leaves its old band, so it is found only in the new one. Printed in the summary
    // it appears once and shows the count reached by then, 24.
    detail.moveControlTo("QRSysData_sor", summary);
    EXPECT_EQ(detail.control("QRSysData_sor"), nullptr);
    ASSERT_NE(summary.control("QRSysData_sor"), nullptr);
    Document d = report.layout();
    EXPECT_EQ(itemsOf(d, "QRLabel_nev")[0].second->text, "Description");
    auto moved = itemsOf(d, "QRSysData_sor");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].second->band, "SummaryBand");
    EXPECT_EQ(moved[0].second->text, "24");
}

TEST(ReportPage, SizesOrientationAndPixels)
{
    Report r;
    EXPECT_EQ(r.pageSize(), QSizeF(210, 297));
    r.setPaper(PaperSize::A5);
    r.setOrientation(Orientation::Landscape);
    EXPECT_EQ(r.pageSize(), QSizeF(210, 148));
    r.setPaper(PaperSize::A3);
    r.setOrientation(Orientation::Portrait);
    EXPECT_EQ(r.pageSize(), QSizeF(297, 420));
    // 96 pixels make one inch, 25.4 mm. By the same scale 48 px are 12.7 mm and 19.2 px are 5.08
    // mm.
    EXPECT_DOUBLE_EQ(pxToMm(96), 25.4);
    Control c(ControlKind::Label, "x");
    c.setPixelGeometry(96, 48, 192, 19.2);
    EXPECT_DOUBLE_EQ(c.geometry.left(), 25.4);
    EXPECT_DOUBLE_EQ(c.geometry.top(), 12.7);
    EXPECT_DOUBLE_EQ(c.geometry.height(), 5.08);
}

// A receipt strip: 75 mm wide, as long as its lines need, set before the
// layout from the number of lines.
TEST(ReportPage, ReceiptRollLengthSetAtRunTime)
{
    ASSERT_TRUE(loadReportFonts());
    MemoryDataSource lines({"nev"});
    for (int i = 0; i < 40; ++i) lines.addRow({QStringLiteral("sor %1").arg(i)});
    Report r("QuickRep_nyugtabizonylat");
    r.dataSource = &lines;
    r.margins = {3, 3, 3, 3};
    r.addBand(BandKind::Detail, "DetailBand", 4).addDataText("nev", "nev", {0, 0, 60, 4});
    r.addBand(BandKind::Summary, "SummaryBand", 10).addLabel("vege", "Köszönjük!", {0, 0, 60, 6});
    // Top and bottom margins 3 + 3, forty lines of 4 and the summary of 10 give 176 mm. The last
    // band ends at 173, exactly at the bottom margin, so a shorter strip would not hold everything
    // on one page.
    r.setCustomPaper(75, 6 + 40 * 4 + 10);
    Document d = r.layout();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pages[0].size, QSizeF(75, 176));
    EXPECT_DOUBLE_EQ(d.pages[0].findControl("vege")->rect.top(), 163.0);
}

TEST(ReportData, CalculatedFieldsAndBandDecoration)
{
    MemoryDataSource rows({"menny", "ar"}, {{2, QVariant::fromValue(dec("1.5"))}, {3, QVariant::fromValue(dec("10"))}});
    // Worked out from the current row: 2 * 1.5 = 3 and 3 * 10 = 30. The quantity is a plain
    // integer and the price a Decimal, so both go through decimalOf first.
    rows.addCalculatedField("ertek", [](const MemoryDataSource& s) {
        return QVariant::fromValue(decimalOf(s.value("menny")) * decimalOf(s.value("ar")));
    });
    Report r;
    r.dataSource = &rows;
    Band& d = r.addBand(BandKind::Detail, "DetailBand", 5);
    d.color = QColor(240, 240, 240);
    d.frame.bottom = true;
    d.addDataText("ertek", "ertek", {0, 0, 20, 5}, "0.00");
    Control& sum = r.addBand(BandKind::Summary, "SummaryBand", 5).addControl(ControlKind::Sum, "s", {0, 0, 20, 5});
    sum.field = "ertek";
    Document doc = r.layout();
    // The detail values follow their mask, while the sum has none and prints as plain "33".
    EXPECT_EQ(doc.pages[0].textLines(), QStringList({"3,00", "30,00", "33"}));
    auto band = doc.pages[0].itemsOfBand("DetailBand");
    ASSERT_GE(band.size(), 3u);
    // Background first, then the frame line, then the text, so the fill cannot cover what belongs
    // on top of it.
    EXPECT_EQ(band[0]->kind, PageItem::Kind::Rect);
    EXPECT_EQ(band[0]->fill, QColor(240, 240, 240));
    EXPECT_EQ(band[1]->kind, PageItem::Kind::Line);
    // The bottom line lies at the lower edge of the first band: margin 10 plus height 5.
    EXPECT_DOUBLE_EQ(band[1]->rect.top(), 15.0);
}

TEST(ReportData, RowsReadOnDemandComeBeforeAddedRowsAndAreMadeOnlyWhenRead)
{
    MemoryDataSource rows({"nev", "osszeg"});
    rows.addRow({QStringLiteral("hozzáadott"), QVariant::fromValue(dec("0.5"))});
    int asked = 0;
    // Announces three rows whose values are fetched by row and field index, both from 0. They take
    // indexes 0-2, and the row added earlier moves to index 3. The second row has no amount, to
    // test how empty values are treated.
    rows.setRowReader(3, [&asked](int row, int field) -> QVariant {
        ++asked;
        if (field == 0) return QStringLiteral("sor %1").arg(row + 1);
        return row == 1 ? QVariant() : QVariant::fromValue(Decimal(row + 1) * dec("10"));
    });
    EXPECT_EQ(asked, 0) << "nothing is made before it is read";
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.valueAt(2, "NEV").toString(), QStringLiteral("sor 3"));
    EXPECT_EQ(rows.valueAt(3, "nev").toString(), QStringLiteral("hozzáadott"));
    EXPECT_FALSE(rows.valueAt(4, "nev").isValid());
    EXPECT_FALSE(rows.valueAt(0, "nincs").isValid());
    // Only the read of row 2 reached the reader. The added row, the index past the end and the
    // unknown field name were all answered without it.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(rows.isNumeric("osszeg"));
    EXPECT_FALSE(rows.isNumeric("nev"));

    Report r;
    r.dataSource = &rows;
    r.addBand(BandKind::Detail, "DetailBand", 5).addDataText("nev", "nev", {0, 0, 30, 5});
    Control& sum = r.addBand(BandKind::Summary, "SummaryBand", 5).addControl(ControlKind::Sum, "s", {0, 0, 20, 5});
    sum.field = "osszeg";
    // 10 + 30 + 0.5; the missing amount of "sor 2" adds nothing to the sum.
    EXPECT_EQ(r.layout().pages[0].textLines(),
              QStringList({"sor 1", "sor 2", "sor 3", "hozzáadott", "40,5"}));

    // A filter sees them as any row; stepping back from past the end.
    rows.setFilter([](const MemoryDataSource& s, int row) { return row != 1 && !s.valueAt(row, "osszeg").isNull(); });
    QStringList seen;
    for (rows.first(); !rows.eof(); rows.next()) seen << rows.value("nev").toString();
    EXPECT_EQ(seen, QStringList({"sor 1", "sor 3", "hozzáadott"}));
    // From past the end this goes to the last row that passes the filter; the next step back jumps
    // over hidden rows in the same way.
    rows.prior();
    EXPECT_EQ(rows.value("nev").toString(), QStringLiteral("hozzáadott"));
    rows.prior();
    EXPECT_EQ(rows.value("nev").toString(), QStringLiteral("sor 3"));

    // Drops the rows supplied by the reader as well as the added ones.
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(rows.isEmpty());
    rows.first();
    EXPECT_TRUE(rows.eof());
}

TEST(ReportData, NamesReadAgainFollowChangedFieldsAndCalculations)
{
    // Each name is read before and after the change, so a remembered answer
    // would show.
    MemoryDataSource rows({"a", "b"}, {{1, 2}});
    rows.first();
    // Reads the given names from the current row, with "-" for a name that gives no valid value.
    // The cursor has to stand on a row, hence first() above.
    const auto read = [&rows](const QStringList& names) {
        QStringList out;
        for (const QString& n : names) out << (rows.value(n).isValid() ? rows.value(n).toString() : QStringLiteral("-"));
        return out;
    };
    const QStringList names{"a", "b", "B", "c", "d"};
    EXPECT_EQ(read(names), QStringList({"1", "2", "2", "-", "-"}));
    // Names belong to column positions: "b" now means the first column and "c" the second, while
    // "d" has no value behind it in this row.
    rows.setFields({"b", "c", "d"});
    EXPECT_EQ(read(names), QStringList({"-", "1", "1", "2", "-"})) << "the same row under new names";
    // Differs from the field "c" only in case and still takes its place, as names are compared
    // without regard to case. It gives 1 * 10, where the field itself holds 2.
    rows.addCalculatedField("C", [](const MemoryDataSource& s) { return s.value("b").toInt() * 10; });
    EXPECT_EQ(read(names), QStringList({"-", "1", "1", "10", "-"})) << "a calculation goes before a field";
    EXPECT_TRUE(rows.isNumeric("c"));
    EXPECT_EQ(rows.valueAt(0, "c").toInt(), 2) << "valueAt reads the field itself";
    rows.addCalculatedField("c", [](const MemoryDataSource&) { return QStringLiteral("x"); });
    EXPECT_EQ(read({"c", "C"}), QStringList({"x", "x"})) << "a calculation given again replaces the former";
    EXPECT_FALSE(rows.isNumeric("c"));
}

TEST(ReportLabels, FilledColumnByColumnAfterSkippedPositions)
{
    MemoryDataSource items({"nev"});
    for (int i = 1; i <= 7; ++i) items.addRow({QStringLiteral("címke %1").arg(i)});
    Report r;
    r.dataSource = &items;
    r.margins = {5, 5, 5, 5};
    // Two columns of three labels, 90 by 40 mm, with gaps of 10 across and 5 down, and the first
    // two positions left free. That leaves four labels for the first sheet and three for the
    // second.
    r.labels = LabelSheet{2, 3, 90, 40, 10, 5, 2};
    r.addBand(BandKind::Detail, "DetailBand", 40).addDataText("nev", "nev", {2, 2, 80, 6});
    Document d = r.layout();
    ASSERT_EQ(d.pageCount(), 2);
    auto labels = itemsOf(d, "nev");
    ASSERT_EQ(labels.size(), 7u);
    // Positions 0 and 1 skipped: label 1 is the third of the first column,
    // label 2 starts the second column.
    struct Pos { int page; double x, y; };
    // Label 1 is at x = 5 + 2 = 7 and y = 5 + 2 * (40 + 5) + 2 = 97, counting margin, two label
    // steps and the text's offset. The second column adds 90 + 10 to x, giving 107.
    const Pos expect[] = {{1, 7, 97}, {1, 107, 7}, {1, 107, 52}, {1, 107, 97}, {2, 7, 7}, {2, 7, 52}, {2, 7, 97}};
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].first, expect[i].page) << i;
        EXPECT_DOUBLE_EQ(labels[i].second->rect.left(), expect[i].x) << i;
        EXPECT_DOUBLE_EQ(labels[i].second->rect.top(), expect[i].y) << i;
    }
}

TEST(ReportComposite, DocumentsJoinIntoOneJob)
{
    MemoryDataSource a({"x"}, {{1}}), b({"x"}, {{2}, {3}});
    Report r1, r2;
    r1.title = "Egyik";
    r1.dataSource = &a;
    r2.dataSource = &b;
    r1.addBand(BandKind::Detail, "D", 5).addDataText("x", "x", {0, 0, 10, 5});
    r2.addBand(BandKind::Detail, "D", 5).addDataText("x", "x", {0, 0, 10, 5});
    r2.pagePerRecord = true;
    Document all = r1.layout();
    // The appended pages follow the existing ones and the first document's title stays. One page
    // plus two single-record pages make three, so index 2 shows the second report's last row.
    all.append(r2.layout());
    ASSERT_EQ(all.pageCount(), 3);
    EXPECT_EQ(all.title, "Egyik");
    EXPECT_EQ(all.pages[2].findControl("x")->text, "3");
}

// A child put in below a band goes between it and the chain that hung there.
TEST(ReportChildren, InsertedChildPrintsRightBelowItsParent)
{
    MemoryDataSource rows({"x"}, {{1}});
    Report r;
    r.dataSource = &rows;
    Band& fej = r.addBand(BandKind::PageHeader, "Fej", 5);
    fej.addLabel("a", "A", {0, 0, 10, 5});
    r.addChild(fej, "Alatta", 5).addLabel("c", "C", {0, 0, 10, 5});
    // Called after "Alatta" is already attached, so the new band has to take over that child. The
    // chain becomes Fej, Kozotte, Alatta, at 0, 5 and 10 mm from the top of the header.
    r.insertChild(fej, "Kozotte", 5).addLabel("b", "B", {0, 0, 10, 5});
    r.addBand(BandKind::Detail, "D", 5).addDataText("x", "x", {0, 0, 10, 5});
    const Document d = r.layout();
    ASSERT_EQ(d.pageCount(), 1);
    const double a = d.pages[0].findControl("a")->rect.top();
    EXPECT_DOUBLE_EQ(d.pages[0].findControl("b")->rect.top(), a + 5);
    EXPECT_DOUBLE_EQ(d.pages[0].findControl("c")->rect.top(), a + 10);
}

} // namespace
