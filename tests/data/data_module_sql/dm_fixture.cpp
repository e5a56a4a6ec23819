/*
 * Runs each test against a program folder and settings path of its own, with the message boxes
 * answered by a handler instead of a user. The handler records every box in `boxes` and takes its
 * reply from the front of `answers`, so a test queues its replies before the call that asks.
 */
#include "dm_fixture.h"

#include <utility>

#include <QtCore/QFile>

#include "data/program_version.h"

void DmFixture::SetUp()
{
    // The program folder and the machine-wide settings of a workstation
    // of its own, before the data module starts.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
    IniFunct::SetExeDir(m_root.path() + "/program");
    FirmTest::SetUp();
    if (HasFatalFailure()) return;
    auto& mt = IniFunct::MainTable;
    mt.UserNev = QStringLiteral("Kiss Anna");
    mt.PublicIP = QStringLiteral("203.0.113.5");
    mt.LocalHostName = QStringLiteral("pult1");
    mt.LocalIP = QStringLiteral("192.168.1.10");
    // The earlier handler is kept so that TearDown can put it back.
    m_previousBox = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString& caption,
                                                   QMessageBox::StandardButtons) {
        boxes.push_back({text, caption});
        // An unplanned box fails the test but still gets Ok, so the code under test can run on.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected box: " << caption.toStdString() << ": " << text.toStdString();
            return QMessageBox::Ok;
        }
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }));
    app::services().downloadUpdater = [this] {
        ++updaterStarts;
        return true;
    };
    SetProgramVersionText({});
}

void DmFixture::TearDown()
{
    app::services().boxAnswer = std::move(m_previousBox);
    IniFunct::SetExeDir({});
    app::services().downloadUpdater = {};
    SetProgramVersionText({});
    FirmTest::TearDown();
}
