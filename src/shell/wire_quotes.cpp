/*
 * Supplies two services for printing quotes: one asks the user for the options, the other turns a
 * set of report layouts into one composite quote. Both are stored as functions in app::services(),
 * so the callers need not know the windows behind them.
 */
#include "shell/wire_quotes.h"

#include <QtWidgets/QApplication>

#include "data/services.h"
#include "printing/delivery/arajanlat.h"
#include "printing/print_settings.h"
#include "printing/window/arajanlat_print_dialog_form.h"
#include "printing/window/preview_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireQuotes(WindowRegistry& reg)
{
    using printing::Tarajanlat_print_dialogForm;
    reg.RegisterWindow(QStringLiteral("Tarajanlat_print_dialogForm"), OnDataModule<Tarajanlat_print_dialogForm>);
    app::services().quoteOptions = []() -> std::optional<printing::ArajanlatOpciok> {
        auto* f = qobject_cast<Tarajanlat_print_dialogForm*>(Windows().Window(QStringLiteral("Tarajanlat_print_dialogForm")));
        // An empty optional means that the options window was not found; otherwise the result is
        // whatever Valasztas returns.
        if (!f) return std::nullopt;
        return f->Valasztas();
    };
    app::services().compositeRunner = [](const QList<printing::BizonylatLayout*>& reports, bool nyomtat,
                                         const QString& printer) {
        printing::ArajanlatOsszetett(reports, nyomtat, printer, [](const platform::report::Document& doc) {
            // The preview window keeps a reference to the settings.
            static printing::PrintSettings settings;
            // Refreshed before each preview. Being static, the settings outlive this lambda, as
            // they must, because show() does not wait for the window to close.
            settings = printing::machinePrintSettings();
            auto* form = new printing::TPreviewForm(doc, settings, QApplication::activeModalWidget());
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
            form->show();
        });
    };
}

} // namespace shell
