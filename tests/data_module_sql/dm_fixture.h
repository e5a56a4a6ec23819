#pragma once

// A data module on its own database, with the boxes it shows and the lines
// it writes to the program log caught, and a logged user.

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_seams.h"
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
        m_dm = std::make_unique<testsupport::TestDm>(hint());
        auto& mt = dmseam::MainTable();
        mt = dmseam::Session{};
        mt.UserId = QStringLiteral("anna");
        mt.UserNev = QStringLiteral("Kiss Anna");
        mt.PublicIP = QStringLiteral("203.0.113.5");
        mt.LocalHostName = QStringLiteral("pult1");
        mt.LocalIP = QStringLiteral("192.168.1.10");
        dmseam::SetBoxHandler([this](const QString& text, const QString& caption, QMessageBox::StandardButtons) {
            boxes.push_back({text, caption});
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected box: " << caption.toStdString() << ": " << text.toStdString();
                return QMessageBox::Ok;
            }
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
        dmseam::SetLogHandler([this](const QString& line) { logLines << line; });
        dmseam::SetUpdaterHandler([this] {
            ++updaterStarts;
            return true;
        });
        TDM::SetProgramVersionText({});
    }

    void TearDown() override
    {
        dmseam::SetBoxHandler({});
        dmseam::SetLogHandler({});
        dmseam::SetUpdaterHandler({});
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

    std::vector<Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList logLines;
    int updaterStarts = 0;

private:
    std::unique_ptr<testsupport::TestDm> m_dm;
};
