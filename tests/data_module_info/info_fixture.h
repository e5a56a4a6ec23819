/*
 * Gives tests a ready data module, a record of the message boxes it raises and short helpers for
 * running SQL on its connection. The box handler and the settings are reached through shared
 * functions and not through the fixture, so SetUp sets the values that tests rely on and TearDown
 * puts the earlier handler back.
 */
#pragma once

// A data module on a database of its own per test, with the boxes it shows
// collected instead of shown.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "data/dm.h"
#include "data/dm_support.h"
#include "support/test_dm.h"

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string hint = std::string("info_") + info->name();
        // The cast is needed because isalnum is undefined for negative char values.
        for (char& c : hint)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        // The prefix takes 5 characters, so tests whose names share their first 35 give the same
        // hint.
        if (hint.size() > 40) hint.resize(40);
        t = std::make_unique<testsupport::TestDm>(hint);
        m_previous = dmsupport::setBoxHandler([this](const QString& text, const QString& caption) {
            boxes << text;
            captions << caption;
        });
        // The placeholder categories of this database.
        const auto r = dm().ZConnection.exec(
            QStringLiteral("SELECT kod FROM tetel_fajtak WHERE ures = 1 ORDER BY fajta_kod"));
        // The query's order decides which slot a code lands in, and rows after the sixth are
        // ignored.
        for (int i = 0; i < r.rowCount() && i < 6; ++i)
            dmsupport::settings().uresFajtaKod[size_t(i)] = int(r.asInteger(i, 0));
        dmsupport::settings().sqlDebug = 0;
        dmsupport::settings().userId.clear();
    }

    void TearDown() override
    {
        // The handler points into this fixture, so it must be replaced before the fixture is
        // destroyed.
        dmsupport::setBoxHandler(m_previous);
        t.reset();
    }

    TDM& dm() { return t->dm(); }
    void sql(const QString& script) { dm().ZConnection.execScript(script); }
    QVariant scalar(const QString& statement, const QVariantList& params = {})
    {
        const auto r = dm().ZConnection.exec(statement, params);
        // No row gives an invalid value, which intScalar turns into 0. Use scalar where a missing
        // row must differ from a stored 0.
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
    dmsupport::BoxHandler m_previous;
};

inline platform::Decimal dec(const char* text)
{
    return platform::Decimal::parse(std::string_view(text)).value();
}
