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

    // The program folder, the workstation's identity and the boxes answered
    // from `answers` (dm_fixture.cpp).
    void SetUp() override;
    void TearDown() override;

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
