/*
 * Collects a date or number range and a set of ticked document kinds, then runs the audit export
 * into the chosen file while showing its progress. StartExecute takes the selection from
 * CurrentSelection, and the export's callback drives the progress window and pumps events. Because
 * of that pumping, m_running blocks a second start and keeps the window from closing until the run
 * is over.
 */
#include "tax/window/nav_adohatosagi_ellenorzesi_adatszolgaltatas_ablak_form.h"

#include "tax/window/invoice_range_panel.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace tax {

TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(TDM& dm,
                                                                                                       QWidget* parent)
    : RangeExportForm(dm, parent, QStringLiteral("NAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm"),
                      QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"))
{
    QVBoxLayout* root = epit("RadioButton_kelte", "RadioButton_intervallum", true);
    RadioButton_kelte = m_range.byDate;
    RadioButton_intervallum = m_range.byNumber;

    auto* kinds = new QGroupBox(QStringLiteral(" Érintett bizonylatok "), this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    CheckListBox_biz = new QListWidget(kinds);
    CheckListBox_biz->setObjectName(QStringLiteral("CheckListBox_biz"));
    for (const AuditKind& k : AuditKinds()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(k.caption), CheckListBox_biz);
        // The kind number travels with the row, so FormShow and CurrentSelection depend neither on
        // the caption nor on the row's position.
        item->setData(Qt::UserRole, k.kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    kindsLayout->addWidget(CheckListBox_biz);
    root->addWidget(kinds);
    resize(520, 360);
    FormCreate();
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::FormShow()
{
    RangeExportForm::FormShow();
    // Invoices, advance and export invoices; the purchase ticket keeps its state.
    for (int i = 0; i < CheckListBox_biz->count(); ++i) {
        QListWidgetItem* item = CheckListBox_biz->item(i);
        const int kind = item->data(Qt::UserRole).toInt();
        // Ticks are only ever set here, never removed. A user who unticked one of these three
        // kinds finds it ticked again at the next show.
        if (kind == 5 || kind == 16 || kind == 18) item->setCheckState(Qt::Checked);
    }
}

AuditSelection TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::CurrentSelection() const
{
    AuditSelection s;
    m_range.fill(s);
    // Kinds come out in list order; with nothing ticked the vector stays empty, which StartExecute
    // answers with a message.
    for (int i = 0; i < CheckListBox_biz->count(); ++i)
        if (CheckListBox_biz->item(i)->checkState() == Qt::Checked)
            s.kinds.push_back(CheckListBox_biz->item(i)->data(Qt::UserRole).toInt());
    return s;
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::StartExecute()
{
    if (m_running) return;
    // Read before the file dialog opens, so the export uses what the controls held when the start
    // was triggered.
    const AuditSelection s = CurrentSelection();
    if (s.kinds.empty()) {
        platform::ui::showMessage(AuditNoKindMessage());
        return;
    }
    const QString fileName = SaveDialog1 ? SaveDialog1() : QString();
    if (fileName.isEmpty()) return;

    // Set only after the last early return, because nothing but the Done guard below clears it.
    m_running = true;
    Start->setEnabled(false);
    Kilepes->setEnabled(false);
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("Adatok előkészítése"));
    progress.DuckInit(5);
    progress.DuckRepaint(0);
    progress.show();
    // The progress window goes and the actions come back whatever happens.
    struct Done {
        TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm* f;
        TProgress_Form& p;
        ~Done()
        {
            p.hide();
            f->Start->setEnabled(true);
            f->Kilepes->setEnabled(true);
            f->m_running = false;
        }
    } done{this, progress};
    // Matches the DuckInit(5) above. The callback starts the bar anew only when the maximum
    // changes: reports with 5 leave it alone, and a first report with 120 calls DuckInit(120)
    // once.
    int lastMax = 5;
    const QString message = RunAuditExport(
        m_dm, s, now().date(), fileName, [&](const QString& heading, int pos, int max) {
            if (max != lastMax) progress.DuckInit(max), lastMax = max;
            progress.SetHeading(heading);
            progress.DuckRepaint(pos);
            // Lets the windows repaint during the long run; clicks and keys are held back until
            // later.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // Hidden before the message box opens. The guard runs only when the method ends, so m_running
    // stays set until the message is dismissed.
    progress.hide();
    platform::ui::showMessage(message);
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::closeEvent(QCloseEvent* e)
{
    // StartExecute is still on the stack and uses this window, so closing is refused during a run.
    if (m_running) {
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::reject()
{
    // In a Qt dialog the Escape key arrives here without a close event, so closeEvent's check has
    // to be repeated.
    if (m_running) return;
    LumaroForm::reject();
}

} // namespace tax
