/*
 * Copies a Paradox or dBase table into the table behind the caller's query, with the field mapping
 * shown in a grid. Showing the dialog builds and prepares a DesktopTableImport; a timer then asks
 * for the source file, openSource enables the start button, and InditasExecute optionally empties
 * the target and loads the rows. m_stop has two roles: it is true while no load is running, and
 * setting it during a load asks that load to stop at its next progress call.
 */
#include "importexport/window/import_dialog_form.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/windows/ini_funct_forms.h"
#include "importexport/desktop_table_import.h"
#include "importexport/window/sor_gomb.h"
#include "platform/core/user_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/file_dialogs.h"

namespace {
// Heading used outside a load; InditasExecute replaces it while rows are loading and its guard
// puts it back.
const QString kMappingTitle = QStringLiteral("Adattábla mezők egymáshoz rendelése");
}

TImport_dialogForm::TImport_dialogForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_conn(conn)
{
    setObjectName(QStringLiteral("Import_dialogForm"));
    setWindowTitle(QStringLiteral("Adat import"));
    auto* main = new QVBoxLayout(this);
    Panel_cim = new QLabel(kMappingTitle, this);
    Panel_cim->setObjectName(QStringLiteral("Panel_cim"));
    main->addWidget(Panel_cim);
    Label_File = new QLabel(QStringLiteral("Import fájl: "), this);
    Label_File->setObjectName(QStringLiteral("Label_File"));
    // A QLabel has no double-click signal, so eventFilter watches for the event instead.
    Label_File->installEventFilter(this);
    main->addWidget(Label_File);
    auto* middle = new QHBoxLayout;
    FieldGrid = new QTableView(this);
    FieldGrid->setObjectName(QStringLiteral("FieldGrid"));
    middle->addWidget(FieldGrid, 1);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setOrientation(Qt::Vertical);
    middle->addWidget(Gauge);
    main->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    importexport::sorGomb(this, buttons, Inditas, QStringLiteral("Betöltés indítás"), "Inditas");
    importexport::sorGomb(this, buttons, Megszakitas, QStringLiteral("Megszakítás"), "Megszakitas");
    importexport::sorGomb(this, buttons, Kilepes, QStringLiteral("Kilépés"), "Kilepes");
    main->addLayout(buttons);
    resize(640, 420);

    using platform::ui::guarded;
    connect(Inditas, &QPushButton::clicked, this, guarded([this] { InditasExecute(); }));
    connect(Megszakitas, &QPushButton::clicked, this, [this] { m_stop = true; });
    connect(Kilepes, &QPushButton::clicked, this, &QDialog::reject);
}

// DesktopTableImport is incomplete in the header, so the unique_ptr has to be destroyed here.
TImport_dialogForm::~TImport_dialogForm() = default;

void TImport_dialogForm::showEvent(QShowEvent* e)
{
    m_stop = true;
    Megszakitas->setEnabled(false);
    Kilepes->setEnabled(true);
    IniFunct::SetFormAppearance(m_dm, this);
    // View, model and importer are let go in this order, because the model points at the
    // importer's FieldMemoryTable.
    FieldGrid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_import.reset();
    Inditas->setEnabled(false);
    QDialog::showEvent(e);
    // Without a query the dialog still appears, but with no importer: the start button stays
    // disabled and the other methods return on the null m_import.
    if (!StorageZQuery) return;
    m_import = std::make_unique<importexport::DesktopTableImport>(*StorageZQuery, m_conn);
    m_import->setDeleteRight(TorlesJog);
    try {
        m_import->prepare();
    } catch (const platform::UserError& err) {
        m_import.reset();
        // Put off to the event loop, as the dialog is still being shown at this point. The error
        // is captured by copy because the caught object is gone by the time the lambda runs.
        QTimer::singleShot(0, this, [this, err] {
            platform::ui::showMessage(err.text(), err.caption());
            reject();
        });
        return;
    }
    m_model = new platform::ui::DatasetModel(&m_import->FieldMemoryTable(), this);
    FieldGrid->setModel(m_model);
    Panel_cim->setText(kMappingTitle);
    // The delay lets the dialog appear before the file chooser opens over it.
    QTimer::singleShot(100, this, guardedTimer());
}

std::function<void()> TImport_dialogForm::guardedTimer()
{
    return platform::ui::guarded([this] { Timer1Timer(); });
}

// A double click on the file label opens the chooser again, but only with an importer present and
// no load running. Returning true keeps the event from the label.
bool TImport_dialogForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label_File && e->type() == QEvent::MouseButtonDblClick && m_import && m_stop) {
        platform::ui::runAction([this] { chooseSource(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The dialog may have been closed in the 100 ms since it was shown, hence the visibility check.
void TImport_dialogForm::Timer1Timer()
{
    // The file asked for on showing; a file chosen by then stands.
    if (!isVisible() || !m_import || m_import->source()) return;
    chooseSource();
}

void TImport_dialogForm::chooseSource()
{
    if (!m_import) return;
    const QString path = platform::ui::openFileName(this, QStringLiteral("Adat import"), QStringLiteral("Adat import fájl"),
                                                    QStringLiteral("Paradox (*.db);;Dbase (*.dbf)"));
    // Cancelling the chooser closes the whole dialog, also when it was opened by a double click to
    // change an earlier source.
    if (path.isEmpty()) {
        reject();
        return;
    }
    openSource(path);
}

// If the importer throws on opening the file, the label and the start button keep their previous
// state.
void TImport_dialogForm::openSource(const QString& path)
{
    if (!m_import) return;
    m_import->openSource(path);
    Label_File->setText(QStringLiteral("Import fájl: ") + QDir::toNativeSeparators(path));
    Inditas->setEnabled(true);
}

// The mapping grid is hidden during a run, so the mapping cannot be edited in it while rows are
// being loaded.
void TImport_dialogForm::setRunning(bool on)
{
    Megszakitas->setEnabled(on);
    Kilepes->setEnabled(!on);
    Inditas->setEnabled(!on);
    FieldGrid->setVisible(!on);
}

void TImport_dialogForm::InditasExecute()
{
    if (!m_import || !m_import->source()) return;
    m_stop = false;
    setRunning(true);
    // Restores the idle state even if the delete or the load throws. Setting m_stop back to true
    // is what lets eventFilter accept double clicks again.
    struct Done {
        TImport_dialogForm* w;
        ~Done()
        {
            w->Panel_cim->setText(kMappingTitle);
            w->m_stop = true;
            w->setRunning(false);
        }
    } done{this};
    // Any answer but Yes loads on top of the rows already in the table.
    if (platform::ui::askQuestion(importexport::DesktopTableImport::deleteQuestion(), QStringLiteral("Betöltés előtti törlés"))
        == platform::ui::DialogButton::Yes) {
        QString error;
        // A failed delete is reported with its error text, and the load below still follows.
        if (!m_import->deleteAll(&error))
            platform::ui::showMessage(importexport::DesktopTableImport::deleteFailedMessage() + QStringLiteral("\r") + error,
                                      platform::ui::applicationTitle() + QStringLiteral(" dialog"));
    }
    Gauge->setMaximum(m_import->source()->rowCount());
    Gauge->setValue(0);
    Panel_cim->setText(QStringLiteral("Betöltés állapotjelző"));
    // Runs on the GUI thread, so processEvents is what delivers the abort click; the callback then
    // returns false. With 500 source rows, row 250 fills half the gauge.
    const auto r = m_import->load([this](int row, int) {
        Gauge->setValue(row);
        QApplication::processEvents();
        return !m_stop;
    });
    // The text comes from the result in both cases; failedRow only picks the caption, and 0 counts
    // as no failed row.
    platform::ui::showMessage(r.message(), r.failedRow > 0 ? QStringLiteral("Betöltés hiba") : QStringLiteral("Betöltés kész"));
}
