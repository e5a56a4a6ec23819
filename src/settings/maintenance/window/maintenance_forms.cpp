/*
 * Builds the maintenance windows: backup, restore, the SQL console, the opening documents and the
 * average-cost check. The constructors lay out the widgets and connect the actions, while the
 * database work is left to service classes in the settings namespace. Query results are copied
 * into a QStandardItemModel by fillModel and are read-only; a table opened in the console is
 * instead shown live through a DatasetModel on its dataset, which sets a strict order for closing
 * it. Backup and restore process events while they run, so the user can reach their windows in the
 * middle of the work.
 */
#include "settings/maintenance/window/maintenance_forms.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/windows/rules/master_editor.h"
#include "platform/core/user_error.h"
#include "platform/db/query.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"
#include "settings/maintenance/average_cost_check.h"
#include "settings/maintenance/backup_service.h"
#include "settings/maintenance/opening_documents.h"
#include "settings/maintenance/sql_service.h"

using platform::ui::guarded;

namespace {

// A tool bar of the window's actions, the exit at the right.
QToolBar* actionBar(QWidget* owner, const QList<QAction*>& left, const QList<QAction*>& right)
{
    auto* bar = new QToolBar(owner);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : left) bar->addAction(a);
    // The empty widget takes up the free width, which pushes the actions added after it to the
    // right edge.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    for (QAction* a : right) bar->addAction(a);
    return bar;
}

// A file name box with its dialog button.
QWidget* fileRow(QWidget* owner, QLineEdit*& edit, bool save)
{
    // Builds the row and hands the new box back through `edit`, so the caller's member is set once
    // the call returns. `save` chooses between the save and the open dialog; both use the same
    // filter.
    auto* row = new QWidget(owner);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("FilenameEdit"));
    auto* pick = new QToolButton(row);
    pick->setObjectName(QStringLiteral("FilenameButton"));
    pick->setText(QStringLiteral("..."));
    // The click handler runs long after fileRow has returned, so it holds its own copy of the
    // pointer and not the reference parameter.
    QLineEdit* e = edit;
    QObject::connect(pick, &QToolButton::clicked, owner, guarded([owner, e, save] {
        const QString title = QStringLiteral("Mentés fájl kiválasztása");
        const QString filter = QStringLiteral("Mentés fájlok (*.backup)");
        const QString name = save ? platform::ui::saveFileName(owner, QStringLiteral("backup"), title, filter)
                                  : platform::ui::openFileName(owner, QStringLiteral("backup"), title, filter);
        // An empty name from the dialog leaves the box as it was.
        if (!name.isEmpty()) e->setText(name);
    }));
    l->addWidget(edit, 1);
    l->addWidget(pick);
    return row;
}

// Serves both the backup and the restore window. With the same folder, program version and day,
// the restore window therefore offers the very name the backup window proposed.
QString defaultBackupName()
{
    return settings::BackupService::defaultFileName(IniFunct::MainTable.SaveDir, IniFunct::GetExeVersion(),
                                                    QDate::currentDate());
}

// Replaces the model's whole content with a copy of the result, so the result need not live on. A
// null and an empty string both become an empty cell and cannot be told apart afterwards.
void fillModel(QStandardItemModel& model, const platform::db::Result& r)
{
    // Also drops the old headers, so a result with fewer columns does not keep the titles of the
    // previous one.
    model.clear();
    QStringList titles;
    for (int c = 0; c < r.columnCount(); ++c) titles << r.columnName(c);
    // Set even when there are no rows, so an empty result still shows its columns and columnOf can
    // find them.
    model.setHorizontalHeaderLabels(titles);
    for (int i = 0; i < r.rowCount(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < r.columnCount(); ++c) {
            auto* item = new QStandardItem(r.isNull(i, c) ? QString() : r.asString(i, c));
            item->setEditable(false);
            row << item;
        }
        // The model takes ownership of the items, so they are not deleted here.
        model.appendRow(row);
    }
}

// Finds a column by its exact title, with upper and lower case kept apart. Returns the first match
// or -1, which callers have to test before using it as an index.
int columnOf(const QStandardItemModel& model, const QString& name)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == name) return c;
    return -1;
}

} // namespace

// ---- backup ---------------------------------------------------------------------------

Tbackup_Form::Tbackup_Form(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("backup_Form"));
    setWindowTitle(QStringLiteral("Adatok mentése"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    addWindowAction(Mentes, "Mentes", QStringLiteral("Mentés indítása"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addWidget(actionBar(this, {Mentes}, {Segitseg, Kilepes}));
    auto* heading = new QLabel(QStringLiteral("Adatok mentése"), this);
    root->addWidget(heading);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fájlnév:"), fileRow(this, FilenameEdit, true));
    root->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral(" Formátum "), this);
    auto* gl = new QVBoxLayout(group);
    FormatSql = new QRadioButton(QStringLiteral("Adatok mentése SQL DUMP formátumban"), group);
    FormatSajat = new QRadioButton(QStringLiteral("Tömörített saját formátum, a program ezt tudja visszatölteni."), group);
    FormatTar = new QRadioButton(QStringLiteral("Tömörítetlen (TAR formátum - Total Commander olvassa)"), group);
    // The two disabled buttons are there to be seen only. FormShow checks FormatSajat, and Mentes_
    // does not read the choice.
    FormatSql->setEnabled(false);
    FormatTar->setEnabled(false);
    for (QRadioButton* b : {FormatSql, FormatSajat, FormatTar}) gl->addWidget(b);
    root->addWidget(group);
    root->addStretch();
    connect(Mentes, &QAction::triggered, this, guarded([this] { Mentes_(); }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

void Tbackup_Form::FormShow()
{
    FormatSajat->setChecked(true);
    FilenameEdit->setText(defaultBackupName());
}

// Works on the dm passed in and takes the file name from archiveFileName, so it depends on neither
// the boxes nor the m_dm of a window. The result is reported in the same way as in Mentes_.
void Tbackup_Form::Archivalas(TDM& dm)
{
    settings::BackupService service(dm, IniFunct::PgBinDir());
    // Handles waiting events each time the service calls the hook, so the windows keep repainting
    // during a long run.
    service.setWaitHook([] { QCoreApplication::processEvents(); });
    const settings::ToolRun run = service.backup(
        settings::BackupService::archiveFileName(dm, IniFunct::GetExeVersion(), QDate::currentDate()),
        QStringLiteral("Archivlsavelkoranserverre1"));
    platform::ui::showMessage(settings::BackupService::backupMessage(run));
}

void Tbackup_Form::Mentes_()
{
    // The service lives just for this run. The file name is taken from the box as it stands, and
    // the message is built from the outcome of the run.
    settings::BackupService service(m_dm, IniFunct::PgBinDir());
    service.setWaitHook([] { QCoreApplication::processEvents(); });
    const settings::ToolRun run = service.backup(FilenameEdit->text());
    platform::ui::showMessage(settings::BackupService::backupMessage(run));
}

// ---- restore --------------------------------------------------------------------------

Trestore_Form::Trestore_Form(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("restore_Form"));
    setWindowTitle(QStringLiteral("Adatok visszatöltése"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    addWindowAction(Betoltes, "Betoltes", QStringLiteral("Betöltés indítás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addWidget(actionBar(this, {Betoltes}, {Kilepes}));
    root->addWidget(new QLabel(QStringLiteral("Adatok visszatöltése"), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fájlnév:"), fileRow(this, FilenameEdit, false));
    AdatbazisEdit = new QLineEdit(this);
    AdatbazisEdit->setObjectName(QStringLiteral("AdatbazisEdit"));
    form->addRow(QStringLiteral("Az adatbázis neve (megerősítésül):"), AdatbazisEdit);
    root->addLayout(form);
    auto* note = new QLabel(QStringLiteral("A visszatöltés új adatbázisba történik; a jelenlegi adatbázis "
                                           "megmarad, a program a végén kilép."),
                            this);
    note->setWordWrap(true);
    root->addWidget(note);
    JogLabel = new QLabel(this);
    JogLabel->setObjectName(QStringLiteral("JogLabel"));
    JogLabel->setWordWrap(true);
    JogLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until FormShow finds that the login lacks the right to restore.
    JogLabel->hide();
    root->addWidget(JogLabel);
    root->addStretch();
    connect(Betoltes, &QAction::triggered, this, guarded([this] { Betoltes_(); }));
    // Goes through Kilepes_ and not straight to reject, as the backup window does, because leaving
    // during a restore needs a question first.
    connect(Kilepes, &QAction::triggered, this, guarded([this] { Kilepes_(); }));
    FormCreate();
}

void Trestore_Form::FormShow()
{
    FilenameEdit->setText(defaultBackupName());
    // The name serves as a confirmation, so it starts empty and has to be typed in.
    AdatbazisEdit->clear();
    // On a server this program does not run, the database role may lack the
    // right the restore needs: the window says so before anything starts.
    settings::BackupService service(m_dm, IniFunct::PgBinDir());
    const bool may = service.loginMayRestore();
    const platform::db::ConnectionParams p = mainConnectionOf(m_dm).params();
    // Names the user and the database of the main connection, so the reader knows which role lacks
    // the right. The check informs and does not disable Betoltes.
    JogLabel->setText(may ? QString() : settings::BackupService::restoreRightText(p.user, p.database));
    JogLabel->setVisible(!may);
}

// Sends Escape the same way as the exit action, so a running restore is not left without the
// question.
bool Trestore_Form::EscapeKey()
{
    Kilepes_();
    return true;
}

// While a restore runs, the window does not close here. A Yes just sets m_cancel, which the
// service reads through the cancel check given in Betoltes_; No, the default button, changes
// nothing. Without a running restore the window closes at once.
void Trestore_Form::Kilepes_()
{
    if (m_running) {
        if (platform::ui::askQuestion(QStringLiteral("Megszakítja a visszatöltést?"), QString(),
                                      platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                          | platform::ui::DialogButton::No,
                                      platform::ui::DialogButton::No)
            == platform::ui::DialogButton::Yes)
            m_cancel = true;
        return;
    }
    reject();
}

void Trestore_Form::Betoltes_()
{
    settings::BackupService service(m_dm, IniFunct::PgBinDir());
    // The hook is also what makes cancelling possible: the exit action and Escape can be handled
    // during the restore only because events are processed inside it.
    service.setWaitHook([] { QCoreApplication::processEvents(); });
    service.setCancelCheck([this] { return m_cancel; });
    m_running = true;
    // Cleared before each run, or a cancel from an earlier attempt would stop the new one as well.
    m_cancel = false;
    // Events are handled during the run, so with the action enabled a second click would start
    // another restore inside the first.
    Betoltes->setEnabled(false);
    // Resets the flag and the action when the function is left, by return or by exception. Without
    // it, a failed restore would leave m_running set and Kilepes_ could no longer close the
    // window.
    struct Done {
        Trestore_Form* f;
        ~Done()
        {
            f->m_running = false;
            f->Betoltes->setEnabled(true);
        }
    } done{this};
    // A normal return counts as success: the message and the end of the program follow with no
    // further test. A failed or cancelled restore therefore has to leave this call by an
    // exception.
    service.restore(FilenameEdit->text(), AdatbazisEdit->text().trimmed());
    platform::ui::showMessage(settings::BackupService::successMessage());
    // The live database has been replaced under the program: it ends.
    QCoreApplication::exit(0);
}

// ---- SQL console ----------------------------------------------------------------------

TSQLForm::TSQLForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("SQLForm"));
    setWindowTitle(QStringLiteral("Szervíz ablak"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    addWindowAction(sc_open, "sc_open", QStringLiteral("Start"));
    addWindowAction(sc_load, "sc_load", QStringLiteral("Load from file"));
    addWindowAction(Sequences_refresh, "Sequences_refresh", QStringLiteral("Sequences_refresh"));
    addWindowAction(szamlaszam_hiba_kereses, "szamlaszam_hiba_kereses", QStringLiteral("Bizonylatszam hiba keresés"));
    addWindowAction(Import, "Import", QStringLiteral("Import"));
    addWindowAction(Export, "Export", QStringLiteral("Export"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    root->addWidget(actionBar(this, {sc_open, sc_load, Sequences_refresh, szamlaszam_hiba_kereses, Import, Export},
                              {Kilepes, Segitseg}));
    auto* modes = new QHBoxLayout;
    IrasvedettMod = new QRadioButton(QStringLiteral("írásvédett módban"), this);
    IrasvedettMod->setObjectName(QStringLiteral("IrasvedettMod"));
    ModosithatoMod = new QRadioButton(QStringLiteral("módosítható módban"), this);
    ModosithatoMod->setObjectName(QStringLiteral("ModosithatoMod"));
    IrasvedettTabla = new QCheckBox(QStringLiteral("Írásvédett a tábla"), this);
    IrasvedettTabla->setObjectName(QStringLiteral("IrasvedettTabla"));
    modes->addWidget(IrasvedettMod);
    modes->addWidget(ModosithatoMod);
    modes->addWidget(IrasvedettTabla);
    modes->addStretch();
    modes->addWidget(new QLabel(QStringLiteral("Adattábla:"), this));
    TablaCombo = new QComboBox(this);
    TablaCombo->setObjectName(QStringLiteral("TablaCombo"));
    TablaCombo->setEditable(true);
    // The user may type a table name that is not in the list; Enter does not add it to the list.
    TablaCombo->setInsertPolicy(QComboBox::NoInsert);
    TablaCombo->setMinimumContentsLength(24);
    modes->addWidget(TablaCombo);
    addWindowAction(Open_table, "Open_table", QStringLiteral("Tábla megnyitása"));
    auto* openButton = new QToolButton(this);
    openButton->setObjectName(QStringLiteral("Open_tableButton"));
    openButton->setDefaultAction(Open_table);
    modes->addWidget(openButton);
    root->addLayout(modes);
    auto* editors = new QSplitter(Qt::Horizontal, this);
    Tabs = new QTabWidget(editors);
    // The tab index and the index in Memo are the same, which is why Memo[Tabs->currentIndex()]
    // gives the visible editor. Another page put among these tabs would break that. The object
    // names count from 1, so Memo[0] is called Memo1.
    for (int i = 0; i < 7; ++i) {
        Memo[i] = new QPlainTextEdit(Tabs);
        Memo[i]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        Tabs->addTab(Memo[i], QStringLiteral("SQL szerkesztő %1").arg(i + 1));
    }
    // A scratch box of the window and a live view of the desktop's clipboard.
    auto* boxes = new QTabWidget(editors);
    HelyiVagolap = new QPlainTextEdit(boxes);
    HelyiVagolap->setObjectName(QStringLiteral("HelyiVagolap"));
    boxes->addTab(HelyiVagolap, QStringLiteral("Helyi vágólap"));
    WindowsVagolap = new QPlainTextEdit(boxes);
    WindowsVagolap->setObjectName(QStringLiteral("WindowsVagolap"));
    // Read-only because each change of the clipboard overwrites the text.
    WindowsVagolap->setReadOnly(true);
    boxes->addTab(WindowsVagolap, QStringLiteral("Windows vágólap"));
    if (QClipboard* cb = QGuiApplication::clipboard()) {
        WindowsVagolap->setPlainText(cb->text());
        connect(cb, &QClipboard::dataChanged, this, [this, cb] { WindowsVagolap->setPlainText(cb->text()); });
    }
    editors->addWidget(Tabs);
    editors->addWidget(boxes);
    editors->setStretchFactor(0, 3);
    editors->setStretchFactor(1, 1);
    root->addWidget(editors, 1);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid's resting model, used for query results. reopenTable replaces it with TablaModel
    // while a table is open, and closeTable puts it back.
    Eredmeny = new QStandardItemModel(this);
    DBGrid1->setModel(Eredmeny);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(DBGrid1, 2);
    connect(sc_open, &QAction::triggered, this, guarded([this] { sc_open_(); }));
    connect(Open_table, &QAction::triggered, this, guarded([this] { Open_table_(); }));
    // Loads the script into the visible editor, replacing its text, and does not run it; Start
    // does that. The file is read as UTF-8.
    connect(sc_load, &QAction::triggered, this, guarded([this] {
        const QString name = platform::ui::openFileName(this, QStringLiteral("sql_script"),
                                                        QStringLiteral("Adja meg a futtatni kívánt szerviz \"script\" nevét."),
                                                        QStringLiteral("PostGreSQL Script (*.sql)"));
        if (name.isEmpty()) return;
        QFile f(name);
        if (f.open(QIODevice::ReadOnly)) Memo[Tabs->currentIndex()]->setPlainText(QString::fromUtf8(f.readAll()));
    }));
    connect(Sequences_refresh, &QAction::triggered, this, guarded([this] { Sequences_refresh_(); }));
    connect(szamlaszam_hiba_kereses, &QAction::triggered, this, guarded([this] { szamlaszam_hiba_kereses_(); }));
    connect(Import, &QAction::triggered, this, guarded([this] { Import_(); }));
    connect(Export, &QAction::triggered, this, guarded([this] { Export_(); }));
    // The switches apply to the open table at once.
    connect(IrasvedettTabla, &QCheckBox::toggled, this, guarded([this] { reopenTable(); }));
    // One connection covers both modes. The two buttons exclude each other, so this one toggles in
    // either direction. With no table open, reopenTable returns at once.
    connect(ModosithatoMod, &QRadioButton::toggled, this, guarded([this] { reopenTable(); }));
    updateActions();
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

// The grid lets go of an opened table before the table goes.
TSQLForm::~TSQLForm() { closeTable(); }

// Creates the service at first use and keeps it until FormClose, so running statements, opening
// tables and importing share one service and its connection.
settings::SqlService& TSQLForm::service()
{
    if (!m_service) m_service = std::make_unique<settings::SqlService>(m_dm);
    return *m_service;
}

void TSQLForm::FormShow()
{
    for (QPlainTextEdit* m : Memo) m->clear();
    HelyiVagolap->clear();
    // Has to come before the switches are reset below. Their toggled signals call reopenTable,
    // which does nothing once closeTable has emptied m_tableName; otherwise the old table would be
    // opened again.
    closeTable();
    IrasvedettMod->setChecked(true);
    IrasvedettTabla->setChecked(false);
    Eredmeny->clear();
    m_statement.clear();
    // The table list; a user the console refuses sees the refusal at Start.
    TablaCombo->clear();
    // A user without the right gets an empty table list and no message while the window opens. A
    // UserError from the listing is swallowed for the same reason, while other exceptions pass
    // through.
    if (settings::MayUseSqlConsole()) {
        try {
            TablaCombo->addItems(service().tableNames());
        } catch (const platform::UserError&) {
        }
    }
    updateActions();
}

void TSQLForm::FormClose()
{
    closeTable();
    Eredmeny->clear();
    m_statement.clear();
    // Comes last, because the open table was obtained through this service and has to be closed
    // before the service goes.
    m_service.reset();
}

// Puts the console back to having no open table, and may be called when none is open. An edit in
// progress is cancelled, so values not yet posted are lost. The order matters: the grid leaves the
// model, the model is deleted, and then the dataset it points to is released. m_statement is not
// touched, so callers clear it themselves.
void TSQLForm::closeTable()
{
    if (Tabla && (Tabla->state() == platform::db::DatasetState::Edit || Tabla->state() == platform::db::DatasetState::Insert))
        Tabla->cancel();
    DBGrid1->setModel(Eredmeny);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    delete TablaModel;
    TablaModel = nullptr;
    Tabla.reset();
    m_tableName.clear();
}

// Import needs an open table that can be written. Export needs a remembered statement and at least
// one row, counted in the table if one is open and otherwise in the query result. A query that
// returns titles but no rows therefore leaves Export disabled.
void TSQLForm::updateActions()
{
    const bool editable = Tabla && !Tabla->isReadOnly();
    Import->setEnabled(editable);
    const int rows = Tabla ? Tabla->recordCount() : Eredmeny->rowCount();
    Export->setEnabled(!m_statement.isEmpty() && rows > 0);
}

void TSQLForm::showResult(const platform::db::Result& r) { fillModel(*Eredmeny, r); }

void TSQLForm::sc_open_()
{
    const QString sql = Memo[Tabs->currentIndex()]->toPlainText().trimmed();
    // The old result and statement go before the new one runs. If run throws, the grid is empty
    // and Export is disabled, so a stale result cannot be taken for the new one.
    closeTable();
    Eredmeny->clear();
    m_statement.clear();
    updateActions();
    if (sql.isEmpty()) return;
    const auto mode = IrasvedettMod->isChecked() ? settings::SqlMode::ReadOnly : settings::SqlMode::Editable;
    // run may return no result. The grid then stays empty and m_statement is not set, so Export
    // remains disabled.
    if (const auto r = service().run(sql, mode)) {
        showResult(*r);
        m_statement = sql;
    }
    updateActions();
}

void TSQLForm::Open_table_()
{
    const QString table = TablaCombo->currentText().trimmed();
    if (table.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("Válasszon adattáblát!"), QStringLiteral("Szervíz ablak"));
        return;
    }
    // The text of the visible editor is overwritten with the statement for the chosen table.
    Memo[Tabs->currentIndex()]->setPlainText(settings::SqlOpenTableText(table));
    closeTable();
    Eredmeny->clear();
    // Set after closeTable, which empties the name, and before reopenTable, which reads it.
    m_tableName = table;
    reopenTable();
}

// Opens the table named in m_tableName again under the current switches. Open_table_ uses it for
// the first opening and the two switches for later changes. Closing comes first, so an edit in
// progress is dropped when a switch is toggled.
void TSQLForm::reopenTable()
{
    if (m_tableName.isEmpty()) return;
    // A copy is needed because closeTable clears m_tableName.
    const QString table = m_tableName;
    closeTable();
    m_statement.clear();
    // Both switches have to allow writing. In modifiable mode with IrasvedettTabla ticked, the
    // table is still opened read-only.
    const bool editable = ModosithatoMod->isChecked() && !IrasvedettTabla->isChecked();
    Tabla = service().openTable(table, editable);
    // Put back only after the opening has succeeded. If openTable throws, the name stays empty and
    // a later toggle does not try the same table again.
    m_tableName = table;
    m_statement = Tabla->sql().text();
    TablaModel = new platform::ui::DatasetModel(Tabla.get(), this);
    DBGrid1->setModel(TablaModel);
    // setModel gives the view a new selection model, so this has to come after it.
    TablaModel->followCurrent(DBGrid1->selectionModel());
    // Goes by what the dataset reports and not by `editable`, so the grid offers editing only
    // where the opened table accepts it.
    DBGrid1->setEditTriggers(Tabla->isReadOnly() ? QAbstractItemView::NoEditTriggers
                                                 : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                       | QAbstractItemView::AnyKeyPressed);
    updateActions();
}

void TSQLForm::Import_()
{
    // Repeats the condition under which updateActions enables the action, so the code below can
    // rely on an open, writable dataset.
    if (!Tabla || Tabla->isReadOnly()) {
        platform::ui::showMessage(QStringLiteral("Az importáláshoz nyisson meg egy táblát módosítható módban!"),
                                  QStringLiteral("Szervíz ablak"));
        return;
    }
    const master::ImportRunner& run = master::importRunner();
    // With no runner set the command ends without a message. Export_ does the same.
    if (!run) return;
    master::ImportRequest r;
    // The request carries plain pointers. The dataset and the connection stay with this window and
    // its service, so neither may be closed while the import runs.
    r.dataset = Tabla.get();
    r.conn = &service().connection();
    run(r);
    // The import may have put rows into an empty table, and then Export has to become available.
    updateActions();
}

// Hands over the text of the statement and not the rows in the grid. For an open table this is the
// SQL of its dataset, as stored by reopenTable.
void TSQLForm::Export_()
{
    if (m_statement.isEmpty()) return;
    const master::ExportRunner& run = master::exportRunner();
    if (!run) return;
    master::ExportRequest r;
    r.title = windowTitle();
    // Blank lines are left out and the others keep their indentation. A statement of two lines
    // with an empty line between them gives two entries.
    for (const QString& l : m_statement.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) r.sqlLines << l;
    run(r);
}

void TSQLForm::Sequences_refresh_()
{
    service().refreshSequences();
    platform::ui::showMessage(QStringLiteral("Kész."));
}

void TSQLForm::szamlaszam_hiba_kereses_()
{
    // The messages appear one after the other, each in its own box.
    for (const QString& m : settings::SqlService::numberCheckMessages(service().checkNumbers()))
        platform::ui::showMessage(m);
}

// ---- closing and opening --------------------------------------------------------------

TZarasNyitasForm::TZarasNyitasForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ZarasNyitasForm"));
    setWindowTitle(QStringLiteral("ZarasNyitasForm"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    addWindowAction(BitBtn1, "BitBtn1", QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Nyitó bizonylatok készítése raktáranként"));
    addWindowAction(BitBtn2, "BitBtn2", QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Az 1. raktár nyitó készletének visszavezetése"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addWidget(actionBar(this, {BitBtn1, BitBtn2}, {Kilepes}));
    auto* form = new QFormLayout;
    DateEdit1 = dmwindows::dateField(this, "DateEdit1", QDate::currentDate());
    form->addRow(QStringLiteral("Zárás dátuma:"), DateEdit1);
    root->addLayout(form);
    Label_cnt = new QLabel(this);
    Label_cnt->setObjectName(QStringLiteral("Label_cnt"));
    root->addWidget(Label_cnt);
    root->addStretch();
    connect(BitBtn1, &QAction::triggered, this, guarded([this] { BitBtn1_(); }));
    connect(BitBtn2, &QAction::triggered, this, guarded([this] { BitBtn2_(); }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

void TZarasNyitasForm::BitBtn1_()
{
    settings::OpeningDocuments tool(m_dm);
    const settings::OpeningOutcome out = tool.run(DateEdit1->date());
    // With no document made, the label keeps its earlier text and no success message appears.
    if (out.documents == 0) return;
    // The first arg fills %1 and the second %2, so 3 documents with 120 lines read "3 bizonylat,
    // 120 tétel".
    Label_cnt->setText(QStringLiteral("%1 bizonylat, %2 tétel").arg(out.documents).arg(out.lines));
    platform::ui::showMessage(QStringLiteral("Elkészült %1 nyitó bizonylat %2 tétellel.").arg(out.documents).arg(out.lines));
}

void TZarasNyitasForm::BitBtn2_() { platform::ui::showMessage(settings::OpeningDocuments::stockCorrectionMessage()); }

// ---- average-cost check ---------------------------------------------------------------

TSQL_atlagar_ellenorzoForm::TSQL_atlagar_ellenorzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn)
{
    setObjectName(QStringLiteral("SQL_atlagar_ellenorzoForm"));
    setWindowTitle(QStringLiteral("Átalagár kezelő ellenőrzése"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    addWindowAction(Valasztas, "Valasztas", QStringLiteral("Tétel kiválasztása"));
    Valasztas->setToolTip(QStringLiteral("Tétel törzs"));
    addWindowAction(Frissites, "Frissites", QStringLiteral("Frissites"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    root->addWidget(actionBar(this, {Valasztas, Frissites}, {Kilepes}));
    auto* form = new QFormLayout;
    // The chosen item's name; the item is chosen in the item window.
    TetelEdit = new QLineEdit(this);
    TetelEdit->setObjectName(QStringLiteral("TetelEdit"));
    TetelEdit->setReadOnly(true);
    auto* pickButton = new QToolButton(this);
    pickButton->setObjectName(QStringLiteral("ValasztasButton"));
    pickButton->setDefaultAction(Valasztas);
    // Has to follow setDefaultAction, which copies the action's text onto the button and would
    // replace the dots.
    pickButton->setText(QStringLiteral("..."));
    auto* row = new QHBoxLayout;
    row->addWidget(TetelEdit, 1);
    row->addWidget(pickButton);
    form->addRow(QStringLiteral("Tétel:"), row);
    root->addLayout(form);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Sorok = new QStandardItemModel(this);
    Grid->setModel(Sorok);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    root->addWidget(Grid, 1);
    connect(Valasztas, &QAction::triggered, this, guarded([this] { Valasztas_(); }));
    connect(Frissites, &QAction::triggered, this, guarded([this] { Frissites_(); }));
    // Just the row matters, so a double click on any cell of a line opens the same document.
    connect(Grid, &QTableView::doubleClicked, this, guarded([this](const QModelIndex& i) { showDocument(i.row()); }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

TSQL_atlagar_ellenorzoForm::~TSQL_atlagar_ellenorzoForm() = default;

// Lets the user choose an item and shows its lines. A new choice is passed to m_check, closing the
// picker without one prepares the current item again, and with no current item either the window
// stays unchanged.
void TSQL_atlagar_ellenorzoForm::Valasztas_()
{
    // Created at the first choice and kept afterwards, so the current item is still known at the
    // next choice and in Frissites_.
    if (!m_check) m_check = std::make_unique<settings::AverageCostCheck>(m_conn);
    const pick::PickResult r = pick::TetelPicker::pick({m_check->itemCode(), {}});
    if (r.picked()) {
        // A service item is refused; the previous one stays.
        m_check->chooseItem(r.KivalasztottKod.toInt());
    } else if (m_check->itemCode() != 0) {
        // Nothing new chosen: the current item's copies are made again.
        m_check->chooseItem(m_check->itemCode());
    } else {
        return;
    }
    // The name is taken from m_check and not from the picker, so the box names the item whose
    // lines are shown.
    TetelEdit->setText(m_check->itemName());
    showLines();
}

void TSQL_atlagar_ellenorzoForm::Frissites_()
{
    // m_check is null until the first choice, so it is tested before its item code is read. Code 0
    // means that no item has been chosen.
    if (!m_check || m_check->itemCode() == 0) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"));
        return;
    }
    // The replay runs before the lines are read again, so the grid shows the state after it.
    m_check->replay();
    showLines();
}

// Previews the document behind a grid row. The columns are looked up by title, so their order in
// the query does not matter. The document number only tells whether the line has a document; the
// preview itself is asked for by fej_kod.
void TSQL_atlagar_ellenorzoForm::showDocument(int row)
{
    const int numberColumn = columnOf(*Sorok, QStringLiteral("raktar_mozgas_bizonylat"));
    const int keyColumn = columnOf(*Sorok, QStringLiteral("fej_kod"));
    // The row and the column are tested before item() is used, which would return null for a
    // position outside the model. A null number was stored as empty text by fillModel, so such a
    // line ends in the message below.
    const QString number = row >= 0 && numberColumn >= 0 ? Sorok->item(row, numberColumn)->text().trimmed() : QString();
    if (number.isEmpty() || keyColumn < 0) {
        platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintRequest request;
    request.kod = Sorok->item(row, keyColumn)->text().toInt();
    request.kind = IniFunct::PrintKind::Preview;
    IniFunct::PrintBizonylat(request);
}

// Needs m_check to exist, which both callers make sure of. The model is rebuilt from scratch, so
// the selection in the grid is lost.
void TSQL_atlagar_ellenorzoForm::showLines() { fillModel(*Sorok, m_check->list()); }
