// The data module's windows behind its seams (data/dm_windows.h): what the
// rules ask of a window is answered here, on screen, or by the test hooks the
// data module keeps (RunConnectForm, RunSztornoDialog, ...).

#include "data/windows/data_windows.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtPrintSupport/QPrinterInfo>

#include "data/dm.h"
#include "data/mail_hooks.h"
#include "data/windows/data_sendmail_progress_form.h"
#include "data/windows/add_new_szallitoi_szamla_dlg_form.h"
#include "data/windows/connect_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/rules/master_editor.h"
#include "data/windows/mpl_valaszto_dialogus_form.h"
#include "data/windows/progress_connect_form.h"
#include "data/windows/sz_egytek_okirat_dialog_form.h"
#include "data/windows/sztorno_dialog_form.h"
#include "data/helpers/grid_column_titles.h"
#include "platform/core/user_error.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/screen_dialog_service.h"

// Made on the first call and kept in `dm`, so later calls reach the same window. The local must be
// a reference to the field: a plain auto would fill a copy, and each call would make another
// window.
Tprogress_connect_Form& progressConnectForm(TDM& dm)
{
    auto& m_progressConnect = dm.m_progressConnect;
    if (!m_progressConnect) m_progressConnect = std::make_shared<Tprogress_connect_Form>();
    return *m_progressConnect;
}

// One dialog serves every failed connection; connectSettings refills its fields before each use.
TConnectForm& connectForm(TDM& dm)
{
    auto& m_connectForm = dm.m_connectForm;
    if (!m_connectForm) m_connectForm = std::make_shared<TConnectForm>();
    return *m_connectForm;
}

// The dialog is kept with whatever the last use left in it, so sztorno prepares it again before
// showing it.
TSztorno_dialogForm& Sztorno_dialogForm(TDM& dm)
{
    auto& m_sztornoDialog = dm.m_sztornoDialog;
    if (!m_sztornoDialog) m_sztornoDialog = std::make_shared<TSztorno_dialogForm>(dm);
    return *m_sztornoDialog;
}

TSzEgytekOkirat_dialogForm& SzEgytekOkirat_dialogForm(TDM& dm)
{
    auto& m_szEgytekOkiratDialog = dm.m_szEgytekOkiratDialog;
    if (!m_szEgytekOkiratDialog) m_szEgytekOkiratDialog = std::make_shared<TSzEgytekOkirat_dialogForm>(dm);
    return *m_szEgytekOkiratDialog;
}

namespace dmwindows {

namespace {

void connectAttempt(TDM& dm, int attempt)
{
    auto& w = progressConnectForm(dm);
    // Only the first attempt of a run sets the window up and shows it; later ones find it visible
    // and just repaint with their number. After a success has hidden it, the next attempt sets it
    // up again.
    if (!w.isVisible()) {
        w.DuckInit(30);
        w.show();
    }
    w.SetHeading(QStringLiteral("Szerver-kapcsolat létesítési kísérlet ..."));
    w.DuckRepaint(attempt);
}

void connectDone(TDM& dm, bool connected)
{
    // Without a widget application no attempt window was ever shown (a
    // benchmark or a service tool): there is nothing to close.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // This call makes the window if there is none yet, and a QWidget cannot be made without a
    // QApplication, which is why the check above comes first.
    auto& w = progressConnectForm(dm);
    // If no attempt window is on screen, there is no outcome to show.
    if (!w.isVisible()) return;
    if (connected) {
        w.SetHeading(QStringLiteral("Kapcsolódás sikerült!"));
        w.hide();
    } else {
        // After a failure the window stays up with this heading, and the next attempt carries on
        // in it.
        w.SetHeading(QStringLiteral("Kapcsolódás SIKERTELEN!"));
    }
}

bool connectSettings(TDM& dm, TConnectValues& values)
{
    TConnectForm& form = connectForm(dm);
    form.SetValues(values);
    // A hook, when set, takes the place of exec. It gets the filled form and may change the
    // fields, and its answer is treated just like the user's.
    const bool ok = dm.RunConnectForm ? dm.RunConnectForm(form) : form.exec() == QDialog::Accepted;
    // Cancelling leaves the caller's settings as they were.
    if (ok) values = form.Values();
    return ok;
}

bool sztorno(TDM& dm, const QString& szam, const QString& tevesOk, SztornoValasz& valasz)
{
    auto& dlg = Sztorno_dialogForm(dm);
    // Ticked before every use, so the answer from the last time does not carry over in the kept
    // dialog.
    dlg.CheckBox_penzugy->setChecked(true);
    dlg.Start(szam, tevesOk);
    const bool elfogadva = dm.RunSztornoDialog ? dm.RunSztornoDialog(dlg) : dlg.exec() == QDialog::Accepted;
    // On refusal `valasz` is not touched; its three fields are written together, only after
    // acceptance.
    if (!elfogadva) return false;
    valasz.penzugy = dlg.CheckBox_penzugy->isChecked();
    valasz.jelen = dlg.CheckBox_jelen->isChecked();
    valasz.ok = dlg.OkMemo->toPlainText();
    return true;
}

// Works like sztorno, with a hook of its own, but the text of OkMemo is the only answer. `ok`
// changes only when the dialog is accepted.
bool szEgytekOkirat(TDM& dm, const QString& szam, const QString& tevesOk, QString& ok)
{
    auto& dlg = SzEgytekOkirat_dialogForm(dm);
    dlg.Start(szam, tevesOk);
    const bool elfogadva =
        dm.RunSzEgytekOkiratDialog ? dm.RunSzEgytekOkiratDialog(dlg) : dlg.exec() == QDialog::Accepted;
    if (!elfogadva) return false;
    ok = dlg.OkMemo->toPlainText();
    return true;
}

void formulaError(const QString& message)
{
    // Without a widget application the message is dropped, since a message box cannot be made
    // there; the caller simply goes on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok);
    box.exec();
}

// The stand-in of the unit register window: the units, OK or Cancel.
int egyedLista(const QStringList& egyedek)
{
    // The dialog lives on the stack and owns the list and the buttons, so all of them go when the
    // function returns.
    QDialog d;
    d.setWindowTitle(QStringLiteral("Egyed nyilvántartó"));
    auto* layout = new QVBoxLayout(&d);
    auto* lista = new QListWidget(&d);
    lista->addItems(egyedek);
    // Choosing the first row in advance lets OK give 0 at once. An empty list has no current row,
    // so OK then gives -1, the same as Cancel.
    if (!egyedek.isEmpty()) lista->setCurrentRow(0);
    layout->addWidget(lista);
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(gombok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(gombok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Activating a row, for instance with a double click, accepts the dialog without the OK
    // button.
    QObject::connect(lista, &QListWidget::itemActivated, &d, &QDialog::accept);
    layout->addWidget(gombok);
    if (d.exec() != QDialog::Accepted) return -1;
    // The result is an index into `egyedek`: with two units, choosing the second gives 1.
    return lista->currentRow();
}

} // namespace

// Fills the table that windows() returns and sets the hooks of other modules. Calls made through
// them before this has run do not reach the windows here.
void installDataWindows()
{
    platform::widgets::installScreenDialogs();
    Windows& w = windows();
    w.connectAttempt = connectAttempt;
    w.connectDone = connectDone;
    w.connectSettings = connectSettings;
    w.sztorno = sztorno;
    w.szEgytekOkirat = szEgytekOkirat;
    // Ask gets no parent here, so the dialog opens as a window without an owner; the same holds
    // for its result, which is true only when the user recorded the invoice.
    w.szallitoiSzamla = [](TDM& dm, TAddNew_szallitoi_szamla_dlgValues& v) { return TAddNew_szallitoi_szamla_dlgForm::Ask(dm, v); };
    w.mplValaszto = [](Tmpl_valaszto_dialogusValues& v, TDM& dm) { return Tmpl_valaszto_dialogusForm::Ask(v, dm); };
    w.reopenWindowQueries = [](TDM& dm) { IniFunct::ReopenOpenFormsQueries(dm); };
    w.printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
    w.defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };
    w.formulaError = formulaError;
    w.egyedLista = egyedLista;
    // The mail queue's writer shows its indicator.
    dmmail::hooks().indicator = [](const QString& cimzett, const QString& targy, const QString& csatolmany) {
        auto& f = data_sendmail_progressForm();
        // An indicator still running from the previous mail is closed first. show() on a visible
        // window does nothing, so without this no showEvent would come, and the old texts and the
        // half-filled bar would remain.
        f.close();
        f.Cimzett = cimzett;
        f.Targy = targy;
        f.Csatolmany = csatolmany;
        // show() returns at once, so the mail writer does not wait for the animation.
        f.show();
    };
    // Grids title the common columns in Hungarian.
    platform::ui::DatasetModel::setTitleProvider(gridColumnTitle);
    // The master tables' rules hand their refusals here: the window shows them.
    master::setRefusalPresenter(
        [](const platform::UserError& refusal) { platform::ui::showMessage(refusal.text(), refusal.caption()); });
}

} // namespace dmwindows
