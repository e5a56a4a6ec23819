/*
 * Gives database tests a shared test database and a freshly connected Connection. SetUpTestSuite
 * makes the database before SetUp connects to it, so a fixture that overrides SetUp calls
 * DbTest::SetUp first. Ordinary tables outlive a test within the suite, because only the
 * connection is renewed.
 */
#pragma once

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QTimeZone>

#include "platform/db/connection.h"
#include "support/db_params.h"
#include "support/test_database.h"

// Readable QString output in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace dbtest {

// The text must parse as a decimal, since the result is dereferenced without a test.
inline platform::Decimal dec(const char* text) { return *platform::Decimal::parse(std::string_view(text)); }
inline QVariant decv(const char* text) { return QVariant::fromValue(dec(text)); }

inline platform::db::ConnectionParams paramsFor(const testsupport::TestDatabase& db)
{
    return testsupport::connectionParams(db.name());
}

// One empty database per suite and a connected Connection per test.
class DbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDatabase>("platform_db", false); }
    static void TearDownTestSuite() { s_db.reset(); }
    void SetUp() override
    {
        conn = std::make_unique<platform::db::Connection>(QStringLiteral("ZConnection"), paramsFor(*s_db));
        conn->connect();
    }

    // A second, independent session for checks from outside.
    std::string scalar(const std::string& sql)
    {
        PGconn* c = s_db->connect();
        std::string v;
        try {
            v = testsupport::execScalar(c, sql);
        } catch (...) {
            // The raw PGconn has no owner, so it is finished on the throwing path as well as on
            // the normal one.
            PQfinish(c);
            throw;
        }
        PQfinish(c);
        return v;
    }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    std::unique_ptr<platform::db::Connection> conn;
};

} // namespace dbtest
