// One main for every test executable: a QApplication (offscreen in CI) so
// that windows, models and timers work, then GoogleTest.
#include <QtWidgets/QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
