#pragma once

// The firm fixture's data module (a database of its own, Anna logged in),
// with the boxes it shows and the lines it writes to the program log caught.

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/services.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/windows/message_box.h"
#include "platform/db/connection.h"
#include "support/firm_fixture.h"

class DmFixture : public testsupport::FirmTest {
protected:
    struct Box {
        QString text;
        QString caption;
    };

    explicit DmFixture(std::string hint = "dm_sql") : FirmTest(std::move(hint), QStringLiteral("anna")) {}

    void SetUp() override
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
        m_previousBox = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString& caption,
                                                       QMessageBox::StandardButtons) {
            boxes.push_back({text, caption});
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

    void TearDown() override
    {
        app::services().boxAnswer = std::move(m_previousBox);
        IniFunct::SetExeDir({});
        app::services().downloadUpdater = {};
        SetProgramVersionText({});
        FirmTest::TearDown();
    }

    platform::db::Connection& main() { return conn(); }
    // A second plain session on the same database (another workstation).
    std::unique_ptr<platform::db::Connection> otherSession()
    {
        auto c = std::make_unique<platform::db::Connection>(QStringLiteral("Other"), main().params());
        c->connect();
        return c;
    }

    // The messages of the program log's entries (each entry: a date line,
    // the message, an empty line).
    QStringList logEntries() const
    {
        QFile f(IniFunct::LogFilePath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QString& entry : QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
            out << entry.section(u'\n', 1);
        return out;
    }

    std::vector<Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    int updaterStarts = 0;

private:
    IniFunct::BoxAnswer m_previousBox;
};
