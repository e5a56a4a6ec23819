#include "documents/registers/fo_bizonylatok_listazas.h"

#include <QtCore/QVariantList>

#include "data/document_kinds.h"
#include "data/dm.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/windows/master_editor.h"
#include "data/windows/progress_form.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;

namespace documents::registers {

struct ListazasRiport::Adat {
    std::unique_ptr<platform::report::MemoryDataSource> source;
};

namespace {

struct Oszlop {
    const char* mezo;
    const char* felirat;
    int szelesseg; // px
    bool osszeg;   // summed in the currency footer and the summary
};

// The columns of the list in print order, as the window's list shows them.
const Oszlop kOszlopok[] = {
    {"mozgasnem", "Mozgásnem", 70, false},
    {"Datum", "Dátum", 64, false},
    {"Bizonylatszam", "Bizonylatszám", 90, false},
    {"raktar_mozgas_bizonylat", "Rk.mozg.biz.", 80, false},
    {"netto_arbevetel_vegosszeg_HUF", "Nettó (HUF)", 80, true},
    {"brutto_arbevetel_vegosszeg_HUF", "Bruttó (HUF)", 80, true},
    {"nev", "Név", 140, false},
    {"telepules", "Település", 80, false},
    {"cim", "Cím", 120, false},
    {"atvevo", "Munkatárs", 80, false},
    {"bizonylat_fajta_nev", "Bizonylat fajta", 90, false},
    {"Ajanlat_Elfogadva", "Ajánlat elfogadva", 60, false},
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
    {"afa_arbevetel_vegosszeg", "Áfa", 70, true},
    {"afa_arbevetel_vegosszeg_huf", "Áfa (HUF)", 70, true},
    {"adoszam", "Adószám", 90, false},
};

Control& cimke(Band& b, const QString& name, const QString& caption, double x, double w)
{
    Control& c = b.addLabel(name, caption, QRectF(x, 0.5, w, 4));
    c.font.setPointSizeF(7);
    return c;
}

} // namespace

int ListazasReportNumber(int fajta)
{
    namespace Fajta = ::kinds::Fajta;
    switch (fajta) {
    case Fajta::BizomanybaAdas: return 24;
    case Fajta::Nyugta: return 21;
    case Fajta::Szallito: return 23;
    case Fajta::Szamla: return 22;
    case Fajta::ProformaSzamla: return 27;
    case Fajta::Arajanlat: return 28;
    case Fajta::SzallitoiRendeles: return 29;
    case Fajta::VevoiRendeles: return 30;
    case Fajta::ProjektSzallito: return 50;
    case Fajta::FelvasarlasiJegy: return 80;
    case Fajta::AjanlatKero: return 89;
    case Fajta::ElolegSzamla: return 88;
    case Fajta::AtveteliJegy: return 90;
    case Fajta::ExportSzamla: return 108;
    case Fajta::Munkalap: return 109;
    case Fajta::KomissioBevet:
    case Fajta::KomissioRaktarkozi:
    case Fajta::KomissioKiadas:
    case Fajta::KomissioExport: return 110;
    case Fajta::KomissioBizomany: return 113;
    case Fajta::KomissioSzallito: return 111;
    case Fajta::KomissioSzamla: return 112;
    default: return 80;
    }
}

ListazasRiport ListazasKeszites(FoBizonylatKornyezet& env)
{
    ListazasRiport out;
    const QList<int> kodok = env.listaKodok ? env.listaKodok() : QList<int>{};
    TDM& dm = *env.dm;
    // The rows are read once into memory: the report walks them, the
    // engine measures them, and the window's own list is left alone.
    const platform::db::Result rows = listazasSorai(dm, kodok, out.devizaCsoport);
    out.sorok = rows.rowCount();
    if (out.sorok == 0) return out;
    QStringList mezok;
    for (int c = 0; c < rows.columnCount(); ++c) mezok << rows.columnName(c);
    out.adat = std::make_shared<ListazasRiport::Adat>();
    out.adat->source = std::make_unique<platform::report::MemoryDataSource>(mezok);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList sor;
        for (int c = 0; c < rows.columnCount(); ++c) sor << rows.value(r, c);
        out.adat->source->addRow(sor);
    }

    const ListazasKiegeszites kieg = env.listazasKiegeszites ? env.listazasKiegeszites() : ListazasKiegeszites{};
    auto report = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *report;
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Portrait);
    r.dataSource = out.adat->source.get();
    const double szeles = r.columnWidth();

    Band& title = r.addBand(BandKind::Title, QStringLiteral("QRBand_Title"), 20);
    Control& t = title.addLabel(QStringLiteral("QRLabelT"), IniFunct::GetBizonylatFajtaNev(env.Fajta),
                                QRectF(0, 0, szeles, 7));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& alcim = title.addLabel(QStringLiteral("QRLabel_Alcim"),
                                    kieg.rendezes.isEmpty() ? QString()
                                                            : QStringLiteral("< ") + kieg.rendezes
                                                                  + QStringLiteral(" sorrend. >"),
                                    QRectF(0, 7.5, szeles, 5));
    alcim.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& szuro = title.addLabel(QStringLiteral("QRLabel_szuro"), kieg.szuro, QRectF(0, 13, szeles, 6));
    szuro.wordWrap = true;
    szuro.autoStretch = true;
    szuro.font.setPointSizeF(7);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand_Header"), 5);
    header.frame.bottom = true;
    Band* groupFooter = nullptr;
    if (out.devizaCsoport) {
        Band& gh = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup_Deviza"), 0.1,
                              QStringLiteral("QRBand_GF1"), 5);
        (void)gh;
        groupFooter = gh.groupFooter;
    }
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 5);
    summary.frame.top = true;
    master::ListFooterLook footer;
    footer.band = QStringLiteral("QRBand_PageFooter");
    footer.bandHeightMm = 5;
    footer.owner = IniFunct::GetTulajdonosLine(dm.ZConnection);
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
        Control& h = cimke(header, QStringLiteral("QRLabel_") + mezo, QString::fromUtf8(o.felirat), x, w);
        h.tag = tag;
        Control& dt = detail.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(x, 0, w, 4));
        dt.tag = tag;
        dt.font.setPointSizeF(7);
        if (o.osszeg) {
            dt.alignment = Qt::AlignRight | Qt::AlignVCenter;
            dt.mask = QStringLiteral("###,###,##0.00");
            auto osszeg = [&](Band& b, const QString& nev) {
                Control& s = b.addControl(ControlKind::Sum, nev, QRectF(x, 0.5, w, 4));
                s.field = mezo;
                s.tag = tag;
                s.mask = QStringLiteral("###,###,##0.00");
                s.alignment = Qt::AlignRight | Qt::AlignVCenter;
                s.font.setPointSizeF(7);
                s.font.setBold(true);
            };
            osszeg(summary, QStringLiteral("QRExpr_") + mezo);
            if (groupFooter) osszeg(*groupFooter, QStringLiteral("QRExpr_GF_") + mezo);
        }
        x += w;
        ++tag;
    }
    summary.addLabel(QStringLiteral("QRLabel_Teljes"), QStringLiteral("Teljes összeg:"), QRectF(0, 0.5, 30, 4))
        .font.setBold(true);
    if (groupFooter) {
        Control& gf = groupFooter->addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_Deviza"),
                                              QRectF(0, 0.5, 30, 4));
        auto* src = out.adat->source.get();
        gf.expression = [src] { return src->value(QStringLiteral("deviza_nev")).toString() + QStringLiteral(" részösszeg:"); };
        gf.font.setBold(true);
    }

    // The currency sub-totals stand under their columns wherever the
    // list-report engine has put them, and only under the columns printed.
    if (groupFooter) {
        Band* det = &detail;
        groupFooter->beforePrint = [det](Band& b, bool&) {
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

    // A deleted proforma prints struck out.
    auto* src = out.adat->source.get();
    detail.beforePrint = [src](Band& b, bool&) {
        const bool torolt = src->value(QStringLiteral("torolve")).toInt() == 1;
        for (const auto& c : b.controls()) c->font.setStrikeOut(torolt);
    };

    out.report = std::move(report);
    return out;
}

void Listazas(FoBizonylatKornyezet& env)
{
    ListazasRiport riport = ListazasKeszites(env);
    // The progress window stays until the engine is done.
    struct Hide {
        TProgress_Form* p = nullptr;
        ~Hide()
        {
            if (p) p->hide();
        }
    } hide;
    ListaFuttatasa({.report = riport.report.get(),
                    .sorok = riport.sorok,
                    .fejSav = QStringLiteral("QRBand_Header"),
                    .osszegSav = QStringLiteral("QRBand_Summary"),
                    .reportNumber = ListazasReportNumber(env.Fajta),
                    .elotte = [&] {
                        TProgress_Form& p = Progress_Form();
                        p.SetHeading(QStringLiteral("Kis türelmet...\rA listázás folyamatban."));
                        p.DuckInit(riport.sorok);
                        p.show();
                        hide.p = &p;
                    }});
}

void ListaFuttatasa(const ListaFuttatas& lista)
{
    if (lista.sorok == 0) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    const master::ListReportRunner& runner = master::listReportRunner();
    if (!runner) {
        master::showNotYetAvailable();
        return;
    }
    if (lista.elotte) lista.elotte();
    Report& r = *lista.report;
    master::ListReportRequest req;
    req.report = &r;
    req.headerBand = r.band(lista.fejSav);
    req.detailBand = r.band(QStringLiteral("QRBand_Detail"));
    req.summaryBand = r.band(lista.osszegSav);
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = lista.reportNumber;
    runner(req);
}

} // namespace documents::registers
