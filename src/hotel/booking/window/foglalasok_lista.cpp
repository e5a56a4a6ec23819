#include "hotel/booking/window/foglalasok_lista.h"

#include <QtCore/QScopeGuard>

#include "data/ini_funct_names.h"
#include "data/message_box.h"
#include "data/windows/rules/master_editor.h"
#include "hotel/booking/foglalasok.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

namespace hotel {

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;

namespace {

const QString kDevizaElotag = QStringLiteral("deviza_nev, ");

struct Oszlop {
    const char* mezo;
    const char* felirat;
    int szelesseg; // px
    bool osszeg;
};

// The printed list's columns in order.
const Oszlop kOszlopok[] = {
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
    {"statusz_szoveg", "Státusz", 80, false},
    {"szamlaszam", "Számlaszám", 90, false},
    {"erkezes_datum", "Érkezés dátum", 64, false},
};

Control& cimke(Band& b, const QString& name, const QString& caption, double x, double w)
{
    Control& c = b.addLabel(name, caption, QRectF(x, 0.5, w, 4));
    c.font.setPointSizeF(7);
    return c;
}

} // namespace

FoglalasokRiport foglalasokRiport(Foglalasok& f, const QString& szuroSor)
{
    TZQuery& Lista = f.Lista;
    FoglalasokRiport out;
    if (!Lista.isActive() || Lista.isEmpty()) return out;
    QStringList mezok;
    for (const Oszlop& o : kOszlopok) mezok << QString::fromLatin1(o.mezo);
    mezok << QStringLiteral("deviza_nev") << QStringLiteral("torolve");
    out.adat = std::make_unique<platform::report::MemoryDataSource>(mezok);
    const int vissza = Lista.recNo();
    for (Lista.first(); !Lista.eof(); Lista.next()) {
        QVariantList sor;
        for (const QString& m : mezok) {
            if (m == QLatin1String("statusz_szoveg"))
                sor << statuszSzoveg(int(Lista.fieldByName(QStringLiteral("statusz_kod")).asInteger()));
            else
                sor << Lista.fieldByName(m).value();
        }
        out.adat->addRow(sor);
        ++out.sorok;
    }
    if (vissza > 0) Lista.setRecNo(vissza);

    const bool devizaCsoport = f.rendezes.startsWith(kDevizaElotag);
    out.report = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *out.report;
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Portrait);
    r.dataSource = out.adat.get();
    const double szeles = r.columnWidth();

    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("QRBand_Title"), 20);
    Control& t = fej.addLabel(QStringLiteral("QRLabelT"), QStringLiteral("Foglalási lapok nyilvántartása"), QRectF(0, 0, szeles, 7));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& alcim = fej.addLabel(QStringLiteral("QRLabel_Alcim"), QStringLiteral("< ") + f.rendezes + QStringLiteral(" sorrend. >"),
                                  QRectF(0, 7.5, szeles, 5));
    alcim.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& sz = fej.addLabel(QStringLiteral("QRLabel_szuro"), szuroSor, QRectF(0, 13, szeles, 6));
    sz.wordWrap = true;
    sz.autoStretch = true;
    sz.font.setPointSizeF(7);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand_Header"), 5);
    header.frame.bottom = true;
    Band* gf = nullptr;
    if (devizaCsoport)
        gf = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup_Deviza"), 0.1, QStringLiteral("QRBand_GF1"), 5)
                 .groupFooter;
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 5);
    summary.frame.top = true;
    master::ListFooterLook footer;
    footer.band = QStringLiteral("QRBand_PageFooter");
    footer.bandHeightMm = 5;
    footer.owner = IniFunct::GetTulajdonosLine(f.connection());
    footer.ownerGapPx = 263;
    footer.timeControl = QStringLiteral("QRSysData_Datum");
    footer.timeMask = QStringLiteral("yyyy.MM.dd");
    footer.topMm = 0.5;
    footer.rowMm = 4;
    footer.fontPt = 7;
    master::addListFooter(r, szeles, footer);

    double x = 0;
    int tag = 1;
    for (const Oszlop& o : kOszlopok) {
        const double w = platform::report::pxToMm(o.szelesseg);
        const QString mezo = QString::fromLatin1(o.mezo);
        cimke(header, QStringLiteral("QRLabel_") + mezo, QString::fromUtf8(o.felirat), x, w).tag = tag;
        Control& dt = detail.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(x, 0, w, 4));
        dt.tag = tag;
        dt.font.setPointSizeF(7);
        if (o.osszeg) {
            dt.alignment = Qt::AlignRight | Qt::AlignVCenter;
            dt.mask = QStringLiteral("###,###,##0.00");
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
    auto* src = out.adat.get();
    if (gf) {
        Control& c = gf->addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_Deviza"), QRectF(0, 0.5, 30, 4));
        c.expression = [src] { return src->value(QStringLiteral("deviza_nev")).toString() + QStringLiteral(" részösszeg:"); };
        c.font.setBold(true);
        // The sums stand under their columns wherever the engine put them.
        Band* det = &detail;
        gf->beforePrint = [det](Band& b, bool&) {
            for (const auto& c : b.controls()) {
                if (c->tag <= 0) continue;
                for (const auto& d : det->controls()) {
                    if (d->tag != c->tag) continue;
                    c->geometry.setLeft(d->geometry.left());
                    c->geometry.setWidth(d->geometry.width());
                    c->enabled = d->enabled;
                }
            }
        };
    }
    // A deleted booking prints struck out.
    detail.beforePrint = [src](Band& b, bool&) {
        const bool torolt = src->value(QStringLiteral("torolve")).toInt() == 1;
        for (const auto& c : b.controls()) c->font.setStrikeOut(torolt);
    };
    return out;
}

void foglalasokListazasa(Foglalasok& f, bool frissitendo, const std::function<void()>& elotte)
{
    if (frissitendo) f.Frissites();
    if (!f.Lista.isActive() || f.Lista.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    const master::ListReportRunner& runner = master::listReportRunner();
    if (!runner) {
        master::showNotYetAvailable();
        return;
    }
    if (elotte) elotte();
    const QString regi = f.rendezes;
    const auto vissza = qScopeGuard([&] {
        if (f.rendezes != regi) {
            f.rendezes = regi;
            f.Frissites();
        }
    });
    if (f.vanDeviza()) {
        f.rendezes = QStringLiteral("deviza_nev, ") + regi;
        f.Frissites();
    }
    FoglalasokRiport riport = foglalasokRiport(f, f.szuroSzoveg());
    master::ListReportRequest req;
    req.report = riport.report.get();
    req.headerBand = riport.report->band(QStringLiteral("QRBand_Header"));
    req.detailBand = riport.report->band(QStringLiteral("QRBand_Detail"));
    req.summaryBand = riport.report->band(QStringLiteral("QRBand_Summary"));
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = 21;
    runner(req);
}

} // namespace hotel
