// The program's start and end around its local server, without its windows:
// the local server started as at the program's start, the firm connection
// opened, the termination signals watched, then the event loop until a
// signal; the connection closed and the server stopped as at the program's
// end. Prints "connected" once the connection is open.
#include <cstdio>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include "data/dm_connection_params.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    app::services().boxAnswer = IniFunct::QtBoxAnswer([](const QString& text, const QString&, QMessageBox::StandardButtons) {
        std::fprintf(stderr, "box: %s\n", text.toLocal8Bit().constData());
        return QMessageBox::Ok;
    });
    platform::TerminationSignals termination;
    QElapsedTimer clock;
    clock.start();
    if (!IniFunct::StartLocalPgServer()) return 1;
    // Seen in a failing test's message: how long the start took.
    std::fprintf(stderr, "server started after %lld ms\n", static_cast<long long>(clock.elapsed()));
    int code = 0;
    {
        platform::db::Connection conn(QStringLiteral("ZConnection"), MainTableConnectionParams());
        try {
            conn.connect();
            std::printf("connected\n");
            std::fflush(stdout);
            if (!termination.received()) QApplication::exec();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
    }
    IniFunct::StopLocalPgServer();
    return code;
}
