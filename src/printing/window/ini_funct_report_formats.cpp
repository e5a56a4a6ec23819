/*
 * Loads and stores the logged user's report formats by MainTable.UserId, so the login must have
 * set that id before either function runs.
 */
#include "printing/window/ini_funct_report_formats.h"

#include <QtWidgets/QApplication>

#include "data/ini_funct_settings.h"
#include "data/windows/progress_form.h"

namespace IniFunct {

void LoadReportFormats(platform::db::Connection& conn)
{
    // Without a QApplication there can be no widgets; the cast is tested first, so the platform
    // name is asked only when one exists.
    const bool onScreen = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
                          && QGuiApplication::platformName() != QLatin1String("offscreen");
    TProgress_Form* progress = nullptr;
    if (onScreen) {
        progress = &Progress_Form();
        progress->SetHeading(QStringLiteral("Nyomtatványok formátumának betöltése\nfolyamatban ..."));
        progress->DuckInit(40);
        progress->show();
    }
    try {
        ReportFormats.load(conn, MainTable.UserId);
    } catch (...) {
        // The slots read so far stay; the others keep their defaults.
    }
    // Reached after a failed load too, because the catch swallows the exception.
    if (progress) progress->hide();
}

void SaveReportFormat(platform::db::Connection& conn, int slot)
{
    if (printing::ReportFormats::reportName(slot).isEmpty()) return;
    ReportFormats.save(conn, MainTable.UserId, slot);
}

} // namespace IniFunct
