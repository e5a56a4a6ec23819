/*
 * Turns the rows of the stock-movement list into a landscape A4 report and runs it. RaktarListazas
 * brings the list up to date, RaktarListazasKeszites copies its rows into memory, sorts them by
 * movement type and lays out the bands, and RaktarSzuroSzoveg supplies the filter line under the
 * title. One column table drives the fields read, the headings, the data texts and their widths.
 * The report points at the copied rows without owning them, so both are returned together in one
 * struct.
 */
#include "documents/registers/raktarmozgas_listazas.h"

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/windows/master_editor.h"
#include "documents/registers/fo_bizonylatok_listazas.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;

namespace documents::registers {

namespace {

// One printed column: the query field it shows, its heading as UTF-8 text, and its width in
// pixels, which the layout converts to millimetres.
struct RlOszlop {
    const char* mezo;
    const char* felirat;
    int szelesseg; // px
};

// The order here is both the print order and the order of values in each copied row. mozgasnem has
// to stay first because the sort compares value 0. The widths add up to 935 px, and nothing below
// checks the sum against the page, so widening one column moves all later ones to the right.
const RlOszlop kRlOszlopok[] = {
    {"mozgasnem", "Mozgásnem", 80},
    {"datum", "Dátum", 60},
    {"bizonylatszam", "Bizonylatszám", 80},
    {"raktar_mozgas_bizonylat", "Raktári mozgás bizonylat", 90},
    {"atlagar", "Nettó összeg", 75},
    {"nev", "Név", 120},
    {"telepules", "Település", 70},
    {"cim", "Cím", 100},
    {"atvevo", "Munkatárs", 70},
    {"bizonylat_fajta_nev", "Bizonylat fajta", 70},
    {"kelte", "Kelte", 60},
    {"telj_datum", "Telj. dátum", 60},
};

} // namespace

QString RaktarSzuroSzoveg(RaktarmozgasBizonylatok& lista)
{
    const RaktarSzuro& s = lista.Szuro;
    TDM& dm = lista.dm();
    // Any date kind other than Kelte and TeljDatum gets the stock posting caption.
    const QString datumCim = s.datumFajta == RaktarDatumFajta::Kelte       ? QStringLiteral("Bizonylat kelte: ")
                             : s.datumFajta == RaktarDatumFajta::TeljDatum ? QStringLiteral("Teljesítés dátuma: ")
                                                                             : QStringLiteral("Készlet könyvelés dátuma: ");
    // The date range is printed in every case; the filters below join the text only when their
    // code is not 0. Each call takes the text built so far and returns the extended one, so the
    // order of the calls is the order on paper.
    QString szoveg = IniFunct::AddFilterLabelText(
        QString(), datumCim + s.datum1.toString(QStringLiteral("yyyy.MM.dd.")) + QStringLiteral(" - ")
                       + s.datum2.toString(QStringLiteral("yyyy.MM.dd.")),
        QStringLiteral("szűrő: "));
    if (s.SzuroMozgasnem != 0) {
        TMozgasnemInfo m;
        lookupsOf(dm).GetMozgasnemInfo(s.SzuroMozgasnem, m);
        szoveg = IniFunct::AddFilterLabelText(szoveg, QStringLiteral("Mozgásnem: ") + m.nev, QStringLiteral("szűrő: "));
    }
    // The filters hold only codes, so the name is looked up; source and target warehouse share
    // this lookup.
    const auto raktar = [&dm](int kod) {
        TRaktarInfo r;
        lookupsOf(dm).GetRaktarInfo(kod, r);
        return r.nev;
    };
    if (s.SzuroForrasRaktar != 0)
        szoveg = IniFunct::AddFilterLabelText(szoveg, QStringLiteral("Forrás raktár: ") + raktar(s.SzuroForrasRaktar),
                                              QStringLiteral("szűrő: "));
    if (s.SzuroCelRaktar != 0)
        szoveg = IniFunct::AddFilterLabelText(szoveg, QStringLiteral("Cél raktár: ") + raktar(s.SzuroCelRaktar),
                                              QStringLiteral("szűrő: "));
    if (s.SzuroPartner != 0) {
        TPartnerInfo p;
        lookupsOf(dm).GetPartnerInfo(s.SzuroPartner, 0, 0, p);
        szoveg = IniFunct::AddFilterLabelText(szoveg, QStringLiteral("Partner: ") + p.nev, QStringLiteral("szűrő: "));
    }
    return szoveg;
}

// For a closed or empty query the result has a null report, no data and sorok 0, so a caller must
// not use report without checking.
RaktarListazasRiport RaktarListazasKeszites(RaktarmozgasBizonylatok& lista)
{
    RaktarListazasRiport out;
    auto& q = lista.raktar_mozgas_fej_ZReadOnlyQuery;
    if (!q.isActive() || q.isEmpty()) return out;
    QStringList mezok;
    for (const RlOszlop& o : kRlOszlopok) mezok << QString::fromLatin1(o.mezo);
    // The rows are read once into memory in the list's order, grouped by
    // movement type as they come.
    out.adat = std::make_unique<platform::report::MemoryDataSource>(mezok);
    // Read without scrolling: the list stays on its row, its lines unread.
    QList<int> helyek;
    // The column positions are looked up once, in the order of mezok, so that value i of a copied
    // row belongs to field i of the data source.
    for (const QString& m : mezok) helyek << q.fieldByName(m).index();
    QList<QVariantList> sorok;
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantList sor;
        for (int h : helyek) sor << q.valueAt(r, h);
        sorok << sor;
    }
    // The report group breaks when mozgasnem changes, so equal types must stand next to each other
    // or one type would get several subtotals. The stable sort keeps the list's own order inside a
    // type: B1, A1, B2 becomes A1, B1, B2. The comparison goes by character code, not by Hungarian
    // alphabet, so a name starting with Ö comes after one starting with Z.
    std::stable_sort(sorok.begin(), sorok.end(),
                     [](const QVariantList& a, const QVariantList& b) { return a.at(0).toString() < b.at(0).toString(); });
    for (const QVariantList& s : sorok) out.adat->addRow(s);
    out.sorok = int(sorok.size());

    auto report = std::make_unique<Report>(QStringLiteral("Handled_Report"));
    Report& r = *report;
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Landscape);
    // This is a plain pointer to data owned by out.adat. Moving out leaves the data at the same
    // address, but the report must not be run after adat is gone.
    r.dataSource = out.adat.get();
    const double szeles = r.columnWidth();
    Band& title = r.addBand(BandKind::Title, QStringLiteral("TitleBand"), 20);
    Control& t = title.addLabel(QStringLiteral("QRLabel_cim"), QStringLiteral("Raktármozgás bizonylatok"),
                                QRectF(0, 0, szeles, 7));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& alcim = title.addLabel(QStringLiteral("QRLabel_alcim"),
                                    QStringLiteral("/ a lista mozgásnem; raktárra vétel dátum sorrendben készült /"),
                                    QRectF(0, 7.5, szeles, 5));
    alcim.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& szuro = title.addLabel(QStringLiteral("QRLabel_szuro"), RaktarSzuroSzoveg(lista), QRectF(0, 13, szeles, 6));
    szuro.wordWrap = true;
    szuro.font.setPointSizeF(7);

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand"), 5);
    header.frame.bottom = true;
    // The group header is only 0.1 high, so on paper a group shows through its footer, which
    // carries the subtotal.
    Band& gh = r.addGroup(QStringLiteral("mozgasnem"), QStringLiteral("QRGroup_mozgasnem"), 0.1,
                          QStringLiteral("QRBand_GF_mozgasnem"), 5);
    Band* groupFooter = gh.groupFooter;
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand"), 5);
    summary.frame.top = true;
    master::ListFooterLook footer;
    footer.band = QStringLiteral("PageFooterBand");
    footer.bandHeightMm = 5;
    footer.owner = IniFunct::GetTulajdonosLine(mainConnectionOf(lista.dm()));
    footer.ownerGapPx = 263;
    footer.fontPt = 7;
    master::addListFooter(r, szeles, footer);

    // x is the left edge of the current column in millimetres. The first column starts at 0, the
    // second after 80 px, the third after 80 + 60 = 140 px, each converted by pxToMm. Heading and
    // data text use the same x, width and tag, so they stay paired.
    double x = 0;
    int tag = 1;
    for (const RlOszlop& o : kRlOszlopok) {
        const double w = platform::report::pxToMm(o.szelesseg);
        const QString mezo = QString::fromLatin1(o.mezo);
        Control& h = header.addLabel(QStringLiteral("QRLabel_") + mezo, QString::fromUtf8(o.felirat), QRectF(x, 0.5, w, 4));
        h.font.setPointSizeF(7);
        h.tag = tag;
        Control& dt = detail.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(x, 0, w, 4));
        dt.font.setPointSizeF(7);
        dt.tag = tag;
        // The amount is the one column that is right-aligned, masked without decimals and summed.
        if (mezo == QLatin1String("atlagar")) {
            dt.alignment = Qt::AlignRight | Qt::AlignVCenter;
            dt.mask = QStringLiteral("###,###,##0");
            // The same sum goes into the grand total and the group footer, at the column's own x
            // so that the totals stand under the amounts. The band's name is added to the
            // control's name to keep the two apart.
            for (Band* b : {&summary, groupFooter}) {
                if (!b) continue;
                Control& s = b->addControl(ControlKind::Sum, QStringLiteral("QRExpr_atlagar_") + b->name(),
                                           QRectF(x, 0.5, w, 4));
                s.field = mezo;
                s.mask = QStringLiteral("###,###,##0");
                s.alignment = Qt::AlignRight | Qt::AlignVCenter;
                s.font.setPointSizeF(7);
                s.font.setBold(true);
            }
        }
        x += w;
        ++tag;
    }
    // The label takes the left 30 mm, while the amount column starts only after 80 + 60 + 80 + 90
    // = 310 px, so the two do not overlap.
    summary.addLabel(QStringLiteral("QRLabel_Teljes"), QStringLiteral("Teljes összeg:"), QRectF(0, 0.5, 30, 4))
        .font.setBold(true);
    out.report = std::move(report);
    return out;
}

void RaktarListazas(RaktarmozgasBizonylatok& lista)
{
    // The report copies the rows the query holds at that moment, so a pending refresh has to run
    // first or the old list would be printed.
    if (lista.FrissitesJel) lista.Frissit();
    RaktarListazasRiport riport = RaktarListazasKeszites(lista);
    // The engine gets a plain pointer, so riport must live until this call returns. The two band
    // names must match those given in RaktarListazasKeszites. An empty list arrives as a null
    // report with 0 rows.
    ListaFuttatasa({.report = riport.report.get(),
                    .sorok = riport.sorok,
                    .fejSav = QStringLiteral("HeaderBand"),
                    .osszegSav = QStringLiteral("SummaryBand"),
                    .reportNumber = 19});
}

} // namespace documents::registers
