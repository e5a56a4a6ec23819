// One main for every test executable: a QApplication (offscreen in CI) so
// that windows, models and timers work, then GoogleTest. The rules-only areas
// get a QCoreApplication: they link no window module. Like the program's, it
// catches and reports an exception that leaves an event handler.
#include "platform/ui/guarded_application.h"
#ifdef LUMARO_TEST_RULES_ONLY
#include <QtCore/QCoreApplication>
using TestApplication = platform::ui::GuardedApplication<QCoreApplication>;
#else
#include <QtWidgets/QApplication>
using TestApplication = platform::ui::GuardedApplication<QApplication>;
#endif
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Lumaro"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
