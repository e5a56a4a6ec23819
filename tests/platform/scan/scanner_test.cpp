// Scanning against SANE's virtual scanner (its "test" backend), named in a
// private configuration folder (SANE_CONFIG_DIR) so that nothing of the
// machine's own scanner set-up takes part.

#include <cstdlib>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include "platform/core/user_error.h"
#include "platform/scan/scanner.h"

namespace {

using platform::scan::Scanner;

// SANE reads where its configuration lies once per program: set before the
// first Scanner, the same folder for every test; dll.conf is rewritten per
// test (SANE reads it at every start).
class ScannerTest : public ::testing::Test {
protected:
    static QString configDir()
    {
        static QTemporaryDir dir;
        static const bool set = [] {
            setenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit().constData(), 1);
            return true;
        }();
        (void)set;
        return dir.path();
    }
    static void backends(const QByteArray& lines)
    {
        QFile f(configDir() + QStringLiteral("/dll.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines);
    }
    void SetUp() override
    {
        backends("test\n");
        // The virtual scanner's page: 50 dpi, 80 x 100 mm of gray.
        QFile f(configDir() + QStringLiteral("/test.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
    }
};

TEST_F(ScannerTest, TheVirtualScannerIsListedAndReadsOnePageAsPng)
{
    Scanner s;
    const auto devices = s.devices();
    ASSERT_FALSE(devices.empty());
    EXPECT_TRUE(devices.front().name.startsWith(QStringLiteral("test:"))) << devices.front().name.toStdString();
    EXPECT_TRUE(devices.front().label().contains(devices.front().name));

    int calls = 0;
    int last = -2;
    const QImage page = s.scanPage(devices.front().name, [&](int percent) {
        ++calls;
        last = percent;
        return true;
    });
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), 10);
    EXPECT_GT(page.height(), 10);
    EXPECT_GE(calls, 2);
    EXPECT_GE(last, 90);

    const QByteArray png = platform::scan::pngBytes(page);
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    EXPECT_EQ(back.size(), page.size());
    EXPECT_TRUE(platform::scan::pngBytes(QImage()).isEmpty());
}

// Stopped before the reading or in the middle of it: "Cancelled", and the
// scanner can read a page again afterwards.
TEST_F(ScannerTest, AStoppedReadingIsCancelled)
{
    Scanner s;
    const auto devices = s.devices();
    ASSERT_FALSE(devices.empty());
    for (const int stopAt : {0, 1}) {
        SCOPED_TRACE(stopAt);
        try {
            s.scanPage(devices.front().name, [stopAt](int percent) { return stopAt == 0 ? false : percent <= 0; });
            ADD_FAILURE() << "no refusal";
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Cancelled"));
        }
    }
    EXPECT_FALSE(s.scanPage(devices.front().name).isNull());
}

TEST_F(ScannerTest, NoScannerConfiguredListsNoneAndAnUnknownDeviceIsRefused)
{
    backends("");
    Scanner s;
    EXPECT_TRUE(s.devices().empty());
    try {
        s.scanPage(QStringLiteral("nincs:0"));
        ADD_FAILURE() << "no refusal";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("A lapolvasó nem nyitható meg (nincs:0)"))) << e.what();
    }
}

} // namespace
