/*
 * Produces two landscape lists, the guest summary by category and the turnover summary, and holds
 * the one dialog that serves both. The dialog gathers period, partner and the invoiced-only choice
 * into a filter, queries the rows with it, builds the report and hands that to the list report
 * runner. Each report starts from a column list that drives both the data source's fields and the
 * printed controls; row values are then matched to it by position. The m_forgalom flag, fixed at
 * construction, decides which list a dialog makes.
 */
#include "hotel/reports/window/havi_jelentes_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_names.h"
#include "data/message_box.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/windows/rules/list_report_run.h"
#include "data/windows/rules/master_editor.h"
#include "platform/core/user_error.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace hotel {

using namespace platform::report;

namespace {

// One printed column: the data field it reads, its heading, the tag its controls carry and whether
// it is numeric. The last decides its width, its alignment and whether it gets a sum.
struct Oszlop {
    QString mezo, felirat;
    int tag;
    bool szam;
};

// A landscape list report of the hotel summaries over `adat`: title, the
// invoiced-only subtitle, the filter line, one tagged column per entry with
// the sums of the numeric ones, and the owner's footer.
std::unique_ptr<Report> osszesitoRiport(TDM& dm, const QString& cim, bool szamlazott, const QString& szuroSor,
                                        const std::vector<Oszlop>& oszlopok, MemoryDataSource* adat)
{
    auto out = std::make_unique<Report>(QStringLiteral("QuickRep"));
    Report& r = *out;
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Landscape);
    // Only pointed at, not owned: the caller keeps the data source alive for as long as the report
    // is used.
    r.dataSource = adat;
    const double w = r.columnWidth();
    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("QRBand_Title"), 20);
    Control& t = fej.addLabel(QStringLiteral("QRLabelT"), cim, QRectF(0, 0, w, 7));
    t.font.setPointSizeF(12);
    t.font.setBold(true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // The label is added in both cases and is just left without text when invoiced bookings are
    // not asked for, so the layout is the same.
    Control& al = fej.addLabel(QStringLiteral("QRLabel_Alcim"),
                               szamlazott ? QStringLiteral("/ A lista csak a már számlázott (megvalósult) foglalásokat tartalmazza /")
                                          : QString(),
                               QRectF(0, 7.5, w, 5));
    al.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& sz = fej.addLabel(QStringLiteral("QRLabel_szuro"), szuroSor, QRectF(0, 13, w, 6));
    sz.wordWrap = true;
    sz.font.setPointSizeF(7);
    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand_Header"), 15);
    header.frame.bottom = true;
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 5);
    summary.frame.top = true;
    master::ListFooterLook footer;
    footer.band = QStringLiteral("QRBand_PageFooter");
    footer.owner = IniFunct::GetTulajdonosLine(mainConnectionOf(dm));
    footer.ownerGapPx = 263;
    master::addListFooter(r, w, footer);
    // Left edge of the next column. Text columns take 80 px and numeric ones 50 px, converted to
    // mm, so after the six partner columns the first numeric column starts at 480 px and the
    // second at 530 px.
    double x = 0;
    for (const Oszlop& c : oszlopok) {
        const double cw = pxToMm(c.szam ? 50 : 80);
        // Control names are built from the field name, so a field may appear only once in the
        // column list for the names to stay distinct.
        Control& h = header.addLabel(QStringLiteral("QRLabel_") + c.mezo, c.felirat, QRectF(x, 0.5, cw, pxToMm(55)));
        // The heading, the value and the sum of a column all carry the same tag; a new control for
        // the column needs it too.
        h.tag = c.tag;
        h.wordWrap = true;
        h.font.setPointSizeF(7);
        Control& d = detail.addDataText(QStringLiteral("QRDBText_") + c.mezo, c.mezo, QRectF(x, 0, cw, 4));
        d.tag = c.tag;
        d.font.setPointSizeF(7);
        // Only numeric columns are right-aligned and summed. The sum sits at the same x and width
        // as the value, so the total prints straight under its figures.
        if (c.szam) {
            h.alignment = d.alignment = Qt::AlignRight | Qt::AlignVCenter;
            Control& s = summary.addControl(ControlKind::Sum, QStringLiteral("QRExpr_") + c.mezo, QRectF(x, 0.5, cw, 4));
            s.field = c.mezo;
            s.tag = c.tag;
            s.mask = QStringLiteral("### ### ##0");
            s.alignment = Qt::AlignRight | Qt::AlignVCenter;
            s.font.setPointSizeF(7);
            s.font.setBold(true);
        }
        x += cw;
    }
    return out;
}

// The six leading columns both lists share. Callers copy the vector and append their own columns,
// and their rows must begin with these six values in this order. Tag 2 is left out of the
// sequence.
const std::vector<Oszlop>& partnerOszlopok()
{
    static const std::vector<Oszlop> o = {
        {QStringLiteral("erkezes_datum"), QStringLiteral("Érkezés dátuma"), 1, false},
        {QStringLiteral("bizonylatszam"), QStringLiteral("Rendelés száma"), 3, false},
        {QStringLiteral("partner_nev"), QStringLiteral("Partner név"), 4, false},
        {QStringLiteral("partner_telepules"), QStringLiteral("Partner település"), 5, false},
        {QStringLiteral("partner_cim"), QStringLiteral("Partner cím"), 6, false},
        {QStringLiteral("partner_orszag"), QStringLiteral("Partner ország"), 7, false},
    };
    return o;
}

} // namespace

// Builds the column list first, with two columns for each guest category in the result, then the
// data, then the report. The partner name serves the filter line only; the rows arrive already
// filtered.
VendegOsszesitoRiport vendegOsszesitoRiport(TDM& dm, const VendegOsszesito& o, const VendegOsszesitoSzuro& szuro,
                                            const QString& partnerNev)
{
    std::vector<Oszlop> oszlopok = partnerOszlopok();
    oszlopok.insert(oszlopok.end(), {
        {QStringLiteral("Osszes_fo"), QStringLiteral("Összes véj"), 8, true},
        {QStringLiteral("Osszes_ej"), QStringLiteral("Összes éj"), 9, true},
        {QStringLiteral("Osszes_vendeg"), QStringLiteral("Összes fő"), 10, true},
        {QStringLiteral("IFA_koteles_fo"), QStringLiteral("IFA köteles véj"), 11, true},
        {QStringLiteral("IFA_koteles_vendeg"), QStringLiteral("IFA köteles fő"), 13, true},
        {QStringLiteral("NEM_IFA_koteles_fo"), QStringLiteral("Nem IFA köteles véj"), 14, true},
    });
    // Categories count from 1 in field names and tags, hence the p - 1 when indexing. Category 1
    // gets s1 and ej1 with tags 16 and 17, category 2 gets s2 and ej2 with 18 and 19, so they stay
    // clear of the fixed tags, which end at 14.
    for (size_t p = 1; p <= o.kategoriak.size(); ++p) {
        const QString nev = o.kategoriak[p - 1].nev;
        oszlopok.push_back({QStringLiteral("s%1").arg(p), nev + QStringLiteral(" (véj)"), int(14 + 2 * p), true});
        oszlopok.push_back({QStringLiteral("ej%1").arg(p), nev + QStringLiteral(" (fő)"), int(15 + 2 * p), true});
    }
    QStringList mezok;
    // Taking the field names from the column list keeps every printed column backed by a field of
    // the same name.
    for (const Oszlop& c : oszlopok) mezok << c.mezo;
    VendegOsszesitoRiport out;
    out.adat = std::make_unique<MemoryDataSource>(mezok);
    for (const VendegOsszesitoSor& s : o.sorok) {
        // Six partner values, then the six totals, in the order of the columns above. A value
        // moved here without its column would print under the wrong heading.
        QVariantList sor = {s.erkezes_datum, s.bizonylatszam, s.partner_nev, s.partner_telepules, s.partner_cim, s.partner_orszag,
                            s.Osszes_fo, s.Osszes_ej, s.Osszes_vendeg, s.IFA_koteles_fo, s.IFA_koteles_vendeg, s.NEM_IFA_koteles_fo};
        // Appends the pairs as s1, ej1, s2, ej2 and so on, matching the columns. Each row must
        // hold an entry in both arrays for every category of the summary.
        for (size_t p = 0; p < o.kategoriak.size(); ++p) sor << s.s[p] << s.ej[p];
        out.adat->addRow(sor);
    }
    out.report = osszesitoRiport(dm, QStringLiteral("Összesítő táblázat a vendégek fajtája szerint"), szuro.csakSzamlazott,
                                 vendegOsszesitoSzuroSor(szuro, partnerNev), oszlopok, out.adat.get());
    return out;
}

// Works like the guest summary but with a single numeric column, the gross total, after the
// partner columns. Both lists share the result type, so the dialog can treat them alike.
VendegOsszesitoRiport forgalomRiport(TDM& dm, const std::vector<ForgalomSor>& sorok, const VendegOsszesitoSzuro& szuro,
                                     const QString& partnerNev)
{
    std::vector<Oszlop> oszlopok = partnerOszlopok();
    oszlopok.push_back({QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("Bruttó árbevétel"), 8, true});
    QStringList mezok;
    for (const Oszlop& c : oszlopok) mezok << c.mezo;
    VendegOsszesitoRiport out;
    out.adat = std::make_unique<MemoryDataSource>(mezok);
    // The amount is wrapped with fromValue, which keeps its own type in the variant instead of
    // converting it to a number type first.
    for (const ForgalomSor& s : sorok)
        out.adat->addRow({s.erkezes_datum, s.bizonylatszam, s.partner_nev, s.partner_telepules, s.partner_cim, s.partner_orszag,
                          QVariant::fromValue(s.brutto_arbevetel_vegosszeg)});
    out.report = osszesitoRiport(dm, QStringLiteral("Forgalom összesítő - foglalási lapokra alapozva"), szuro.csakSzamlazott,
                                 forgalomSzuroSor(szuro, partnerNev), oszlopok, out.adat.get());
    return out;
}

} // namespace hotel

TEGYEDI_57_havi_jelentesForm::TEGYEDI_57_havi_jelentesForm(TDM& dm, QWidget* parent)
    : TEGYEDI_57_havi_jelentesForm(dm, false, parent)
{
}

// Does the set-up for both lists; the flag changes the object name, title, help page and period
// label here, and the query later. The lambda for help copies the flag, while the other handlers
// go through the form.
TEGYEDI_57_havi_jelentesForm::TEGYEDI_57_havi_jelentesForm(TDM& dm, bool forgalom, QWidget* parent)
    : HotelIdoszakListaForm(dm, parent)
    , m_forgalom(forgalom)
{
    setObjectName(forgalom ? QStringLiteral("EGYEDI_57_havi_forgalom_listaForm") : QStringLiteral("EGYEDI_57_havi_jelentesForm"));
    setWindowTitle(forgalom ? QStringLiteral("Forgalom összesítő - foglalási lapokra alapozva")
                            : QStringLiteral("Összesítő táblázat a vendégek fajtája szerint (pl. IFA bevalláshoz)"));
    akcio(Elonezet, "Elonezet", QStringLiteral("Lista előnézet"), [this] { ElonezetExecute(); });
    akcio(Segitseg, "Segitseg", QStringLiteral("Segítség"), [forgalom] {
        if (forgalom) IniFunct::ShowHelpMain();
        else IniFunct::ShowHelpPage(292);
    });
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { reject(); });
    // Puts the toolbar and the dates into the layout, so the partner row and the check box added
    // afterwards come below them.
    idoszakSor(forgalom ? QStringLiteral("Érkezés dátuma:") : QStringLiteral("Időszak:"));
    auto* s2 = new QHBoxLayout;
    s2->addWidget(new QLabel(QStringLiteral("Partner:"), this));
    Edit_partner = new QLineEdit(this);
    Edit_partner->setObjectName(QStringLiteral("Edit_partner"));
    Edit_partner->setReadOnly(true);
    s2->addWidget(Edit_partner, 1);
    auto* torles = new QAction(Edit_partner);
    torles->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the Delete key to the moment when the partner box has the focus. The box is
    // read-only, so this is how a chosen partner is removed by keyboard.
    torles->setShortcutContext(Qt::WidgetShortcut);
    Edit_partner->addAction(torles);
    connect(torles, &QAction::triggered, this, [this] {
        // Code and name are cleared together, because the query filters by the code while the
        // printed filter line shows the name.
        partnerKod = 0;
        Edit_partner->clear();
    });
    addWindowAction(PartnerTorzs, "SpeedButton_partner", QStringLiteral("Partner törzs"));
    PartnerTorzs->setShortcut(QKeySequence(Qt::Key_F2));
    // Connected by hand instead of through akcio, which would place the button on the main
    // toolbar; it belongs beside the partner box. The guard is the same.
    connect(PartnerTorzs, &QAction::triggered, this, platform::ui::guarded([this] { PartnerValasztas(); }));
    auto* pGomb = new QToolBar(this);
    pGomb->addAction(PartnerTorzs);
    s2->addWidget(pGomb);
    fo->addLayout(s2);
    CheckBox_szamlazott = new QCheckBox(QStringLiteral("Csak a már számlázott (megvalósult) foglalások listázása"), this);
    CheckBox_szamlazott->setObjectName(QStringLiteral("CheckBox_szamlazott"));
    fo->addWidget(CheckBox_szamlazott);
    FormCreate();
}

// Puts the filter back to its defaults: the whole current month, no partner, invoiced or not. On
// 14 February 2024 the period becomes 1 to 29 February, as daysInMonth knows leap years.
void TEGYEDI_57_havi_jelentesForm::FormShow()
{
    resize(473, 191);
    const QDate ma = auditOf(m_dm).GetDate();
    DateEdit1->setDate(QDate(ma.year(), ma.month(), 1));
    DateEdit2->setDate(QDate(ma.year(), ma.month(), ma.daysInMonth()));
    partnerKod = 0;
    Edit_partner->clear();
    CheckBox_szamlazott->setChecked(false);
}

// When the picker reports no choice, the method leaves at once and the name shown stays. Otherwise
// the name is looked up by the code, so box and filter describe the same partner.
void TEGYEDI_57_havi_jelentesForm::PartnerValasztas()
{
    if (!pick::kodValaszt<pick::PartnerPicker>(partnerKod)) return;
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, info);
    Edit_partner->setText(info.nev);
}

void TEGYEDI_57_havi_jelentesForm::ElonezetExecute()
{
    const hotel::VendegOsszesitoSzuro szuro{DateEdit1->date(), DateEdit2->date(), partnerKod, CheckBox_szamlazott->isChecked()};
    // Declared outside the try block because the runner needs it after the block. Being local, it
    // keeps the report alive only until this method returns.
    hotel::VendegOsszesitoRiport riport;
    // A UserError from the query or the build is shown with its own caption and ends the preview.
    // Other exceptions are not caught here.
    try {
        riport = m_forgalom ? hotel::forgalomRiport(m_dm, hotel::forgalomOsszesito(mainConnectionOf(m_dm), szuro), szuro, Edit_partner->text())
                            : hotel::vendegOsszesitoRiport(m_dm, hotel::vendegOsszesito(mainConnectionOf(m_dm), szuro), szuro, Edit_partner->text());
    } catch (const platform::UserError& e) {
        platform::ui::showMessage(e.text(), e.caption());
        return;
    }
    // Looked up after the report is built, so an error in the filter or query is shown even when
    // no runner is set.
    const master::ListReportRunner& runner = master::listReportRunner();
    if (!runner) {
        master::showNotYetAvailable();
        return;
    }
    // The bands are passed by name and must match the names osszesitoRiport gives them; renaming
    // one there means renaming it here.
    runner(master::listReportRequest(*riport.report, QStringLiteral("QRBand_Header"), QStringLiteral("QRBand_Detail"),
                                     QStringLiteral("QRBand_Summary"), 78));
}

// Differs from its base only in passing true, which switches the shared dialog to the turnover
// list.
TEGYEDI_57_havi_forgalom_listaForm::TEGYEDI_57_havi_forgalom_listaForm(TDM& dm, QWidget* parent)
    : TEGYEDI_57_havi_jelentesForm(dm, true, parent)
{
}
