#include "planning/stocktaking/window/leltar_lista_jelentes.h"

#include "data/dm.h"
#include "data/ini_funct_names.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace planning::stocktaking {

void leltarListaJelentes(const LeltarJelentes& j)
{
    using namespace platform::report;
    const master::ListReportRunner& run = master::listReportRunner();
    if (!run) return;
    Report r(j.nev);
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(64));
    Control& title = head.addLabel(QStringLiteral("QRLabel_cim"), QStringLiteral("Leltár lista"), {});
    title.setPixelGeometry(0, 0, w, 22);
    title.font = reportFont(12, true);
    title.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = head.addLabel(QStringLiteral("QRLabel_alcim"),
                                 QStringLiteral("/ A lista ") + j.sorrend + QStringLiteral(" sorrendben készült /"), {});
    sub.setPixelGeometry(0, 24, w, 18);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& filter = head.addLabel(QStringLiteral("QRLabel_szuro"), j.szuro, {});
    filter.setPixelGeometry(0, 44, w, 18);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), pxToMm(20));
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), pxToMm(18));
    double x = 0;
    int tag = 0;
    for (const LeltarJelentesOszlop& c : j.oszlopok) {
        ++tag;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(tag), c.cim, {});
        h.setPixelGeometry(x, 0, c.szelesseg, 18);
        h.font = reportFont(8, true);
        h.tag = tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(tag), c.mezo, {}, c.maszk);
        d.setPixelGeometry(x, 0, c.szelesseg, 16);
        d.font = reportFont(8);
        d.tag = tag;
        x += c.szelesseg + 2;
    }
    if (j.savok) j.savok(r, detail);
    master::addListFooter(r, pxToMm(w));
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), pxToMm(18));
    Control& total = summary.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_osszesen"), {});
    total.setPixelGeometry(0, 0, w, 16);
    total.expression = [osszegek = j.osszegek] { return osszegek.join(QStringLiteral("   ")); };
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")))
        o->caption = IniFunct::GetTulajdonosLine(TDM::instance().ZConnection);
    r.dataSource = j.forras;
    struct Detach {
        Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{r};
    master::ListReportRequest req;
    req.report = &r;
    req.headerBand = &header;
    req.detailBand = &detail;
    req.summaryBand = &summary;
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = 36;
    run(req);
}

} // namespace planning::stocktaking
