// The updater download on a local stand-in of the maker's web server: only a
// program whose published signature is the maker's is written and started.
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "data/process/process_support.h"
#include "support/fake_http.h"
#include "support/signing_key.h"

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
        // Running the program leaves a file at m_marker, so its existence proves a start. The
        // single quotes keep a path with blanks in one piece for the shell.
        m_program = QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(m_marker).toUtf8();
        // The installed answer captures this fixture, so it must not outlive it. The one it
        // replaces is kept here and put back in TearDown().
        m_previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString&, QMessageBox::StandardButtons) {
            m_boxes << text;
            return QMessageBox::Ok;
        }));
    }
    void TearDown() override { app::services().boxAnswer = std::move(m_previous); }

    QString url() const { return m_http.url() + kUpdaterPath; }
    // Nothing is inserted between the two parts, so DataDir() has to end in a slash.
    QString target() const { return DataDir() + QStringLiteral("update/updater.exe"); }
    QByteArray sha512(const QByteArray& data) const
    {
        // Gives 128 hex characters, whereas a raw Ed25519 signature is 64 bytes. That difference
        // in form is what the checksum case below relies on.
        return QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex();
    }
    // Whether the started updater left its mark within `ms`.
    bool ran(int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        // Events are processed between the checks, so work queued on this thread goes on while
        // waiting. True comes back as soon as the marker is seen, but false costs the full time,
        // which is why tests expecting no start pass 300.
        while (t.elapsed() < ms) {
            if (QFile::exists(m_marker)) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so both of these go before m_dir removes the folder
    // their values point into.
    std::unique_ptr<ScopedEnv> m_data, m_config;
    testsupport::FakeHttp m_http;
    testsupport::SigningKey m_key;
    QString m_marker;
    QByteArray m_program;
    QStringList m_boxes;
    IniFunct::BoxAnswer m_previous;
};

TEST_F(Updater, TheMakersSignatureRunsIt)
{
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    m_http.page(QStringLiteral("/updater.exe.sig"), 200, m_key.sign(m_program));
    EXPECT_TRUE(DownloadUpdaterFrom(url(), false, {}, m_key.publicKey()));
    // A true result of the download is not taken as proof of a start; the marker is checked as
    // well.
    EXPECT_TRUE(ran());
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
    // Other users may neither run nor overwrite the stored program. Their read permission is not
    // tested.
    EXPECT_EQ(QFileInfo(target()).permissions() & (QFileDevice::ExeOther | QFileDevice::WriteOther), 0);
}

// In each case the served program is the same and just the answer for the signature differs. The
// first three cases deliver a real signature that does not match and expect the "wrong" text; the
// other three deliver nothing usable as one and expect the "missing" text.
TEST_F(Updater, AWrongOrMissingSignatureRunsNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        int status;
        QByteArray signature;
        QString message;
    };
    const testsupport::SigningKey stranger;
    // The signature is made over a copy that is one newline longer than the bytes served, so a
    // single added byte has to be enough for a refusal.
    QByteArray changed = m_program;
    changed.append('\n');
    const Case cases[] = {
        {"another program's signature", 200, m_key.sign("something else"), UpdaterSignatureWrongText()},
        {"the program changed after signing", 200, m_key.sign(changed), UpdaterSignatureWrongText()},
        {"signed by someone else", 200, stranger.sign(m_program), UpdaterSignatureWrongText()},
        {"no signature published", 404, QByteArray(), UpdaterSignatureMissingText()},
        {"an empty signature file", 200, QByteArray(), UpdaterSignatureMissingText()},
        {"a checksum instead of a signature", 200, sha512(m_program), UpdaterSignatureMissingText()},
    };
    for (const Case& c : cases) {
        // The box list is compared as a whole below, so texts of the previous case must be gone.
        m_boxes.clear();
        m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
        m_http.page(QStringLiteral("/updater.exe.sig"), c.status, c.signature);
        EXPECT_FALSE(DownloadUpdaterFrom(url(), false, {}, m_key.publicKey())) << c.what;
        EXPECT_EQ(m_boxes, QStringList{c.message}) << c.what;
        // A refused program must not stay behind on disk either, not merely remain unstarted.
        EXPECT_FALSE(QFile::exists(target())) << c.what;
        EXPECT_FALSE(ran(300)) << c.what;
    }
}

TEST_F(Updater, OnlyTheKeyBuiltIntoTheProgramCountsOutsideTests)
{
    // Signed by a key that is not the program's own: the program's own road
    // (no key handed in) runs nothing.
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    m_http.page(QStringLiteral("/updater.exe.sig"), 200, m_key.sign(m_program));
    // 32 bytes is the length of a raw Ed25519 public key, so a key of another size or an empty one
    // fails here first.
    EXPECT_EQ(UpdaterPublicKey().size(), 32);
    EXPECT_FALSE(DownloadUpdaterFrom(url(), false));
    // The signature itself is well formed, so the text must be the one for a wrong signature, not
    // for a missing one.
    EXPECT_EQ(m_boxes, QStringList{UpdaterSignatureWrongText()});
    EXPECT_FALSE(ran(300));
}

TEST_F(Updater, ASignatureMadeTheWayTheReadmeSaysIsAccepted)
{
    // The maker's road: an Ed25519 key of openssl, its raw public key, and
    // "openssl pkeyutl -sign -rawin" over the program.
    const QString key = m_dir.filePath(QStringLiteral("maker.pem"));
    const QString program = m_dir.filePath(QStringLiteral("updater.exe"));
    const QString sig = program + QStringLiteral(".sig");
    QFile p(program);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write(m_program);
    // QFile buffers its writes; closing puts the bytes on disk before openssl reads the file.
    p.close();
    // Returns standard output on success and the word "failed" otherwise. Success may well print
    // nothing, as with commands writing to -out, so callers compare with "failed" instead of
    // testing for an empty result.
    const auto run = [](const QStringList& args) {
        QProcess o;
        o.start(QStringLiteral("openssl"), args);
        return o.waitForFinished(30000) && o.exitCode() == 0 ? o.readAllStandardOutput() : QByteArray("failed");
    };
    ASSERT_NE(run({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                   QStringLiteral("-out"), key}),
              "failed");
    const QByteArray der = run({QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"),
                                QStringLiteral("-outform"), QStringLiteral("DER")});
    ASSERT_NE(der, "failed");
    ASSERT_NE(run({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-inkey"), key,
                   QStringLiteral("-rawin"), QStringLiteral("-in"), program, QStringLiteral("-out"), sig}),
              "failed");
    QFile s(sig);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    m_http.page(QStringLiteral("/updater.exe.sig"), 200, s.readAll());
    // The DER form of an Ed25519 public key is a 12-byte header followed by the 32 key bytes, 44
    // in all, so the last 32 are the raw key.
    EXPECT_TRUE(DownloadUpdaterFrom(url(), false, {}, der.right(32)));
    EXPECT_TRUE(ran());
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
}

TEST_F(Updater, OnlyOverHttps)
{
    m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
    m_http.page(QStringLiteral("/updater.exe.sig"), 200, m_key.sign(m_program));
    EXPECT_FALSE(DownloadUpdaterFrom(url(), true, {}, m_key.publicKey()));
    EXPECT_EQ(m_boxes.size(), 1);
    // The refusal comes before any network traffic; not even the signature is asked for.
    EXPECT_TRUE(m_http.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    auto client = std::make_unique<QNetworkAccessManager>();
    // The same rule holds one level lower, when the checked download is called directly and no
    // further arguments are given.
    EXPECT_EQ(DownloadCheckedProgram(*client, url(), target()), CheckedDownload::NotHttps);
}

TEST_F(Updater, FailedDownloadIsQuiet)
{
    // Just the signature has a page; the program itself is not published, so the download fails
    // without a box, unlike a refused signature.
    m_http.page(QStringLiteral("/updater.exe.sig"), 200, m_key.sign(m_program));
    EXPECT_FALSE(DownloadUpdaterFrom(url(), false, {}, m_key.publicKey()));
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    // No maker's server set: nothing is tried.
    const TMainTable saved = MainTable;
    MainTable.Maker.WebServer.clear();
    EXPECT_FALSE(DownloadUpdater());
    // MainTable is global and this fixture does not reset it, so the saved copy has to go back for
    // the tests that follow.
    MainTable = saved;
    EXPECT_TRUE(m_boxes.isEmpty());
}

} // namespace
