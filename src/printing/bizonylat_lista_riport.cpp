/*
 * Builds the printable list of a document register from a caller's description and supplies the
 * common columns such a list starts with. bizonylatListaOszlopok yields columns in the form the
 * description takes; bizonylatListaRiport turns each into a header caption, a data text and, for
 * summed columns, totals. The controls of one column share a tag, which lets the group footer
 * follow the detail band at print time. Nothing prints here: the hooks set on the bands read the
 * data source later, so the source must outlive the printing.
 */
#include "printing/bizonylat_lista_riport.h"

#include <cstring>

#include "data/windows/rules/master_editor.h"
#include "platform/report/data_source.h"

namespace printing {

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;

namespace {

// A 4 mm text row set 0.5 mm down: in the 5 mm header band it ends at 4.5 mm, clear of the bottom
// frame line. The control is returned so that the caller can tag it.
Control& cimke(Band& b, const QString& name, const QString& caption, double x, double w)
{
    Control& c = b.addLabel(name, caption, QRectF(x, 0.5, w, 4));
    c.font.setPointSizeF(7);
    return c;
}

} // namespace

// No hook captures l: they hold l.forras and the detail band by pointer, so they do not depend on
// the description once this returns.
std::unique_ptr<Report> bizonylatListaRiport(const BizonylatListaLeiras& l)
{
    auto report = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *report;
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Portrait);
    r.dataSource = l.forras;
    const double szeles = r.columnWidth();

    Band& fej = r.addBand(l.fejFajta, QStringLiteral("QRBand_Title"), 20);
    Control& t = fej.addLabel(QStringLiteral("QRLabelT"), l.cim, QRectF(0, 0, szeles, 7));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& alcim = fej.addLabel(QStringLiteral("QRLabel_Alcim"), l.alcim, QRectF(0, 7.5, szeles, 5));
    alcim.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& szuro = fej.addLabel(QStringLiteral("QRLabel_szuro"), l.szuro, QRectF(0, 13, szeles, 6));
    szuro.wordWrap = true;
    szuro.autoStretch = true;
    szuro.font.setPointSizeF(7);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand_Header"), 5);
    header.frame.bottom = true;
    Band* gf = nullptr;
    if (l.devizaCsoport)
        gf = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup_Deviza"), 0.1, QStringLiteral("QRBand_GF1"), 5)
                 .groupFooter;
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 5);
    summary.frame.top = true;
    master::ListFooterLook footer;
    footer.band = QStringLiteral("QRBand_PageFooter");
    footer.bandHeightMm = 5;
    footer.owner = l.tulajdonosSor;
    footer.ownerGapPx = 263;
    footer.timeControl = QStringLiteral("QRSysData_Datum");
    footer.timeMask = QStringLiteral("yyyy.MM.dd.");
    footer.topMm = 0.5;
    footer.rowMm = 4;
    footer.fontPt = 7;
    master::addListFooter(r, szeles, footer);

    double x = 0;
    // Starts at 1 because the group footer's hook takes a tag of 0 or less as a control that
    // belongs to no column.
    int tag = 1;
    for (std::size_t i = 0; i < l.oszlopDb; ++i) {
        const BizonylatListaOszlop& o = l.oszlopok[i];
        const double w = platform::report::pxToMm(o.szelesseg);
        const QString mezo = QString::fromLatin1(o.mezo);
        // Captions are decoded as UTF-8 because they hold letters, such as the last one of
        // "Fiz.határidő", that Latin-1 lacks.
        cimke(header, QStringLiteral("QRLabel_") + mezo, QString::fromUtf8(o.felirat), x, w).tag = tag;
        Control& dt = detail.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(x, 0, w, 4));
        dt.tag = tag;
        dt.font.setPointSizeF(7);
        if (o.osszeg) {
            dt.alignment = Qt::AlignRight | Qt::AlignVCenter;
            dt.mask = QStringLiteral("###,###,##0.00");
            // One sum for the whole list and, when grouped, one per currency; gf is null
            // otherwise. The prefix keeps their names apart: kedvezmeny gives QRExpr_kedvezmeny
            // and QRExpr_GF_kedvezmeny.
            for (Band* b : {&summary, gf}) {
                if (!b) continue;
                Control& s = b->addControl(ControlKind::Sum, (b == gf ? QStringLiteral("QRExpr_GF_") : QStringLiteral("QRExpr_")) + mezo,
                                           QRectF(x, 0.5, w, 4));
                s.field = mezo;
                s.tag = tag;
                s.mask = QStringLiteral("###,###,##0.00");
                s.alignment = Qt::AlignRight | Qt::AlignVCenter;
                s.font.setPointSizeF(7);
                s.font.setBold(true);
            }
        }
        x += w;
        ++tag;
    }
    summary.addLabel(QStringLiteral("QRLabel_Teljes"), QStringLiteral("Teljes összeg:"), QRectF(0, 0.5, 30, 4)).font.setBold(true);
    platform::report::DataSource* src = l.forras;
    if (gf) {
        Control& c = gf->addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_Deviza"), QRectF(0, 0.5, 30, 4));
        c.expression = [src] { return src->value(QStringLiteral("deviza_nev")).toString() + QStringLiteral(" részösszeg:"); };
        c.font.setBold(true);
        // The currency sub-totals stand under their columns wherever the
        // list-report engine has put them, and only under the columns printed.
        Band* det = &detail;
        gf->beforePrint = [det](Band& b, bool&) {
            for (const auto& c : b.controls()) {
                if (c->tag <= 0) continue;
                for (const auto& d : det->controls()) {
                    if (d->tag != c->tag) continue;
                    // The order matters: setLeft keeps the right edge and so alters the width. A
                    // sum at 10 with width 20 moved to 40 has width -10 until setWidth gives it
                    // the detail control's width, say 15, ending at 55.
                    c->geometry.setLeft(d->geometry.left());
                    c->geometry.setWidth(d->geometry.width());
                    c->enabled = d->enabled;
                }
            }
        };
    }
    detail.beforePrint = [src](Band& b, bool&) {
        const bool torolt = src->value(QStringLiteral("torolve")).toInt() == 1;
        // Set on each row, false included, because the same controls print the next row and would
        // otherwise stay struck out after a deleted one.
        for (const auto& c : b.controls()) c->font.setStrikeOut(torolt);
    };
    return report;
}

// The pointers in both lists are stored, not copied, so the strings have to live as long as the
// returned columns are used; string literals do.
std::vector<BizonylatListaOszlop> bizonylatListaOszlopok(
    std::initializer_list<std::pair<const char*, const char*>> atnevezes,
    std::initializer_list<BizonylatListaOszlop> tobb)
{
    static const BizonylatListaOszlop alap[] = {
        {"mozgasnem", "Mozgásnem", 70, false},
        {"datum", "Dátum", 64, false},
        {"bizonylatszam", "Bizonylatszám", 90, false},
        {"raktar_mozgas_bizonylat", "Rk.mozg.biz.", 80, false},
        {"netto_arbevetel_vegosszeg_huf", "Nettó (HUF)", 80, true},
        {"brutto_arbevetel_vegosszeg_huf", "Bruttó (HUF)", 80, true},
        {"nev", "Név", 140, false},
        {"telepules", "Település", 80, false},
        {"cim", "Cím", 120, false},
        {"atvevo", "Munkatárs", 80, false},
        {"bizonylat_fajta_nev", "Bizonylat fajta", 90, false},
        {"ajanlat_elfogadva", "Ajánlat elfogadva", 60, false},
        {"fizetesmod_szla", "Fizetésmód", 70, false},
        {"netto_arbevetel_vegosszeg", "Nettó", 80, true},
        {"brutto_arbevetel_vegosszeg", "Bruttó", 80, true},
        {"kelte", "Kelte", 64, false},
        {"fiz_hatarido", "Fiz.határidő", 64, false},
        {"telj_datum", "Telj.dátum", 64, false},
        {"projekt", "Projekt", 60, false},
        {"kedvezmeny", "Kedvezmény", 70, true},
        {"kedvezmeny_huf", "Kedvezmény (HUF)", 70, true},
        {"partner_kod", "Partner kód", 50, false},
        {"partner_szoveges_kod", "Partner kódmező", 70, false},
        {"sztorno_info", "Sztornó info", 90, false},
        {"megjegyzes_text", "Megjegyzés", 140, false},
    };
    std::vector<BizonylatListaOszlop> v(std::begin(alap), std::end(alap));
    // Only the common columns are renamed, since tobb is appended afterwards with its fields as
    // given. The match is case-sensitive and the caption stays. Later pairs are tried against the
    // new name, so {a, b} followed by {b, c} ends in c.
    for (BizonylatListaOszlop& o : v)
        for (const auto& [mezo, sajat] : atnevezes)
            if (std::strcmp(o.mezo, mezo) == 0) o.mezo = sajat;
    v.insert(v.end(), tobb);
    return v;
}

} // namespace printing
