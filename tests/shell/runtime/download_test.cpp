// The download window around the updater's download: on screen with its
// caption while the bytes come, the bar following them, and gone at the end
// whatever the outcome.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QProgressBar>
#include <gtest/gtest.h>

#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/services.h"
#include "shell/download_form.h"
#include "support/fake_http.h"
#include "support/signing_key.h"

namespace {

// Plays the maker's server with a local HTTP server and a signing key of its own. The "updater" is
// a shell script that creates a marker file, so whether it was started can be told from the file
// system. Message boxes are answered by a recorder instead of the user.
class DownloadWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedData = qgetenv("XDG_DATA_HOME");
        // Moves the user's data directory into the temporary one, so that what is stored beneath
        // it does not touch the real home and goes away with the test.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("share"))));
        m_marker = m_dir.filePath(QStringLiteral("updater-ran"));
        // Large enough to come in several pieces.
        m_program = QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 0\n").arg(m_marker).toUtf8()
                    + "#" + QByteArray(600 * 1024, 'x') + "\n";
        // The answer is Ok at once, so no box can block the test. Visibility and caption of the
        // window are noted at that moment because the window is already gone when the download
        // call returns.
        m_previous = std::exchange(app::services().boxAnswer,
                                   IniFunct::BoxAnswer([this](const QString& text, const QString&, auto) {
                                       boxes << text;
                                       shownAtBox.push_back(TForm_D::instance().isVisible());
                                       titleAtBox = TForm_D::instance().windowTitle();
                                       return platform::ui::DialogButton::Ok;
                                   }));
    }
    void TearDown() override
    {
        // The recorder holds a pointer to this fixture, so it may not stay in the global services
        // after the test.
        app::services().boxAnswer = std::move(m_previous);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    QString url() const { return m_http.url() + IniFunct::kUpdaterPath; }
    // Adds pages and takes none away: once the program has been published, a later call with false
    // does not remove it. Cases without a program therefore have to come first.
    void publish(bool program, const QByteArray& signature)
    {
        if (program) m_http.page(QStringLiteral("/updater.exe"), 200, m_program);
        m_http.page(QStringLiteral("/updater.exe.sig"), 200, signature);
    }
    QByteArray rightSignature() const { return m_key.sign(m_program); }
    // Made with the right key but over other bytes, so the signature itself is well formed and
    // just does not belong to the program.
    QByteArray otherSignature() const { return m_key.sign("something else"); }
    // Returns as soon as the marker exists; when the updater must not run, the whole time is
    // waited out, so those callers pass a short one.
    bool ran(int ms)
    {
        return QTest::qWaitFor([this] { return QFile::exists(m_marker); }, ms);
    }

    // The window as each progress report left it.
    struct Step {
        bool visible;
        QString title;
        int value, maximum;
    };
    bool download(std::vector<Step>& steps)
    {
        return shell::WithDownloadWindow(QStringLiteral("Frissítő program letöltése"),
                                         [&](const IniFunct::DownloadProgress& progress) {
                                             // The window gets the report first and is read
                                             // afterwards, so each step holds the state the user
                                             // would see after that report.
                                             const auto follow = [&](qint64 d, qint64 t) {
                                                 progress(d, t);
                                                 const TForm_D& f = TForm_D::instance();
                                                 steps.push_back({f.isVisible(), f.windowTitle(),
                                                                  f.ProgressBar1->value(), f.ProgressBar1->maximum()});
                                             };
                                             // The test key's public half is handed in, so the
                                             // signatures made above are checked against the key
                                             // that made them.
                                             return IniFunct::DownloadUpdaterFrom(url(), false, follow,
                                                                                  m_key.publicKey());
                                         });
    }

    QStringList boxes;
    std::vector<bool> shownAtBox;
    QString titleAtBox;

private:
    QTemporaryDir m_dir;
    QByteArray m_savedData;
    testsupport::FakeHttp m_http;
    testsupport::SigningKey m_key;
    QString m_marker;
    QByteArray m_program;
    IniFunct::BoxAnswer m_previous;
};

// Checks the window at each report and not just at the end, since a window that opened late or
// lost its caption half way would otherwise pass.
TEST_F(DownloadWindow, TheBarFollowsTheDownloadAndTheWindowGoesWhenTheUpdaterStarts)
{
    publish(true, rightSignature());
    std::vector<Step> steps;
    EXPECT_TRUE(download(steps));
    ASSERT_FALSE(steps.empty());
    for (const Step& s : steps) {
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.title, QStringLiteral("Frissítő program letöltése"));
        EXPECT_GT(s.maximum, 1) << "the size is known";
    }
    // Reaching the maximum shows that the bar ended on the full size and did not stop at the last
    // but one piece.
    EXPECT_EQ(steps.back().value, steps.back().maximum) << "the whole program came";
    EXPECT_FALSE(TForm_D::instance().isVisible());
    // The updater is a process of its own and may create its marker after the download call has
    // returned, hence the waiting.
    EXPECT_TRUE(ran(5000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// A missing program ends quietly, a wrong signature with one box. In both cases the window has to
// go and the script must not have run.
TEST_F(DownloadWindow, TheWindowGoesAlsoWhenTheDownloadFails)
{
    struct Case {
        const char* what;
        bool program;
        bool rightSignature;
        int boxes;
    };
    const Case cases[] = {
        {"no program on the server", false, true, 0},
        {"a signature of another program", true, false, 1},
    };
    for (const Case& c : cases) {
        // The recorder goes on collecting over the loop, so it is emptied to let the box count
        // belong to this case alone.
        boxes.clear();
        shownAtBox.clear();
        publish(c.program, c.rightSignature ? rightSignature() : otherSignature());
        std::vector<Step> steps;
        EXPECT_FALSE(download(steps)) << c.what;
        EXPECT_FALSE(TForm_D::instance().isVisible()) << c.what;
        EXPECT_EQ(boxes.size(), c.boxes) << c.what;
        EXPECT_FALSE(ran(200)) << c.what;
    }
}

TEST_F(DownloadWindow, TheUpdaterOfTheMenuShowsItsCaptionAndHidesTheWindowAfterARefusal)
{
    // The maker's server on plain HTTP: refused with a box, the window
    // already on screen under the updater's caption, gone afterwards.
    const IniFunct::TMainTable saved = IniFunct::MainTable;
    // Cutting the updater's path off the full address leaves the bare server address, which is
    // what this setting holds.
    IniFunct::MainTable.Maker.WebServer = url().left(url().size() - IniFunct::kUpdaterPath.size());
    EXPECT_FALSE(shell::DownloadUpdaterShown());
    // Put back before the checks, because a failing ASSERT leaves the function at once and would
    // keep the test server in the global settings.
    IniFunct::MainTable = saved;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(shownAtBox.front());
    EXPECT_EQ(titleAtBox, QStringLiteral("Frissítő program letöltése"));
    EXPECT_FALSE(TForm_D::instance().isVisible());
}

} // namespace
