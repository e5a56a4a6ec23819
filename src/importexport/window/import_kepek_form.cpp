/*
 * Loads item pictures in bulk from a folder and logs what happens. There is no separate start
 * button: choosing a folder in SpeedButton1Click runs KepBetoltes at once, on the GUI thread, with
 * callbacks for log lines, message boxes and event processing.
 */
#include "importexport/window/import_kepek_form.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "importexport/kep_betoltes.h"
#include "data/windows/picker_row.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

namespace importexport {

TForm_import_kepek_betoltese::TForm_import_kepek_betoltese(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Form_import_kepek_betoltese"));
    setWindowTitle(QStringLiteral("Kép betöltés"));
    // Default folder chooser, held in a public member so that it can be replaced without touching
    // the click handler.
    chooseFolder = [this] {
        return platform::ui::existingDirectory(this, QStringLiteral("Képfájl"), QStringLiteral("Kép betöltés"));
    };
    auto* root = new QVBoxLayout(this);
    ComboBox_betoltesmod = new QComboBox(this);
    ComboBox_betoltesmod->setObjectName(QStringLiteral("ComboBox_betoltesmod"));
    // The single entry, so index 0 in FormShow is the only choice. It spells out the file naming:
    // 1.jpg for the primary webshop picture, 1_2.jpg for another webshop picture.
    ComboBox_betoltesmod->addItem(
        QStringLiteral("1.jpg Webáruházba kerülő elsődleges kép; 1_2.jpg Webáruházba kerülő kép"));
    root->addWidget(ComboBox_betoltesmod);
    root->addWidget(dmwindows::pickerRow(this, Edit1, "Edit1", SpeedButton1, "SpeedButton1"));
    CheckBox_nincs_feluliras = new QCheckBox(QStringLiteral("Csak kép nélküli tételhez betöltés"), this);
    CheckBox_nincs_feluliras->setObjectName(QStringLiteral("CheckBox_nincs_feluliras"));
    root->addWidget(CheckBox_nincs_feluliras);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    root->addWidget(Memo2, 1);
    Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("KilepesButton"));
    // Keeps Enter from pressing the exit button, which Qt does with autoDefault buttons in a
    // dialog.
    Kilepes->setAutoDefault(false);
    root->addWidget(Kilepes, 0, Qt::AlignRight);
    connect(Kilepes, &QPushButton::clicked, this, [this] { reject(); });
    connect(SpeedButton1, &QToolButton::clicked, this, platform::ui::guarded([this] { SpeedButton1Click(); }));
    resize(520, 420);
    FormCreate();
}

// Empties the log of the previous showing; the folder and the checkbox are left as they were.
void TForm_import_kepek_betoltese::FormShow()
{
    ComboBox_betoltesmod->setCurrentIndex(0);
    Memo2->clear();
}

void TForm_import_kepek_betoltese::SpeedButton1Click()
{
    Kilepes->setEnabled(false);
    // Exit stays disabled while events are processed during the load, so a click cannot close the
    // form mid-run. The destructor enables it again on early return and on exceptions too.
    struct Vege {
        QPushButton* k;
        ~Vege() { k->setEnabled(true); }
    } vege{Kilepes};
    // An unset chooser counts as nothing chosen, and then the earlier folder and log remain.
    const QString mappa = chooseFolder ? chooseFolder() : QString();
    if (mappa.isEmpty()) return;
    Edit1->setText(mappa);
    Memo2->clear();
    KepBetoltes b(m_conn);
    // Read once before the run, so ticking the box during a load affects the next one only.
    b.csakKepNelkul = CheckBox_nincs_feluliras->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the wait cursor off even if the load throws.
    struct Kurzor {
        ~Kurzor() { QApplication::restoreOverrideCursor(); }
    } kurzor;
    // Log lines go to the memo as they are reported, and the last callback lets the window repaint
    // between steps.
    const KepBetoltes::Eredmeny e = b.futtat(
        mappa, [this](const QString& s) { Memo2->appendPlainText(s); },
        [](const QString& szoveg, const QString& cim) { platform::ui::showMessage(szoveg, cim); },
        [] { QCoreApplication::processEvents(); });
    // A missing right comes back as a flag in the result, so the user is told here, after the call
    // has returned.
    if (e.nincsJog) platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

} // namespace importexport
