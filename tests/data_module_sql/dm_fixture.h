#pragma once

// A data module on its own database, with the boxes it shows and the lines
// it writes to the program log caught, and a logged user.

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/dm.h"
#include "data/services.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/windows/message_box.h"
#include "platform/db/connection.h"
#include "support/test_dm.h"

class DmFixture : public ::testing::Test {
protected:
    struct Box {
        QString text;
        QString caption;
    };

    void SetUp() override
    {
        // Settings folders and the program log of a workstation of its own.
        ASSERT_TRUE(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
        IniFunct::SetExeDir(m_root.path() + "/program");
        m_dm = std::make_unique<testsupport::TestDm>(hint());
        auto& mt = IniFunct::MainTable;
        mt = IniFunct::TMainTable{};
        mt.UserId = QStringLiteral("anna");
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
        TDM::SetProgramVersionText({});
    }

    void TearDown() override
    {
        app::services().boxAnswer = std::move(m_previousBox);
        IniFunct::SetExeDir({});
        app::services().downloadUpdater = {};
        TDM::SetProgramVersionText({});
        m_dm.reset();
    }

    virtual std::string hint() const { return "dm_sql"; }

    TDM& dm() { return m_dm->dm(); }
    platform::db::Connection& main() { return dm().ZConnection; }
    // First column of the first row ("" when none) on the main connection.
    QString scalar(const QString& sql, const QVariantList& params = {})
    {
        const auto r = main().exec(sql, params);
        return r.rowCount() ? r.asString(0, 0) : QString();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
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
    QTemporaryDir m_root;
    IniFunct::BoxAnswer m_previousBox;
    std::unique_ptr<testsupport::TestDm> m_dm;
};
