/*
 * Builds the meal demand list as a banded report and runs it from a small period dialog. The
 * dialog takes the two dates, has the rows queried for them, copies the rows into an in-memory
 * data source and shows the report laid over it. Bands reach their values through the data
 * source's field names, so the names must agree in both places. Rows are used in the order they
 * arrive; nothing here sorts them for the day and meal kind groups.
 */
#include "hotel/reports/window/etkezesi_igeny_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_names.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace hotel {

using namespace platform::report;

// Defaulted here, where the data source and report types are complete: the header only
// forward-declares them, and unique_ptr needs the full type to delete its object.
EtkezesiIgenyRiport::EtkezesiIgenyRiport() = default;
EtkezesiIgenyRiport::EtkezesiIgenyRiport(EtkezesiIgenyRiport&&) noexcept = default;
EtkezesiIgenyRiport::~EtkezesiIgenyRiport() = default;

// Returns the data together with the report, because the report only points at the data. The two
// dates go into the printed period line alone; they do not filter the rows.
EtkezesiIgenyRiport etkezesiIgenyRiport(TDM& dm, const std::vector<EtkezesiIgenySor>& sorok, const QDate& datum1,
                                        const QDate& datum2)
{
    EtkezesiIgenyRiport out;
    out.adat = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("datum"), QStringLiteral("partner_kod"),
                                                              QStringLiteral("partner"), QStringLiteral("fajta_kod"),
                                                              QStringLiteral("fajta"), QStringLiteral("letszam_int")});
    // Values go in by position, so their order must stay that of the field list above.
    for (const EtkezesiIgenySor& s : sorok)
        out.adat->addRow({s.datum, s.partner_kod, s.partner, s.fajta_kod, s.fajta, int(s.letszam)});
    out.report = std::make_unique<Report>(QStringLiteral("QuickRep_etkezes"));
    Report& r = *out.report;
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    // A raw pointer to the object adat owns. Moving the result hands over the unique_ptr, not the
    // object, so the pointer still holds after the return.
    r.dataSource = out.adat.get();
    // An empty period still shows its headers.
    r.printIfEmpty = true;
    const double w = r.columnWidth();
    const auto nap = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };

    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("QRBand_Title"), 20);
    Control& cim = fej.addLabel(QStringLiteral("QRLabelT"), QStringLiteral("Étkezési igény lista"), QRectF(0, 0, w, 7));
    cim.font.setPointSizeF(12);
    cim.font.setBold(true);
    cim.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& al = fej.addLabel(QStringLiteral("QRLabel_Alcim"), QStringLiteral("/ a lista dátum és partner név sorrendben készült /"),
                               QRectF(0, 7.5, w, 5));
    al.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& sz = fej.addLabel(QStringLiteral("QRLabel_szuro"),
                               QStringLiteral("Időszak: ") + nap(datum1) + QStringLiteral(" - ") + nap(datum2), QRectF(0, 13, w, 6));
    sz.font.setPointSizeF(8);
    Band& oszlopok = r.addBand(BandKind::ColumnHeader, QStringLiteral("QRBand_Header"), 6);
    oszlopok.frame.bottom = true;
    // Width of the headcount column, shared by the header, detail and total so that they line up.
    // With w = 190 the partner column starts at 10 and is 150 wide, ending at 160 where the
    // headcount begins.
    const double lw = 30;
    Control& hp = oszlopok.addLabel(QStringLiteral("QRLabel_partner"), QStringLiteral("Partner"), QRectF(10, 0.5, w - 10 - lw, 5));
    hp.font.setBold(true);
    Control& hl = oszlopok.addLabel(QStringLiteral("QRLabel_letszam"), QStringLiteral("Létszám"), QRectF(w - lw, 0.5, lw, 5));
    hl.font.setBold(true);
    hl.alignment = Qt::AlignRight | Qt::AlignVCenter;

    // A group per day, inside it per meal kind with the kind's total.
    Band& napFej = r.addGroup(QStringLiteral("datum"), QStringLiteral("QRGroup_datum"), 8);
    Control& napSzoveg = napFej.addDataText(QStringLiteral("QRDBText_datum"), QStringLiteral("datum"), QRectF(0, 1, w, 6),
                                            QStringLiteral("yyyy.mm.dd."));
    napSzoveg.font.setPointSizeF(12);
    napSzoveg.font.setBold(true);
    // Added after the day group, which puts it inside that one. It breaks on the code but prints
    // the name, so two kinds of the same name stay apart.
    Band& fajtaFej = r.addGroup(QStringLiteral("fajta_kod"), QStringLiteral("QRGroup_fajta"), 5.5,
                                QStringLiteral("QRBand_fajta_osszeg"), 6);
    Control& fajta = fajtaFej.addDataText(QStringLiteral("QRDBText_fajta"), QStringLiteral("fajta"), QRectF(5, 0.5, w - 5, 5));
    fajta.font.setBold(true);
    Band& reszlet = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 5);
    reszlet.addDataText(QStringLiteral("QRDBText_partner"), QStringLiteral("partner"), QRectF(10, 0, w - 10 - lw, 5));
    Control& l = reszlet.addDataText(QStringLiteral("QRDBText_letszam"), QStringLiteral("letszam_int"), QRectF(w - lw, 0, lw, 5));
    l.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Exists because the kind group was given a footer name; the day group gets none and so has no
    // total.
    Band& lab = *fajtaFej.groupFooter;
    lab.frame.top = true;
    Control& osszeg = lab.addControl(ControlKind::Sum, QStringLiteral("QRExpr_letszam"), QRectF(w - lw, 0.5, lw, 5));
    osszeg.field = QStringLiteral("letszam_int");
    osszeg.mask = QStringLiteral("### ### ##0");
    osszeg.alignment = Qt::AlignRight | Qt::AlignVCenter;
    osszeg.font.setBold(true);
    // Starts the sum again for the next group: after portions of 12 and 8 print 20, a following 5
    // prints 5 and not 25.
    osszeg.resetAfterPrint = true;

    master::ListFooterLook footer;
    footer.band = QStringLiteral("QRBand_PageFooter");
    footer.owner = IniFunct::GetTulajdonosLine(mainConnectionOf(dm));
    master::addListFooter(r, w, footer);
    return out;
}

} // namespace hotel

TEGYEDI_57_etkezesi_igeny_listaForm::TEGYEDI_57_etkezesi_igeny_listaForm(TDM& dm, QWidget* parent)
    : HotelIdoszakListaForm(dm, parent)
{
    setObjectName(QStringLiteral("EGYEDI_57_etkezesi_igeny_listaForm"));
    setWindowTitle(QStringLiteral("Étkezési igény lista"));
    akcio(Elonezet, "Elonezet", QStringLiteral("Lista előnézet"), [this] { ElonezetExecute(); });
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { reject(); });
    akcio(Segitseg, "Segitseg", QStringLiteral("Segítség"), [] { IniFunct::ShowHelpPage(288); });
    idoszakSor(QStringLiteral("Dátum:"));
    // The date boxes are created by idoszakSor, so this has to follow it. Both get the same day,
    // which makes the starting period one day long.
    for (QDateEdit* e : {DateEdit1, DateEdit2}) e->setDate(auditOf(dm).GetDate());
    FormCreate();
}

void TEGYEDI_57_etkezesi_igeny_listaForm::FormShow()
{
    resize(394, 116);
}

void TEGYEDI_57_etkezesi_igeny_listaForm::ElonezetExecute()
{
    // Read once, so the query and the printed period line use the same dates.
    const QDate d1 = DateEdit1->date(), d2 = DateEdit2->date();
    hotel::EtkezesiIgenyRiport r = hotel::etkezesiIgenyRiport(m_dm, hotel::etkezesiIgeny(mainConnectionOf(m_dm), d1, d2), d1, d2);
    // The report lives in a local, so a handler set here may use the reference only during the
    // call.
    if (elonezetMutat) elonezetMutat(*r.report);
    else r.report->PreviewModal();
}
