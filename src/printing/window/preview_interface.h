#pragma once

#include <functional>

#include "platform/report/report.h"
#include "printing/print_settings.h"

namespace printing {

class TPreviewForm;

// Shows every report's preview in the program's own window: a new
// TPreviewForm per preview, deleting itself when closed. The main window
// registers one (platform::report::setPreviewInterface) when it is made.
class TQRCustomPreviewInterface : public platform::report::PreviewInterface {
public:
    explicit TQRCustomPreviewInterface(PrintSettings settings = machinePrintSettings());

    QWidget* Show(platform::report::Report& report) override;
    QPointer<QWidget> ShowModal(platform::report::Report& report) override;

    // The copies the preview offers when its set-up finishes (the list-report
    // dialog's); 1 when not wired.
    std::function<int()> copies;
    // Each window made, before it is shown (the shell sets the mail
    // window's hook and the owner names here; tests look at it).
    std::function<void(TPreviewForm&)> onCreate;
    PrintSettings& settings() { return m_settings; }

private:
    TPreviewForm* CreateForPrinter(platform::report::Report& report);

    PrintSettings m_settings;
};

} // namespace printing
