/*
 * Turns a list description into a landscape A4 report and hands it to the list-report dialog.
 * BuildCashListReport creates the bands first, then walks the visible columns once, placing the
 * heading, the data field and any sums of a column at the same x position. RunCashListReport
 * builds the report and then finds the bands again by name, so the band names in the two functions
 * must agree. The report refers to the caller's rows, which must stay alive as long as it is used.
 */
#include "cash/desk/window/cash_list_report.h"

#include "data/windows/master_editor.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using namespace platform::report;

namespace cash {

namespace {

const QString kMoneyMask = QStringLiteral("###,###,###,###,##0.00");

QFont reportFont(double pt, bool bold)
{
    QFont f;
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

} // namespace

void BuildCashListReport(const CashListReport& list, MemoryDataSource& rows, Report& r)
{
    r.setName(list.name);
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    r.dataSource = &rows;
    // The usable width depends on paper and orientation, so both are set before it is computed.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);

    // The 84 pixels hold four lines starting at 0, 24, 44 and 64; the last one, used by
    // titleRightText, ends at 82.
    Band& head = r.addBand(BandKind::Title, QStringLiteral("TitleBand1"), pxToMm(84));
    Control& title = head.addLabel(QStringLiteral("QRLabel_cim"), list.title, {});
    title.setPixelGeometry(0, 0, w, 22);
    title.font = reportFont(12, true);
    title.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = head.addLabel(QStringLiteral("QRLabel_alcim"), list.subtitle, {});
    sub.setPixelGeometry(0, 24, w, 18);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    head.addLabel(QStringLiteral("QRLabel_szuro"), list.filter, {}).setPixelGeometry(0, 44, w, 18);

    // A hidden column is dropped before layout, so it takes no width, number or sum. The pointers
    // refer into list.columns, which must not change meanwhile.
    std::vector<const CashListColumn*> shown;
    for (const CashListColumn& c : list.columns)
        if (c.field != list.hiddenField) shown.push_back(&c);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), pxToMm(20));
    Band* groupHeader = nullptr;
    Band* groupFooter = nullptr;
    if (!list.groupField.isEmpty()) {
        groupHeader = &r.addGroup(list.groupField, QStringLiteral("QRGroup1"), pxToMm(20), QStringLiteral("GroupFooterBand1"),
                                  pxToMm(20));
        // Stays null without a group field, and the column loop uses that to decide whether to add
        // group sums.
        groupFooter = groupHeader->groupFooter;
        Control& g = groupHeader->addDataText(QStringLiteral("QRDBText_csoport"), list.groupHeaderField, {});
        g.setPixelGeometry(0, 0, w, 18);
        g.font = reportFont(9, true);
    }
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), pxToMm(18));
    // The first 22 pixels are for the sums, then 18 for each text line. Two lines give 58 pixels,
    // with the texts at 22 and 40.
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), pxToMm(22 + 18 * list.summaryLines.size()));
    summary.addLabel(QStringLiteral("QRLabel_osszesen"), QStringLiteral("Teljes összeg:"), {}).setPixelGeometry(0, 2, 120, 18);

    double x = 0;
    int tag = 0;
    for (const CashListColumn* c : shown) {
        // Numbering starts at 1, and the heading and data field of a column share the tag as well
        // as the number in their names.
        ++tag;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(tag), c->title, {});
        h.setPixelGeometry(x, 0, c->widthPx, 18);
        h.font = reportFont(8, true);
        h.tag = tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(tag), c->field, {}, c->money ? kMoneyMask : QString());
        d.setPixelGeometry(x, 0, c->widthPx, 16);
        d.font = reportFont(8, false);
        d.tag = tag;
        if (c->money) {
            h.alignment = d.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
            // The summary sum is never reset and runs over the whole list, while the group footer
            // sum is reset after printing so that the next group starts from zero.
            const auto sum = [&](Band& band, const QString& name, bool reset) {
                Control& s = band.addControl(ControlKind::Sum, name, {});
                s.field = c->field;
                s.mask = kMoneyMask;
                s.resetAfterPrint = reset;
                s.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
                s.font = reportFont(8, true);
                s.setPixelGeometry(x, 2, c->widthPx, 16);
            };
            sum(summary, QStringLiteral("QRExpr_osszesen%1").arg(tag), false);
            if (groupFooter) sum(*groupFooter, QStringLiteral("QRExpr_csoport%1").arg(tag), true);
        }
        // Leaves a gap of 4 pixels: columns 80 and 100 wide start at 0 and 84, and the next at
        // 188. The loop that finds the last money column repeats this step and must match it.
        x += c->widthPx + 4;
    }
    if (!list.titleRightText.isEmpty()) {
        // Over the last money column: the journal's opening balance.
        double right = 0, width = 80;
        double cx = 0;
        for (const CashListColumn* c : shown) {
            if (c->money) {
                right = cx;
                width = c->widthPx;
            }
            cx += c->widthPx + 4;
        }
        // The label is 60 wide and starts 64 to the left of the value, which leaves the same 4
        // pixel gap.
        head.addLabel(QStringLiteral("QRLabel_nyito"), list.titleRightLabel, {}).setPixelGeometry(right - 64, 64, 60, 18);
        Control& v = head.addLabel(QStringLiteral("QRLabel_nyito_ertek"), list.titleRightText, {});
        v.setPixelGeometry(right, 64, width, 18);
        v.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < list.summaryLines.size(); ++i)
        summary.addLabel(QStringLiteral("QRLabel_osszegzes%1").arg(i + 1), list.summaryLines[i], {})
            .setPixelGeometry(0, 22 + 18 * i, w, 16);
    master::addListFooter(r, pxToMm(w));
    // Looked up only after the footer has been added, and skipped if the report has no control of
    // that name.
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")))
        o->caption = list.tulajdonos;
}

// The report is local and ends with this call; `rows` stays the caller's.
void RunCashListReport(const CashListReport& list, MemoryDataSource& rows)
{
    Report r(list.name);
    BuildCashListReport(list, rows, r);
    master::runListReport(r, rows, list.reportNumber, r.band(QStringLiteral("ColumnHeaderBand1")),
                          r.band(QStringLiteral("DetailBand1")), r.band(QStringLiteral("SummaryBand1")));
}

} // namespace cash
