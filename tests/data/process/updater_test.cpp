// The updater download on a local stand-in of the maker's web server: only a
// program whose published checksum matches is written and started.
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "data/process/process_support.h"
#include "support/fake_http.h"

using namespace IniFunct;

namespace {

class Updater : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toUtf8());
        m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_marker = m_dir.filePath(QStringLiteral("updater-ran"));
        m_program = QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(m_marker).toUtf8();
        m_previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString&, QMessageBox::StandardButtons) {
            m_boxes << text;
            return QMessageBox::Ok;
        }));
    }
    void TearDown() override { app::services().boxAnswer = std::move(m_previous); }

    QString url() const { return m_http.url() + kUpdaterPath; }
    QString target() const { return DataDir() + QStringLiteral("update/updater.exe"); }
    QByteArray sha512(const QByteArray& data) const
    {
        return QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex();
    }
    // Whether the started updater left its mark within `ms`.
    bool ran(int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (QFile::exists(m_marker)) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_data, m_config;
    testsupport::FakeHttp m_http;
    QString m_marker;
    QByteArray m_program;
    QStringList m_boxes;
    IniFunct::BoxAnswer m_previous;
};

TEST_F(Updater, RightChecksumRunsIt)
{
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    // As sha512sum writes it, upper-case hexadecimal accepted too.
    m_http.page(QStringLiteral("/updater.exe.sha512"), 200, sha512(m_program).toUpper() + "  updater.exe\n");
    EXPECT_TRUE(DownloadUpdaterFrom(url(), false));
    EXPECT_TRUE(ran());
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(target()).permissions() & (QFileDevice::ExeOther | QFileDevice::WriteOther), 0);
}

TEST_F(Updater, WrongOrMissingChecksumRunsNothing)
{
    struct Case {
        const char* what;
        int status;
        QByteArray checksum;
        QString message;
    };
    const QString wrong = QStringLiteral("A letöltött frissítő program ellenőrző összege nem egyezik a közzétettel, "
                                         "ezért a program nem indul el.");
    const QString missing = QStringLiteral("A frissítő program ellenőrző összege nem érhető el, "
                                           "ezért a letöltött program nem indul el.");
    const Case cases[] = {
        {"another program's checksum", 200, sha512("something else"), wrong},
        {"no checksum published", 404, QByteArray(), missing},
        {"an empty checksum file", 200, QByteArray(), missing},
        {"not a SHA-512", 200, QCryptographicHash::hash(m_program, QCryptographicHash::Sha256).toHex(), missing},
    };
    for (const Case& c : cases) {
        m_boxes.clear();
        m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
        m_http.page(QStringLiteral("/updater.exe.sha512"), c.status, c.checksum);
        EXPECT_FALSE(DownloadUpdaterFrom(url(), false)) << c.what;
        EXPECT_EQ(m_boxes, QStringList{c.message}) << c.what;
        EXPECT_FALSE(QFile::exists(target())) << c.what;
        EXPECT_FALSE(ran(300)) << c.what;
    }
}

TEST_F(Updater, OnlyOverHttps)
{
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    m_http.page(QStringLiteral("/updater.exe.sha512"), 200, sha512(m_program));
    EXPECT_FALSE(DownloadUpdaterFrom(url(), true));
    EXPECT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_http.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    auto client = std::make_unique<QNetworkAccessManager>();
    EXPECT_EQ(DownloadCheckedProgram(*client, url(), target()), CheckedDownload::NotHttps);
}

TEST_F(Updater, FailedDownloadIsQuiet)
{
    m_http.page(QStringLiteral("/updater.exe.sha512"), 200, sha512(m_program));
    EXPECT_FALSE(DownloadUpdaterFrom(url(), false));
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    // No maker's server set: nothing is tried.
    const TMainTable saved = MainTable;
    MainTable.Maker.WebServer.clear();
    EXPECT_FALSE(DownloadUpdater());
    MainTable = saved;
    EXPECT_TRUE(m_boxes.isEmpty());
}

} // namespace
