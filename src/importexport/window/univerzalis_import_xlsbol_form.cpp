/*
 * Imports a spreadsheet into a dataset handed over by the caller. ImportDataSet and
 * ImportConnection have to be set before the dialog appears, because showEvent() builds a new
 * SpreadsheetImport from them, and without a dataset the import actions do nothing. chooseFile()
 * passes the path on and refreshes the column texts, ticks in the grid go straight into the
 * import's field list, and BetoltesExecute() runs the load. Loading and deleting all rows share
 * m_stop, which their progress callbacks read after pumping events.
 */
#include "importexport/window/univerzalis_import_xlsbol_form.h"

#include <QtCore/QDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "data/windows/picker_row.h"
#include "importexport/spreadsheet_import.h"
#include "importexport/window/sor_gomb.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/file_dialogs.h"

Tuniverzalis_import_xlsbolForm::Tuniverzalis_import_xlsbolForm(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("univerzalis_import_xlsbolForm"));
    setWindowTitle(QStringLiteral("Importálás XLS / ODT -forrásból"));
    auto* main = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Fájl:"), this));
    file->addWidget(dmwindows::pickerRow(this, Edit_fajlnev, "Edit_fajlnev", SpeedButton2, "SpeedButton2"), 1);
    SpeedButton2->setToolTip(QStringLiteral("Táblázat"));
    main->addLayout(file);

    // The four rows are field name, loadable, required and matched column. The one column made
    // here holds the row captions; buildGrid() adds a column for each field.
    StringGrid_mezok = new QTableWidget(4, 1, this);
    StringGrid_mezok->setObjectName(QStringLiteral("StringGrid_mezok"));
    StringGrid_mezok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_mezok->horizontalHeader()->hide();
    StringGrid_mezok->verticalHeader()->hide();
    StringGrid_mezok->setMaximumHeight(150);
    main->addWidget(StringGrid_mezok);

    auto* mode = new QHBoxLayout;
    ComboBox_mode = new QComboBox(this);
    ComboBox_mode->setObjectName(QStringLiteral("ComboBox_mode"));
    // The position of a text in this list is the mode number that the change handler gives to
    // setMode(), so the order matters.
    ComboBox_mode->addItems(importexport::SpreadsheetImport::modeTexts());
    ComboBox_mode->setEditable(false);
    mode->addWidget(ComboBox_mode, 1);
    const auto tool = [&](QToolButton*& b, const QString& text, const char* name) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        mode->addWidget(b);
    };
    tool(SpeedButton_torles, QStringLiteral("Összes adatsor törlése"), "SpeedButton_torles");
    tool(SpeedButton1, QStringLiteral("Adatok megtekintése"), "SpeedButton1");
    tool(SpeedButton3, QStringLiteral("Változónevek vágólapra másolása"), "SpeedButton3");
    Edit_recordcount = new QLineEdit(this);
    Edit_recordcount->setObjectName(QStringLiteral("Edit_recordcount"));
    Edit_recordcount->setReadOnly(true);
    Edit_recordcount->setMaximumWidth(90);
    mode->addWidget(Edit_recordcount);
    main->addLayout(mode);

    Memo_naplo = new QPlainTextEdit(this);
    Memo_naplo->setObjectName(QStringLiteral("Memo_naplo"));
    Memo_naplo->setReadOnly(true);
    main->addWidget(Memo_naplo, 1);
    DataGrid = new QTableView(this);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->hide();
    main->addWidget(DataGrid, 1);
    ProgressBar_betoltes = new QProgressBar(this);
    ProgressBar_betoltes->setObjectName(QStringLiteral("ProgressBar_betoltes"));
    main->addWidget(ProgressBar_betoltes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    importexport::sorGomb(this, buttons, Betoltes, QStringLiteral("Betöltés"), "Betoltes");
    importexport::sorGomb(this, buttons, Stop, QStringLiteral("Leállítás"), "Stop");
    importexport::sorGomb(this, buttons, Segitseg, QStringLiteral("Segítség"), "Segitseg");
    importexport::sorGomb(this, buttons, Kilepes, QStringLiteral("Kilépés"), "Kilepes");
    main->addLayout(buttons);
    resize(900, 600);

    using platform::ui::guarded;
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] {
                const QString path = platform::ui::openFileName(
                    this, QStringLiteral("Táblázat"), QStringLiteral("Táblázat"),
                    QStringLiteral("MS-Excell (*.xls *.xlsx);;OpenOffice/LibreOffice (*.ods);;Dbase (*.dbf)"));
                if (!path.isEmpty()) chooseFile(path);
            }));
    connect(Betoltes, &QPushButton::clicked, this, guarded([this] { BetoltesExecute(); }));
    // Just a flag: the running load or deletion notices it when its next progress callback
    // returns.
    connect(Stop, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    connect(Segitseg, &QPushButton::clicked, this, guarded([] {
                platform::ui::showMessage(QStringLiteral(
                    "Az első sor a mezőneveket tartalmazza, az adatok a második sortól kezdődnek."));
            }));
    // Runs only when the index really changes. showEvent() creates m_import before it selects 0,
    // so coming back from mode 2 passes 0 to the new object, while a combo already at 0 sends
    // nothing and the object keeps its starting mode.
    connect(ComboBox_mode, &QComboBox::currentIndexChanged, this, guarded([this](int index) {
                if (!m_import) return;
                m_import->setMode(index);
                const QString warning = m_import->modeWarning(index);
                if (!warning.isEmpty()) platform::ui::showMessage(warning);
            }));
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        if (m_import) QGuiApplication::clipboard()->setText(m_import->fieldNamesText());
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (!ImportDataSet) return;
        // The model is made at the first look at the data and then reused, as later clicks just
        // show or hide the grid. showEvent() deletes it, since the next showing may bring another
        // dataset.
        if (!m_model) m_model = new platform::ui::DatasetModel(ImportDataSet, this);
        DataGrid->setModel(m_model);
        DataGrid->setVisible(!DataGrid->isVisible());
    });
    connect(SpeedButton_torles, &QToolButton::clicked, this, guarded([this] {
                if (!m_import) return;
                if (platform::ui::askQuestion(QStringLiteral("Biztosan törölni akarja az összes adatot?"), QString())
                    != platform::ui::DialogButton::Yes)
                    return;
                // Cleared after the question and before the first callback, or a stop from an
                // earlier run would end the deletion at once.
                m_stop = false;
                Stop->setEnabled(true);
                ProgressBar_betoltes->show();
                ProgressBar_betoltes->setMaximum(ImportDataSet->recordCount());
                // The destructor restores the display however the deletion ends: finished, stopped
                // or thrown out of. The record count is read again there because a stopped run may
                // have removed some of the rows.
                struct Done {
                    Tuniverzalis_import_xlsbolForm* w;
                    ~Done()
                    {
                        w->showRecordCount();
                        w->ProgressBar_betoltes->hide();
                        w->Stop->setEnabled(false);
                    }
                } done{this};
                m_import->deleteAll([this](int left, int) {
                    ProgressBar_betoltes->setValue(left);
                    QApplication::processEvents();
                    return !m_stop;
                });
            }));
}

// Defined here because the header only forward-declares SpreadsheetImport, and the unique_ptr
// needs the complete type to delete it.
Tuniverzalis_import_xlsbolForm::~Tuniverzalis_import_xlsbolForm() = default;

// Starts each showing afresh: the log, path, import object and data view of the previous one are
// dropped before the grid is built from the dataset set now.
void Tuniverzalis_import_xlsbolForm::showEvent(QShowEvent* e)
{
    DataGrid->hide();
    // The view lets go of the model before it is deleted. The null pointer then makes SpeedButton1
    // create a new one on the current dataset.
    DataGrid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    Memo_naplo->clear();
    IniFunct::SetFormAppearance(m_dm, this);
    Edit_fajlnev->clear();
    // Reset before the dataset is tested, so that a showing without one doesn't go on with an
    // import bound to the former dataset.
    m_import.reset();
    if (ImportDataSet) {
        m_import = std::make_unique<importexport::SpreadsheetImport>(*ImportDataSet, ImportConnection);
        m_import->setNeverImported(NeverImported);
        m_import->calc().options.workFolder = QDir::tempPath();
    }
    ComboBox_mode->setCurrentIndex(0);
    buildGrid();
    showRecordCount();
    // Without a dataset there is no import object, and the controls that depend on it are
    // disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton2, SpeedButton_torles, SpeedButton1, SpeedButton3, ComboBox_mode})
        w->setEnabled(m_import != nullptr);
    Stop->setEnabled(false);
    // Loading becomes possible only when chooseFile() has passed a path on.
    Betoltes->setEnabled(false);
    ProgressBar_betoltes->hide();
    QDialog::showEvent(e);
}

// Lays the fields out as columns, field i in column i + 1. With no import object n is 0 and just
// the caption column remains.
void Tuniverzalis_import_xlsbolForm::buildGrid()
{
    const int n = m_import ? int(m_import->fields().size()) : 0;
    StringGrid_mezok->clear();
    StringGrid_mezok->setColumnCount(n + 1);
    const QStringList labels{QString(), QStringLiteral("Betölthető"), QStringLiteral("Kötelező"),
                             QStringLiteral("Oszlopazonosítás")};
    for (int r = 0; r < 4; ++r) StringGrid_mezok->setItem(r, 0, new QTableWidgetItem(labels[r]));
    for (int i = 0; i < n; ++i) {
        const importexport::ImportField& f = m_import->fields()[size_t(i)];
        auto* head = new QTableWidgetItem(f.name);
        // Flags without editing or selection leave the tick as the one thing the user can change
        // in the name cell.
        head->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        head->setCheckState(f.load ? Qt::Checked : Qt::Unchecked);
        StringGrid_mezok->setItem(0, i + 1, head);
        // The key mark wins over the loadable mark: a field with isKod set shows "!!!" even if
        // loadable is true as well.
        StringGrid_mezok->setItem(1, i + 1, new QTableWidgetItem(f.isKod ? QStringLiteral("!!!")
                                                                 : f.loadable ? QStringLiteral("x")
                                                                              : QString()));
        StringGrid_mezok->setItem(2, i + 1, new QTableWidgetItem(f.required ? QStringLiteral("x") : QString()));
        StringGrid_mezok->setItem(3, i + 1, new QTableWidgetItem(f.columnText()));
    }
    // The method runs at each showing, and without the disconnect a second showing would handle
    // every tick twice.
    disconnect(StringGrid_mezok, &QTableWidget::itemChanged, this, nullptr);
    connect(StringGrid_mezok, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Ticks live in row 0 from column 1 on, so changes elsewhere, such as the texts that
        // chooseFile() writes into row 3, are ignored. A tick in column 3 sets the load flag of
        // field 2.
        if (!m_import || item->row() != 0 || item->column() < 1) return;
        const size_t i = size_t(item->column() - 1);
        if (i < m_import->fields().size()) m_import->fields()[i].load = item->checkState() == Qt::Checked;
    });
}

void Tuniverzalis_import_xlsbolForm::showRecordCount()
{
    Edit_recordcount->setText(ImportDataSet ? QString::number(ImportDataSet->recordCount()) : QString());
}

void Tuniverzalis_import_xlsbolForm::chooseFile(const QString& path)
{
    if (!m_import) return;
    Edit_fajlnev->setText(path);
    Memo_naplo->clear();
    m_import->chooseFile(path);
    // Only the matched-column row is rewritten; the ticks in row 0 stay as the user left them.
    for (size_t i = 0; i < m_import->fields().size(); ++i)
        if (QTableWidgetItem* it = StringGrid_mezok->item(3, int(i) + 1)) it->setText(m_import->fields()[i].columnText());
    Betoltes->setEnabled(true);
}

// Switches between the idle and the running state. Calls must come in pairs, because Qt keeps
// override cursors on a stack: a second true without a false would leave the wait cursor on.
void Tuniverzalis_import_xlsbolForm::setRunning(bool on)
{
    Kilepes->setEnabled(!on);
    Segitseg->setEnabled(!on);
    Betoltes->setEnabled(!on);
    SpeedButton2->setEnabled(!on);
    ComboBox_mode->setEnabled(!on);
    StringGrid_mezok->setEnabled(!on);
    Stop->setEnabled(on);
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    ProgressBar_betoltes->setVisible(on);
}

void Tuniverzalis_import_xlsbolForm::BetoltesExecute()
{
    if (!m_import || Edit_fajlnev->text().isEmpty()) return;
    m_stop = false;
    setRunning(true);
    // Unlocks the dialog and reads the count again on every way out, an exception included, which
    // also keeps the calls of setRunning() paired.
    struct Done {
        Tuniverzalis_import_xlsbolForm* w;
        ~Done()
        {
            w->setRunning(false);
            w->showRecordCount();
        }
    } done{this};
    Memo_naplo->clear();
    // A provisional range: with 1 of 100000 the bar looks nearly empty until the first progress
    // call brings the real maximum.
    ProgressBar_betoltes->setMaximum(100000);
    ProgressBar_betoltes->setValue(1);
    const auto r = m_import->load([this](const QString& line) { Memo_naplo->appendPlainText(line); },
                                  [this](int row, int maximum) {
                                      ProgressBar_betoltes->setMaximum(maximum);
                                      // QProgressBar ignores a value outside its range, so a row
                                      // of 105 with a maximum of 100 is shown as 100.
                                      ProgressBar_betoltes->setValue(qMin(row, maximum));
                                      // Lets the bar repaint and a click on Stop arrive; without
                                      // it m_stop could not change during the load.
                                      QApplication::processEvents();
                                      return !m_stop;
                                  });
    // Reported only when both a row and a text are given. done is still alive here, so the
    // controls are unlocked after this call returns.
    if (r.errorRow > 0 && !r.error.isEmpty())
        platform::ui::showError(QStringLiteral("A betöltés a(z) %1. sornál megszakadt: ").arg(r.errorRow) + r.error);
}
