/*
 * Shows a statement in an editable memo, runs it into a grid and hands the rows to the export
 * service as clipboard text, CSV or a spreadsheet. The statement comes in through setRequest or
 * SQLText before the window is shown; showEvent settles which of the two counts and resets the
 * view, and Execute_tableClick fills the grid and enables the export buttons if the service has
 * rows. An export runs on the GUI thread with progress as its step callback, which keeps the
 * window responsive and passes a stop request back through m_stop.
 */
#include "importexport/window/export_ablak_form.h"

#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/windows/ini_funct_forms.h"
#include "importexport/export_service.h"
#include "importexport/window/sor_gomb.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/file_dialogs.h"

namespace {
// exportTo takes these as a plain int, because the enum is visible in this source file only.
enum Target { Clipboard, Csv, Ods };
}

TForm_export_ablak::TForm_export_ablak(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_service(std::make_unique<importexport::ExportService>(conn))
{
    setObjectName(QStringLiteral("Form_export_ablak"));
    setWindowTitle(QStringLiteral("Export"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("SQL:"), this));
    Memo_lekerdezes = new QPlainTextEdit(this);
    Memo_lekerdezes->setObjectName(QStringLiteral("Memo_lekerdezes"));
    Memo_lekerdezes->setMaximumHeight(140);
    top->addWidget(Memo_lekerdezes, 1);
    Execute_table = new QPushButton(QStringLiteral("Futtatás"), this);
    Execute_table->setObjectName(QStringLiteral("Execute_table"));
    top->addWidget(Execute_table);
    main->addLayout(top);

    DBGrid_tabla = new QTableView(this);
    DBGrid_tabla->setObjectName(QStringLiteral("DBGrid_tabla"));
    DBGrid_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(DBGrid_tabla, 1);

    auto* bottom = new QHBoxLayout;
    CheckBox_headinsert = new QCheckBox(QStringLiteral("Fejrész beillesztése"), this);
    CheckBox_headinsert->setObjectName(QStringLiteral("CheckBox_headinsert"));
    CheckBox_headinsert->setChecked(true);
    bottom->addWidget(CheckBox_headinsert);
    Label_sorszam = new QLabel(this);
    Label_sorszam->setObjectName(QStringLiteral("Label_sorszam"));
    bottom->addWidget(Label_sorszam);
    ProgressBar_odt = new QProgressBar(this);
    ProgressBar_odt->setObjectName(QStringLiteral("ProgressBar_odt"));
    bottom->addWidget(ProgressBar_odt, 1);
    importexport::sorGomb(this, bottom, Button_csv, QStringLiteral("CSV"), "Button_csv");
    importexport::sorGomb(this, bottom, Button_odt, QStringLiteral("ODT"), "Button_odt");
    importexport::sorGomb(this, bottom, Button_clipboard, QStringLiteral("Vágólap"), "Button_clipboard");
    importexport::sorGomb(this, bottom, Abort_button, QStringLiteral("Leállítás"), "Abort_button");
    importexport::sorGomb(this, bottom, Kilepes, QStringLiteral("Kilépés"), "Kilepes");
    main->addLayout(bottom);
    resize(900, 560);

    using platform::ui::guarded;
    connect(Execute_table, &QPushButton::clicked, this, guarded([this] { Execute_tableClick(); }));
    connect(Button_csv, &QPushButton::clicked, this, guarded([this] { exportTo(Csv); }));
    connect(Button_odt, &QPushButton::clicked, this, guarded([this] { exportTo(Ods); }));
    connect(Button_clipboard, &QPushButton::clicked, this, guarded([this] { exportTo(Clipboard); }));
    // Only sets a flag. The click arrives through processEvents inside progress, and that same
    // call then returns false to the service.
    connect(Abort_button, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(Kilepes, &QPushButton::clicked, this, &QDialog::reject);
}

// The header only forward-declares ExportService, and the unique_ptr needs the complete type to
// delete it.
TForm_export_ablak::~TForm_export_ablak() = default;

// Leaves SQLText equal to the service's own text, so showEvent can take a difference between the
// two as a sign that the caller set SQLText by itself.
void TForm_export_ablak::setRequest(const master::ExportRequest& request)
{
    m_service->setRequest(request);
    SQLText = m_service->statementText();
}

void TForm_export_ablak::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    Abort_button->setEnabled(false);
    setExportButtons(false);
    // After setRequest the texts match and the request keeps its parameters; building a new one
    // here regardless would lose them.
    if (SQLText != m_service->statementText()) {
        // A caller that set the text alone: its statement, no parameters.
        master::ExportRequest r;
        r.sqlLines = SQLText.split(u'\n');
        m_service->setRequest(r);
    }
    Memo_lekerdezes->setPlainText(SQLText);
    Label_sorszam->clear();
    // The view lets go of the model before it is deleted, and the pointer is nulled so that the
    // next delete does nothing.
    DBGrid_tabla->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    QDialog::showEvent(e);
}

void TForm_export_ablak::setExportButtons(bool on)
{
    Button_csv->setEnabled(on);
    Button_odt->setEnabled(on);
    Button_clipboard->setEnabled(on);
}

// Runs the memo text as it stands, with the user's edits. Blank text returns early and leaves the
// earlier rows in the grid.
void TForm_export_ablak::Execute_tableClick()
{
    const QString text = Memo_lekerdezes->toPlainText();
    if (text.trimmed().isEmpty()) return;
    // The old model was built on the address of the service's rows, so it goes before run() is
    // called again.
    DBGrid_tabla->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    platform::db::MemTable& rows = m_service->run(text);
    m_model = new platform::ui::DatasetModel(&rows, this);
    DBGrid_tabla->setModel(m_model);
    setExportButtons(m_service->hasRows());
}

// Step callback of an export; returning false asks the service to stop. Row 40 of 200 sets the bar
// to 40 with a maximum of 200 and the label to "40".
bool TForm_export_ablak::progress(int row, int total)
{
    ProgressBar_odt->setMaximum(total);
    ProgressBar_odt->setValue(row);
    Label_sorszam->setText(QString::number(row));
    // Lets repaints and the abort click through while the export holds the GUI thread; without it
    // m_stop could not change during a run.
    QApplication::processEvents();
    return !m_stop;
}

void TForm_export_ablak::exportTo(int target)
{
    // Stays empty for the clipboard, which needs no file. For the other targets an empty answer
    // from the dialog ends the method before any busy state is set.
    QString path;
    if (target == Csv) {
        path = platform::ui::saveFileName(this, QStringLiteral("Export"), QStringLiteral("CSV"),
                                          QStringLiteral("Comma Separated Values File (*.csv)"));
        if (path.isEmpty()) return;
        // The extension is added only where there is none: "lista" becomes "lista.csv", while
        // "lista.txt" is kept.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    } else if (target == Ods) {
        // A spreadsheet: proposed as .ods, whatever the button says.
        path = platform::ui::saveFileName(this, QStringLiteral("Export"), QStringLiteral("ODT"),
                                          QStringLiteral("OpenOffice Calc (*.ods)"));
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ods");
    }
    Button_odt->setEnabled(false);
    Button_clipboard->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Abort_button->setEnabled(true);
    // A stop pressed during an earlier export would otherwise end this one at its first progress
    // call.
    m_stop = false;
    // Undoes the busy state on every way out from here, an exception from the service included.
    // The export buttons come back according to hasRows, not unconditionally.
    struct Restore {
        TForm_export_ablak* w;
        ~Restore()
        {
            w->setExportButtons(w->m_service->hasRows());
            QApplication::restoreOverrideCursor();
            w->Abort_button->setEnabled(false);
        }
    } restore{this};
    const bool header = CheckBox_headinsert->isChecked();
    const auto step = [this](int row, int total) { return progress(row, total); };
    if (target == Clipboard) {
        // Without a text the clipboard keeps what it held, since it is cleared only once there is
        // something to put there.
        if (const std::optional<QString> text = m_service->clipboardText(header, step)) {
            QClipboard* c = QGuiApplication::clipboard();
            c->clear();
            c->setText(*text);
        }
    } else if (target == Csv) {
        m_service->writeCsv(path, header, step);
    } else {
        m_service->writeSpreadsheet(path, header, step);
    }
}
