// The encrypted link to a hosted server: the test cluster serves TLS with a
// certificate made for the run (scripts/test), whose root certificate the
// suite is given. A connection that must check the server's certificate and
// name connects with that root, and refuses a server its root did not sign.

#include <cstdlib>

#include "db_fixture.h"

using namespace platform::db;

namespace {

class TlsTest : public dbtest::DbTest {
protected:
    static QString fromEnv(const char* name)
    {
        const char* v = std::getenv(name);
        EXPECT_TRUE(v && *v) << name << " is not set: run the tests through scripts/test";
        return QString::fromLocal8Bit(v ? v : "");
    }
};

TEST_F(TlsTest, VerifyFullConnectsEncryptedWithTheRunsRootAndRefusesAnother)
{
    ConnectionParams p = dbtest::paramsFor(*s_db);
    p.sslMode = QStringLiteral("verify-full");
    p.sslRootCert = fromEnv("LUMARO_TEST_SSLROOTCERT");
    Connection tls(QStringLiteral("ZConnection"), p);
    tls.connect();
    const Result r = tls.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_TRUE(r.asBool(0, 0));

    // A root that did not sign the server's certificate: no session, and
    // nothing is sent in the clear instead.
    p.sslRootCert = fromEnv("LUMARO_TEST_WRONG_SSLROOTCERT");
    Connection wrong(QStringLiteral("ZConnection"), p);
    try {
        wrong.connect();
        ADD_FAILURE() << "connected to a server whose certificate the root did not sign";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08001"));
    }
    EXPECT_FALSE(wrong.isConnected());

}

TEST_F(TlsTest, TheDefaultPrefersTlsAndAnUnknownModeIsRefused)
{
    ConnectionParams p = dbtest::paramsFor(*s_db);
    EXPECT_EQ(p.sslMode, QStringLiteral("prefer"));
    const Result r = conn->exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_TRUE(r.asBool(0, 0)); // the server offers it, so the session takes it

    p.sslMode = QStringLiteral("sometimes");
    Connection odd(QStringLiteral("ZConnection"), p);
    EXPECT_THROW(odd.connect(), DbError);
}

} // namespace
