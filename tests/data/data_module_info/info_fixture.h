/*
 * SetUp names a database after the running test, opens a module on it and replaces the
 * program-wide box answer with one that records text and caption and returns Ok. The helpers run
 * their statements on the main connection. TearDown puts the previous answer back before the
 * module goes.
 */
#pragma once

// A data module on a database of its own per test, with the boxes it shows
// collected instead of shown.

#include <memory>
#include <utility>
#include <string>

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "data/info_queries.h"
#include "data/dm_support.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "data/dm_connection.h"
#include "support/test_dm.h"

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string hint = std::string("info_") + info->name();
        // Characters other than letters and digits become underscores, and the name is cut to 40
        // characters.
        for (char& c : hint)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        if (hint.size() > 40) hint.resize(40);
        t = std::make_unique<testsupport::TestDm>(hint);
        m_previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer(
            [this](const QString& text, const QString& caption, QMessageBox::StandardButtons) {
                boxes << text;
                captions << caption;
                return QMessageBox::Ok;
            }));
        // The start-up's check of the placeholder categories.
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        IniFunct::MainTable.SqlDebug = 0;
        IniFunct::MainTable.UserId.clear();
    }

    void TearDown() override
    {
        // The replacement holds a pointer to this fixture, so it must not stay installed after the
        // test.
        app::services().boxAnswer = std::move(m_previous);
        t.reset();
    }

    TDM& dm() { return t->dm(); }
    void sql(const QString& script) { mainConnectionOf(dm()).execScript(script); }
    QVariant scalar(const QString& statement, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(dm()).exec(statement, params);
        // No row gives an invalid QVariant, which intScalar turns into 0; a 0 from there may
        // therefore mean "no row".
        return r.rowCount() == 0 ? QVariant() : r.value(0, 0);
    }
    int intScalar(const QString& statement, const QVariantList& params = {})
    {
        return scalar(statement, params).toInt();
    }

    std::unique_ptr<testsupport::TestDm> t;
    QStringList boxes;
    QStringList captions;

private:
    IniFunct::BoxAnswer m_previous;
};

inline platform::Decimal dec(const char* text)
{
    return platform::Decimal::parse(std::string_view(text)).value();
}
