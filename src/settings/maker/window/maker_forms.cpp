/*
 * Builds three modal windows in code and connects their buttons to the functions of the settings
 * namespace. The constructors create the widgets and actions and call FormCreate last; the version
 * and error report windows start their real work from FormShow through a timer, so that the window
 * is up before the database or the mail server is reached. In the version window m_rows and the
 * table model are filled together and row n of one is row n of the other, which is how the
 * selection finds its description. The declaration window keeps no data between clicks and reads
 * what it prints each time.
 */
#include "settings/maker/window/maker_forms.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/dm_windows.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/db/connection.h"
#include "platform/mail/smtp.h"
#include "platform/report/page_model.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "printing/print_settings.h"
#include "settings/maker/declaration.h"
#include "settings/maker/error_report.h"
#include "settings/maker/maker_accounts.h"

using platform::ui::guarded;

namespace {

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("LabelFejlec"));
    QFont f = l->font();
    f.setBold(true);
    // The size follows the parent's font: 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

// A row of buttons for the actions, the last ones at the right.
QHBoxLayout* buttonRow(QWidget* parent, const QList<QAction*>& left, const QList<QAction*>& right)
{
    // Works on actions that already exist, since it reads their text and object name once; a text
    // changed later does not reach the button.
    auto* row = new QHBoxLayout;
    const auto add = [&](QAction* a) {
        auto* b = new QPushButton(a->text(), parent);
        b->setObjectName(a->objectName() + QStringLiteral("Button"));
        // Without this, Enter in the dialog could press one of these buttons, as QDialog treats
        // push buttons as automatic defaults.
        b->setAutoDefault(false);
        // The link runs both ways: a click triggers the action, and enabling or disabling the
        // action does the same to its button.
        QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        QObject::connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        row->addWidget(b);
    };
    for (QAction* a : left) add(a);
    row->addStretch();
    for (QAction* a : right) add(a);
    return row;
}

} // namespace

// ---- version information --------------------------------------------------------------

TVerzioForm::TVerzioForm(TDM& dm, platform::db::Connection& conn, platform::db::Connection& info, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn), m_info(info)
{
    setObjectName(QStringLiteral("VerzioForm"));
    setWindowTitle(QStringLiteral("Verzió információ"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(heading(this, QStringLiteral("Verzió információs napló")));
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Verziok = new QStandardItemModel(this);
    DBGrid1->setModel(Verziok);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // Has to come after setModel, because the view gets a new selection model there and a
    // connection to the earlier one would stay silent.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDescription(); });
    body->addWidget(DBGrid1, 1);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    body->addWidget(DBMemo1, 2);
    addWindowAction(Print, "Print", QStringLiteral("Kijelölt verzió leírásának nyomtatása"));
    addWindowAction(Frissites, "Frissites", QStringLiteral("Programfrissítés megkezdése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés <Esc>"));
    // The four actions must be set by the addWindowAction calls above before they are handed over,
    // since buttonRow dereferences each pointer.
    root->addLayout(buttonRow(this, {Print, Frissites}, {Segitseg, Kilepes}));
    connect(Print, &QAction::triggered, this, guarded([this] { PrintExecute(); }));
    connect(Frissites, &QAction::triggered, this, guarded([this] { FrissitesExecute(); }));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(460); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

void TVerzioForm::FormShow()
{
    // clear() removes the header texts as well, so they are set again right after it. The reset
    // sends no currentRowChanged, which is why the description is emptied by hand.
    Verziok->clear();
    Verziok->setHorizontalHeaderLabels({QStringLiteral("Verzió"), QStringLiteral("Kibocsátás")});
    DBMemo1->clear();
    m_rows.clear();
    // The list is read once the window runs: reaching the information
    // database lets events through, and a close that came while the window
    // was still being shown would leave it hidden but never ended.
    QTimer::singleShot(0, this, guarded([this] {
        if (isVisible()) fillVersions();
    }));
}

void TVerzioForm::fillVersions()
{
    // Without a connection the list simply stays empty, as FormShow left it.
    if (!settings::ConnectInfo(m_dm)) return;
    // m_rows is filled before a current row is set below, because setting it calls
    // showDescription, which looks the row up in m_rows.
    m_rows = settings::ReadVersions(m_info);
    for (const settings::VersionRow& r : m_rows) {
        auto* v = new QStandardItem(r.last_version);
        // An invalid date turns into an empty text, so such a version still gets its row.
        auto* d = new QStandardItem(r.datum.toString(QStringLiteral("yyyy.MM.dd.")));
        // The version last shown on this workstation stands out.
        QFont f = DBGrid1->font();
        f.setBold(settings::IsTestedVersion(r, IniFunct::MainTable.TestedVersion));
        v->setFont(f);
        d->setFont(f);
        Verziok->appendRow({v, d});
    }
    if (!m_rows.empty()) DBGrid1->setCurrentIndex(Verziok->index(0, 0));
    // Covers the empty list too: no current row exists then, no signal comes, and the description
    // is set to empty here.
    showDescription();
}

void TVerzioForm::FormClose()
{
    // Pointers handed out by selected() end with this clear, so none may be kept beyond the call
    // that asked for it.
    Verziok->clear();
    m_rows.clear();
    // The information database is left with the window; a failure there must
    // not keep the window open.
    try {
        m_info.disconnect();
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("Verzió információ: ") + QString::fromUtf8(e.what()));
    }
}

const settings::VersionRow* TVerzioForm::selected() const
{
    const int row = DBGrid1->currentIndex().row();
    // With no current row the index gives -1, and the upper bound guards against a table row that
    // m_rows does not have; both cases give null, which the callers test.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TVerzioForm::showDescription()
{
    const settings::VersionRow* r = selected();
    DBMemo1->setPlainText(r ? r->last_version_text : QString());
}

void TVerzioForm::PrintExecute()
{
    const settings::VersionRow* r = selected();
    if (!r) return;
    // The owner line is read on the firm's connection, not on the information database the version
    // row came from.
    std::unique_ptr<platform::report::Report> report
        = settings::VersionReport(*r, IniFunct::GetTulajdonosLine(m_conn));
    report->PreviewModal();
}

// The result is not used: whether the question was declined or the updater did not start, the
// window just stays open.
void TVerzioForm::FrissitesExecute() { settings::StartProgramUpdate(m_dm, app::services().downloadUpdater); }

// ---- error report ---------------------------------------------------------------------

TErrorMessageSendForm::TErrorMessageSendForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("ErrorMessageSendForm"));
    setWindowTitle(QStringLiteral("Hibaüzenet küldése a gyártóhoz."));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(heading(this, QStringLiteral("Hibaüzenet küldése a gyártóhoz.")));
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    root->addWidget(LabelStatus);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Minimum and maximum both 0 make Qt show a busy bar; FormShow replaces this with a range of 0
    // to 1.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    root->addWidget(ProgressBar1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addLayout(buttonRow(this, {}, {Kilepes}));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

void TErrorMessageSendForm::FormShow()
{
    LabelStatus->clear();
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    // Send runs on the window's own thread, and the 100 ms let the event loop show the window
    // first. A window closed within that time sends nothing, because of the isVisible test.
    QTimer::singleShot(100, this, guarded([this] {
        if (isVisible()) Send();
    }));
}

void TErrorMessageSendForm::Send()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack in Qt, so the one set above must be taken off exactly once.
    // The flag sees to that: restore() can be called early, and the destructor then does nothing,
    // while an exception still gets the cursor back.
    struct Cursor {
        bool on = true;
        void restore()
        {
            if (on) QApplication::restoreOverrideCursor();
            on = false;
        }
        ~Cursor() { restore(); }
    } cursor;
    const settings::MakerAccounts accounts = settings::ReadMakerAccounts(IniPath);
    // This message serves only for measuring; SendErrorReport builds the one that goes out from
    // the same accounts and text, so the two should be kept alike.
    platform::mail::Message m;
    m.from = accounts.errorReportAddress;
    m.to = QStringList{accounts.errorReportAddress};
    m.subject = QStringLiteral("Hibaüzenet");
    m.body = HibaSzoveg;
    // The measured message sets the bar's length.
    const qsizetype size = platform::mail::buildMime(m).size();
    // At least 1, since a range of 0 to 0 would turn the bar into a busy indicator. A message of
    // 5000 bytes gives 0 to 5000; the bar stays at 0 during the sending and jumps to the end on
    // success.
    ProgressBar1->setRange(0, int(qMax<qsizetype>(1, size)));
    ProgressBar1->setValue(0);
    const settings::ErrorReportOutcome out = settings::SendErrorReport(accounts, HibaSzoveg);
    if (!out.ok) {
        // The wait cursor goes before the box opens, as it would otherwise stay on while the user
        // has to answer it.
        cursor.restore();
        platform::ui::showError(out.status);
        reject();
        return;
    }
    // After success the window stays open with the status text until the user leaves it; only a
    // failure closes it by itself.
    ProgressBar1->setValue(ProgressBar1->maximum());
    LabelStatus->setText(out.status);
}

// ---- compliance declaration -----------------------------------------------------------

Ttanusitvany_letoltesForm::Ttanusitvany_letoltesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn)
{
    setObjectName(QStringLiteral("tanusitvany_letoltesForm"));
    setWindowTitle(QStringLiteral("Tanúsítvány lekérése és nyomtatása"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(heading(this, QStringLiteral("Tanúsítvány lekérése és nyomtatása")));
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    ButtonGroup_tanusitvany_ev = new QButtonGroup(this);
    ButtonGroup_tanusitvany_ev->setObjectName(QStringLiteral("ButtonGroup_tanusitvany_ev"));
    for (int year = settings::kFirstDeclarationYear; year <= settings::kLastDeclarationYear; ++year) {
        auto* b = new QPushButton(settings::DeclarationButtonCaption(year), this);
        b->setObjectName(QStringLiteral("Button_%1").arg(year));
        b->setAutoDefault(false);
        const int i = year - settings::kFirstDeclarationYear;
        // Five buttons to a column, filled downwards: the eighth year has i = 7 and lands in row
        // 2, column 1, counted from 0.
        grid->addWidget(b, i % 5, i / 5);
        // The year itself is the button's id, so idClicked hands it to PrintYear without any
        // lookup.
        ButtonGroup_tanusitvany_ev->addButton(b, year);
    }
    connect(ButtonGroup_tanusitvany_ev, &QButtonGroup::idClicked, this, guarded([this](int year) { PrintYear(year); }));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addLayout(buttonRow(this, {}, {Segitseg, Kilepes}));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(462); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

void Ttanusitvany_letoltesForm::PrintYear(int year)
{
    // The owner and the server's date are read anew at each click, so a change in the database
    // shows in the next print.
    std::unique_ptr<platform::report::Report> report
        = settings::DeclarationReport(year, settings::ReadDeclarationOwner(m_conn), settings::ServerDate(m_conn));
    const platform::report::Document doc = report->layout();
    // A print output set in the services takes precedence over the built-in one.
    printing::PrintOutput& out = app::services().printOutput ? *app::services().printOutput : printing::defaultPrintOutput();
    platform::report::PrintJob job;
    job.documentName = report->title;
    // The workstation's general printer when it is installed, else the
    // system's default one.
    const QString wanted = IniFunct::MainTable.Printer;
    if (printing::printerIndex(out.installedPrinters(), wanted) >= 0) job.printerName = wanted;
    else if (const dmwindows::Windows& w = dmwindows::windows(); w.defaultPrinter) job.printerName = w.defaultPrinter();
    QString error;
    // A print that fails without an error text ends silently; the box comes only when there is
    // something to say.
    if (!out.print(doc, job, &error) && !error.isEmpty()) platform::ui::showError(error);
}
