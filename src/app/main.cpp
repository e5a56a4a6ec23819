// The program's entry point: everything happens in the shell's main routine,
// which the tests also run in-process.
#include <cstdio>
#include <memory>

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>

#include "platform/ui/dialog_service.h"
#include "platform/ui/guarded_application.h"
#include "platform/widgets/file_dialogs.h"
#include "shell/shell_main.h"

namespace {

QByteArray oneLine(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ').toUtf8();
}

// Boxes answered from a script file (LUMARO_DIALOG_SCRIPT), for runs with
// nobody at the screen; every box is written to standard error.
class ScriptedRun : public platform::ui::ScriptFileDialogService {
public:
    platform::ui::DialogButton show(const platform::ui::DialogRequest& request) override
    {
        std::fprintf(stderr, "box: %s\n", oneLine(request.text).constData());
        return ScriptFileDialogService::show(request);
    }
    int choose(const platform::ui::ChoiceRequest& request) override
    {
        std::fprintf(stderr, "question: %s\n", oneLine(request.text).constData());
        return ScriptFileDialogService::choose(request);
    }
};

} // namespace

int main(int argc, char** argv)
{
    platform::ui::GuardedApplication<QApplication> app(argc, argv);
    // Numbers, dates and the calendar read the Hungarian way whatever the
    // machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    // Qt's own texts (file and print dialogs) in Hungarian too.
    platform::ui::installQtTranslations();
    std::unique_ptr<ScriptedRun> scripted;
    const QString script = qEnvironmentVariable("LUMARO_DIALOG_SCRIPT");
    if (!script.isEmpty()) {
        scripted = std::make_unique<ScriptedRun>();
        if (!scripted->load(script)) {
            std::fprintf(stderr, "cannot read the dialog script %s\n", qPrintable(script));
            return 2;
        }
        scripted->setNoteHandler([](const QString& note) {
            std::fprintf(stderr, "unanswered: %s\n", oneLine(note).constData());
        });
        platform::ui::setDialogService(scripted.get());
    }
    const int code = shell::ShellMain(QApplication::arguments().mid(1));
    platform::ui::setDialogService(nullptr);
    return code;
}
