/*
 * Builds the common migration window and carries a run from the start button to its end.
 * InditasExecute() wraps the window's log, progress bar, question and stop flag into
 * MigrationHooks and hands them to the derived window's runMigration(), which works on the same
 * thread. Events get through when the import reports progress; a close or Escape arriving then
 * only sets m_cancel, which the import reads through its cancelled hook. ProgramMigrationForm adds
 * the steps and stock fields shared by the program imports.
 */
#include "importexport/migrations/window/migration_form.h"

#include <initializer_list>
#include <limits>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "platform/core/user_error.h"
#include "platform/ui/dialog_service.h"

namespace importexport::migrations {

// Leaves the Vezerlo group empty: the derived constructors fill it through addCheck(), addSpin()
// or its grid, so the order of their calls is the order on screen.
MigrationForm::MigrationForm(TDM& dm, const QString& title, const QString& folderCaption, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(title);
    auto* main = new QVBoxLayout(this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(folderCaption, this));
    DirectoryEdit1 = new QLineEdit(this);
    DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    folderRow->addWidget(DirectoryEdit1, 1);
    m_pick = new QToolButton(this);
    m_pick->setText(QStringLiteral("..."));
    connect(m_pick, &QToolButton::clicked, this, &MigrationForm::browse);
    folderRow->addWidget(m_pick);
    main->addLayout(folderRow);

    auto* middle = new QHBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(importexport::migrations::itemFileNote());
    middle->addWidget(Memo1, 1);
    Vezerlo = new QGroupBox(QStringLiteral("Vezérlő"), this);
    m_controls = new QGridLayout(Vezerlo);
    middle->addWidget(Vezerlo);
    main->addLayout(middle);

    Label_txt = new QLabel(this);
    Label_txt->setObjectName(QStringLiteral("Label_txt"));
    main->addWidget(Label_txt);
    ProgressBar1 = new QProgressBar(this);
    main->addWidget(ProgressBar1);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    main->addWidget(Memo2, 1);

    auto* buttons = new QHBoxLayout;
    Inditas = new QPushButton(QStringLiteral("Indítás"), this);
    Inditas->setObjectName(QStringLiteral("Inditas"));
    Inditas->setToolTip(QStringLiteral("A vezérlő alapján meghatározott folyamat(ok) indítása"));
    connect(Inditas, &QPushButton::clicked, this, &MigrationForm::InditasExecute);
    Segitseg = new QPushButton(QStringLiteral("Segítség"), this);
    connect(Segitseg, &QPushButton::clicked, this, [] { IniFunct::ShowHelpPage(479); });
    buttons->addWidget(Inditas);
    buttons->addStretch(1);
    buttons->addWidget(Segitseg);
    main->addLayout(buttons);
    resize(900, 600);
}

// The box spans both grid columns and m_nextRow moves on, so checks and spins can be mixed without
// sharing a row.
QCheckBox* MigrationForm::addCheck(const QString& caption)
{
    auto* c = new QCheckBox(caption, Vezerlo);
    m_controls->addWidget(c, m_nextRow++, 0, 1, 2);
    return c;
}

QSpinBox* MigrationForm::addSpin(const QString& caption)
{
    auto* s = new QSpinBox(Vezerlo);
    // A new QSpinBox holds 0 to 99 only and would clamp larger codes.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_controls->addWidget(new QLabel(caption, Vezerlo), m_nextRow, 0);
    m_controls->addWidget(s, m_nextRow++, 1);
    return s;
}

void MigrationForm::browse()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QString(), DirectoryEdit1->text());
    // A cancelled folder dialog returns an empty string; the old folder then stays.
    if (!dir.isEmpty()) DirectoryEdit1->setText(dir);
}

void MigrationForm::InditasExecute()
{
    // The progress hook handles events in the middle of a run, so a second start is turned away
    // here as well as by the disabled button.
    if (m_running) return;
    // Cleared at each start, or a stop asked for in an earlier run would end this one too.
    m_cancel = false;
    setRunning(true);
    Memo2->clear();
    MigrationHooks hooks;
    hooks.log = [this](const QString& line) { Memo2->appendPlainText(line); };
    hooks.progress = [this](const QString& label, int position, int maximum) {
        Label_txt->setText(label);
        // The maximum goes first because QProgressBar ignores a value outside its range: with an
        // old maximum of 10, position 50 of 200 would not show.
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(position);
        // The row shows and a close (the stop) comes through; timers and
        // sockets wait for the run's end, so nothing else - another window's
        // timer, the heartbeat - reaches the connection while the run's
        // transaction is open. Other windows take no input: this window is
        // modal, and its own controls are off for the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    };
    // No is the preselected answer, and anything other than Yes counts as a refusal.
    hooks.confirm = [](const QString& question) {
        return platform::ui::askQuestion(question, {},
                                         platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                             | platform::ui::DialogButton::No,
                                         platform::ui::DialogButton::No)
               == platform::ui::DialogButton::Yes;
    };
    // The import has to ask for this flag; setting it interrupts nothing by itself.
    hooks.cancelled = [this] { return m_cancel; };
    QString refusal;
    try {
        runMigration(hooks);
    } catch (const platform::UserError& e) {
        // The text is only kept here, so that the controls are back on before the message box
        // opens.
        refusal = e.text();
    }
    setRunning(false);
    // Shown once the run's transaction is over.
    if (!refusal.isEmpty()) platform::ui::showError(refusal);
}

// Disabling Vezerlo covers the controls inside it, those of the derived windows included. The log
// and the window itself stay enabled, so the run can be followed and stopped.
void MigrationForm::setRunning(bool on)
{
    m_running = on;
    for (QWidget* w : std::initializer_list<QWidget*>{Inditas, Segitseg, DirectoryEdit1, m_pick, Vezerlo})
        w->setEnabled(!on);
}

void MigrationForm::reject()
{
    // Escape during a run stops it as closing does; the window stays.
    if (m_running) {
        m_cancel = true;
        return;
    }
    QDialog::reject();
}

void MigrationForm::closeEvent(QCloseEvent* e)
{
    // Closing during a run stops it; the run rolls everything back.
    if (m_running) {
        m_cancel = true;
        // Ignoring the event keeps the window, and with it the widgets the hooks write to, in
        // place until the run has returned; the user can then close it.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Creates the steps common to the program imports. Szamlak is left to the derived constructors,
// which give it their own caption and place.
ProgramMigrationForm::ProgramMigrationForm(TDM& dm, const QString& title, const QString& folderCaption, QWidget* parent)
    : MigrationForm(dm, title, folderCaption, parent)
{
    DirectoryEdit1->setText(QDir::homePath());
    TeljesTorles = addCheck(QStringLiteral("Teljes törlés"));
    Alaptorzsek = addCheck(QStringLiteral("Alaptörzsek"));
    Partnerek = addCheck(QStringLiteral("Partnerek"));
    Tetelek = addCheck(QStringLiteral("Tételek"));
}

// To be called once from the derived constructor: showEvent() goes through stockSpins() and needs
// all four fields to exist.
void ProgramMigrationForm::addStockSpins()
{
    SpinEdit1 = addSpin(QStringLiteral("Kezdő tétel:"));
    SpinEdit_rk2000_rk_kod = addSpin(QStringLiteral("Lm2000 rk. kód:"));
    SpinEdit_rk2007_rk_kod = addSpin(QStringLiteral("Lm2007 rk. kód:"));
    SpinEdit_rk2007_mn_kod = addSpin(QStringLiteral("Lm2007 mn. kód:"));
}

QList<QSpinBox*> ProgramMigrationForm::stockSpins() const
{
    return {SpinEdit1, SpinEdit_rk2000_rk_kod, SpinEdit_rk2007_rk_kod, SpinEdit_rk2007_mn_kod};
}

// Fills the shared part of the options, so a derived window passes its own options object and adds
// its extra fields afterwards. The folder is taken as typed, without trimming.
void ProgramMigrationForm::readSteps(MigrationSteps& o) const
{
    o.folder = DirectoryEdit1->text();
    o.teljesTorles = TeljesTorles->isChecked();
    o.alaptorzsek = Alaptorzsek->isChecked();
    o.partnerek = Partnerek->isChecked();
    o.tetelek = Tetelek->isChecked();
    o.szamlak = Szamlak->isChecked();
}

void ProgramMigrationForm::showEvent(QShowEvent* e)
{
    // Sets the four fields to 1 at each showing, so values from an earlier use of the window are
    // not carried over.
    for (QSpinBox* s : stockSpins()) s->setValue(1);
    MigrationForm::showEvent(e);
}

} // namespace importexport::migrations
