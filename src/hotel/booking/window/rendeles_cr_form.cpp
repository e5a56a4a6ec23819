/*
 * A service window that also works unshown: a caller sets FejKod, then calls Preview or CreatePDF.
 * The preview goes to the hook if one is set, else through a PDF in the temporary folder to the
 * system's reader. The button on the window itself fills the calendar.
 */
#include "hotel/booking/window/rendeles_cr_form.h"

#include <QtCore/QDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/ini_funct_process.h"
#include "data/temp_folder.h"
#include "data/windows/ini_funct_forms.h"
#include "hotel/booking/foglalas_nyomtatas.h"
#include "platform/core/user_error.h"
#include "platform/report/painter.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

TEGYEDI_57_rendeles_crForm::TEGYEDI_57_rendeles_crForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("EGYEDI_57_rendeles_crForm"));
    setWindowTitle(QStringLiteral("Hotel modul szervíz ablak"));
    auto* l = new QVBoxLayout(this);
    IniFunct::AddPanelFej(this, l, QStringLiteral("Hotel modul szervíz ablak"));
    NaptarButton = new QPushButton(QStringLiteral("Naptár feltöltése 2010 - 2030-ig"), this);
    NaptarButton->setObjectName(QStringLiteral("NaptarButton"));
    l->addWidget(NaptarButton);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar->setValue(0);
    l->addWidget(ProgressBar);
    connect(NaptarButton, &QPushButton::clicked, this, platform::ui::guarded([this] { NaptarFeltoltes(); }));
    resize(420, 140);
    FormCreate();
}

// A function-local static returned by reference, so callers read and assign the same hook. It is
// shared by all instances and stays set until it is overwritten.
std::function<void(const platform::report::Document&)>& TEGYEDI_57_rendeles_crForm::elonezet()
{
    static std::function<void(const platform::report::Document&)> f;
    return f;
}

void TEGYEDI_57_rendeles_crForm::Preview()
{
    const platform::report::Document doc = hotel::foglalasiLapNyomtatas(m_dm, FejKod);
    if (elonezet()) {
        elonezet()(doc);
        return;
    }
    // The name depends only on FejKod: document 12 gives Foglalasi_lap_12.pdf, and a later preview
    // of it writes to the same path.
    const QString fajl = QDir(IniFunct::GetTempDir()).filePath(QStringLiteral("Foglalasi_lap_%1.pdf").arg(FejKod));
    if (!platform::report::writePdf(doc, fajl))
        throw platform::UserError(QStringLiteral("A foglalási lap előnézete nem készíthető el: ") + fajl);
    IniFunct::ShellOpen(fajl);
}

bool TEGYEDI_57_rendeles_crForm::CreatePDF(const QString& fileName) { return hotel::foglalasiLapPdf(m_dm, FejKod, fileName); }

void TEGYEDI_57_rendeles_crForm::NaptarFeltoltes()
{
    // The fill reports no steps, so the bar has just two positions: it goes to 1 when the call
    // returns and straight back to 0.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    hotel::naptarFeltoltes(mainConnectionOf(m_dm));
    ProgressBar->setValue(1);
    ProgressBar->setValue(0);
}
