#include "analyses/lista_report.h"

#include <QtGui/QColor>

#include "platform/report/report.h"

namespace analyses {

using namespace platform::report;

QString osszegMaszk() { return QStringLiteral("### ### ### ##0.00"); }

ListaOszlop szamOszlop(int tag, const QString& cim, const QString& mezo, bool osszeg)
{
    return {tag, cim, mezo, osszegMaszk(), osszeg, true};
}

namespace {

double contentWidthPx(const Report& r) { return mmToPx(r.pageSize().width() - r.margins.left - r.margins.right); }

struct Placement {
    double colWidth = 0;
    double x(int i) const { return i * (colWidth + 2); }
};

Placement placement(const Report& r, int columns)
{
    const double w = contentWidthPx(r);
    return {columns > 0 ? (w - 2.0 * (columns - 1)) / columns : w};
}

int indexOf(const ListaReportLeiras& l, int tag)
{
    for (size_t i = 0; i < l.oszlopok.size(); ++i)
        if (l.oszlopok[i].tag == tag) return int(i);
    return -1;
}

} // namespace

QString osszegNev(const Band& band, int tag)
{
    return (band.kind() == BandKind::GroupFooter ? QStringLiteral("QRExpr_GF") : QStringLiteral("QRExpr_Sum"))
           + QString::number(tag);
}

std::unique_ptr<Report> listaReport(const ListaReportLeiras& l)
{
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep2"));
    r->title = QStringLiteral("Bizonylatok listája");
    r->printIfEmpty = true;
    r->setPaper(PaperSize::A4);
    r->setOrientation(l.fekvo ? Orientation::Landscape : Orientation::Portrait);
    const double w = contentWidthPx(*r);
    Band& head = r->addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand"), pxToMm(64));
    Control& t = head.addLabel(QStringLiteral("QRLabel_Cim"), l.cim, {});
    t.setPixelGeometry(0, 0, w, 22);
    t.font = reportFont(12, true);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = head.addLabel(QStringLiteral("QRLabel_Alcim"), QString(), {});
    sub.setPixelGeometry(0, 24, w, 18);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    head.addLabel(QStringLiteral("QRLabel_szuro"), QStringLiteral("szűrő: "), {}).setPixelGeometry(0, 44, w, 18);

    Band& header = r->addBand(BandKind::ColumnHeader, l.headerBand, pxToMm(20));
    Band* gf = nullptr;
    const Placement p = placement(*r, int(l.oszlopok.size()));
    if (!l.csoportMezo.isEmpty()) {
        Band& gh = r->addGroup(l.csoportMezo, l.csoportFej, pxToMm(18), l.csoportLab, pxToMm(18));
        gf = gh.groupFooter;
        gh.color = QColor::fromRgb(0xDC, 0xDC, 0xDC);
        if (gf) gf->color = gh.color;
        Control& g = gh.addDataText(QStringLiteral("QRDBText_Csoport"), l.csoportFejMezo, {});
        const int at = qMax(0, indexOf(l, l.csoportFejTag));
        g.setPixelGeometry(p.x(at), 0, p.colWidth * 4, 16);
        g.font = reportFont(8, true);
        g.tag = l.csoportFejTag;
    }
    Band& detail = r->addBand(BandKind::Detail, l.detailBand, pxToMm(18));
    Band& summary = r->addBand(BandKind::Summary, l.summaryBand, pxToMm(20));
    summary.addLabel(QStringLiteral("QRLabel_Vegosszesen"), l.osszegCimke, {}).setPixelGeometry(0, 2, 90, 16);
    for (size_t i = 0; i < l.oszlopok.size(); ++i) {
        const ListaOszlop& c = l.oszlopok[i];
        const bool right = c.osszeg || c.szam;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(c.tag), c.cim, {});
        h.setPixelGeometry(p.x(int(i)), 0, p.colWidth, 18);
        h.font = reportFont(8, true);
        h.tag = c.tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(c.tag), c.mezo, {}, c.maszk);
        d.setPixelGeometry(p.x(int(i)), 0, p.colWidth, 16);
        d.font = reportFont(8);
        d.tag = c.tag;
        if (right) d.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        if (!c.osszeg) continue;
        for (Band* b : {&summary, gf}) {
            if (!b) continue;
            Control& s = b->addControl(ControlKind::Sum, osszegNev(*b, c.tag), {});
            s.field = c.mezo;
            s.mask = c.maszk.isEmpty() ? osszegMaszk() : c.maszk;
            s.tag = c.tag;
            s.font = reportFont(8, true);
            s.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
            s.setPixelGeometry(p.x(int(i)), 2, p.colWidth, 16);
        }
    }
    return r;
}

void addOsszegKifejezes(Report& r, const ListaReportLeiras& l, int tag, std::function<QString(Band&)> text)
{
    const Placement p = placement(r, int(l.oszlopok.size()));
    const int at = qMax(0, indexOf(l, tag));
    std::vector<Band*> bands{r.band(l.summaryBand)};
    if (!l.csoportLab.isEmpty()) bands.push_back(r.band(l.csoportLab));
    for (Band* b : bands) {
        if (!b) continue;
        Control& e = b->addControl(ControlKind::ExprMemo, osszegNev(*b, tag), {});
        e.tag = tag;
        e.font = reportFont(8, true);
        e.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        e.setPixelGeometry(p.x(at), 2, p.colWidth, 16);
        e.expression = [b, text] { return text(*b); };
    }
}

void setFejSzovegek(Report& r, const QString& alcim, const QString& szuroSor)
{
    r.relabel(QStringLiteral("QRLabel_Alcim"), alcim);
    r.relabel(QStringLiteral("QRLabel_szuro"), szuroSor);
}

} // namespace analyses
