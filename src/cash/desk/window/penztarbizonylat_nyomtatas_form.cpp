/*
 * Prints or previews cash vouchers, singly or as a batch. Each path builds a local report, sets
 * the direction and either a voucher number or a date range, then calls Elokeszites; a result of 0
 * means there is nothing to output, and the path ends without a message. A single voucher goes to
 * the printer or the preview, while the window's batch goes to the preview only.
 */
#include "cash/desk/window/penztarbizonylat_nyomtatas_form.h"

#include <stdexcept>

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "cash/desk/penztarbizonylat_nyomtatas.h"
#include "cash/desk/window/cash_window_parts.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/printer.h"
#include "printing/print_settings.h"

namespace cash {

// Only Paper goes to the printer; any other kind of request ends in the preview.
void PrintPenztarbizonylat(TDM& dm, const IniFunct::PrintRequest& request)
{
    if (request.kind == IniFunct::PrintKind::Paper)
        PrintPenztarbizonylatDirect(dm, request.voucher.irany, request.voucher.szam);
    else PreviewPenztarbizonylat(dm, request.voucher.irany, request.voucher.szam);
}

namespace {

// The single voucher `szam` of direction `irany` made ready; false when
// there is none to print.
bool egyBizonylat(TQuickReportBPenzt& rep, int irany, const QString& szam)
{
    // These fields are the selection, so they must be set before Elokeszites. Mod 1 goes with a
    // voucher number, Mod 2 in the window with a date range. The report belongs to the caller,
    // which needs it afterwards for output.
    rep.Irany = irany;
    rep.Mod = 1;
    rep.Bizonylatszam = szam;
    return rep.Elokeszites() != 0;
}

} // namespace

void PrintPenztarbizonylatDirect(TDM& dm, int irany, const QString& szam)
{
    TQuickReportBPenzt rep(dm);
    if (!egyBizonylat(rep, irany, szam)) return;
    // An output registered in the services takes precedence; the default one is used only when
    // none is set.
    printing::PrintOutput& out = app::services().printOutput ? *app::services().printOutput : printing::defaultPrintOutput();
    platform::report::PrintJob job;
    job.documentName = QStringLiteral("Pénztárbizonylat ") + szam;
    // The workstation's general printer when it is installed, else the
    // system's default one.
    const QString wanted = IniFunct::MainTable.Printer;
    if (printing::printerIndex(out.installedPrinters(), wanted) >= 0) job.printerName = wanted;
    QString error;
    // Cancelled in the print dialog (no error): nothing to say.
    if (!out.print(rep.report().layout(), job, &error) && !error.isEmpty()) throw std::runtime_error(error.toStdString());
}

void PreviewPenztarbizonylat(TDM& dm, int irany, const QString& szam)
{
    TQuickReportBPenzt rep(dm);
    if (!egyBizonylat(rep, irany, szam)) return;
    rep.report().PreviewModal();
}

Tpenztarbizonylat_nyomtatasForm::Tpenztarbizonylat_nyomtatasForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("penztarbizonylat_nyomtatasForm"));
    setWindowTitle(QStringLiteral("Pénztárbizonylatok csoportos nyomtatása"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    addPenzmozgasDatuma(this, form, Datum1, Datum2);
    auto* dir = new QHBoxLayout;
    BeRadio = new QRadioButton(QStringLiteral("BE"), this);
    BeRadio->setObjectName(QStringLiteral("BeRadio"));
    KiRadio = new QRadioButton(QStringLiteral("KI"), this);
    KiRadio->setObjectName(QStringLiteral("KiRadio"));
    // The two buttons share a parent, so Qt keeps them exclusive; with one checked from the start,
    // a direction is always chosen.
    BeRadio->setChecked(true);
    dir->addWidget(BeRadio);
    dir->addWidget(KiRadio);
    form->addRow(QStringLiteral("Pénzmozgás iránya:"), dir);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    // Takes the action pointer by reference so that the member itself is filled in. The connects
    // below rely on this and must come after the add calls.
    auto add = [&](QAction*& a, const char* name, const QString& caption) {
        addActionButton(this, buttons, addWindowAction(a, name, caption));
    };
    add(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"));
    add(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    add(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    root->addLayout(buttons);
    connect(Nyomtatas, &QAction::triggered, this, [this] { platform::ui::runAction([this] { NyomtatasExecute(); }); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    // Comes last, when the boxes and actions already exist.
    FormCreate();
}

void Tpenztarbizonylat_nyomtatasForm::NyomtatasExecute()
{
    TQuickReportBPenzt rep(m_dm);
    // Direction is a sign: 1 for BE, -1 for KI. Since BE and KI exclude each other, a batch never
    // mixes the two.
    rep.Irany = BeRadio->isChecked() ? 1 : -1;
    rep.Mod = 2;
    rep.Datum1 = Datum1->date();
    rep.Datum2 = Datum2->date();
    if (rep.Elokeszites() == 0) return;
    rep.report().PreviewModal();
}

} // namespace cash
