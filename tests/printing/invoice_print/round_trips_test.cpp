// The round trips of an invoice printed to PDF, counted by a proxy between the
// data module and the server: a workstation far from its server waits one
// network delay per round trip. The count is exact: a change that adds a
// round trip to the print shows here.

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "invoice_print_fixture.h"
#include "support/pg_proxy.h"

using namespace invoicetest;

namespace {

// What the print needs (the settings, the partner, the header, the lines),
// each read once; the clause block reads nothing the print has read.
constexpr int kPrint = 5;

class PrintRoundTripsTest : public InvoicePrintTest {
protected:
    void SetUp() override
    {
        InvoicePrintTest::SetUp();
        platform::db::Connection& c = mainConnectionOf(dm());
        m_direct = c.params();
        c.closeSession();
        c.setParams(m_proxy.params(c.params().database.toStdString()));
        c.connect();
    }
    void TearDown() override
    {
        platform::db::Connection& c = mainConnectionOf(dm());
        c.closeSession();
        c.setParams(m_direct);
        c.connect();
        InvoicePrintTest::TearDown();
    }

    testsupport::PgProxy m_proxy;
    platform::db::ConnectionParams m_direct;
};

TEST_F(PrintRoundTripsTest, AnInvoicePrintedToPdf)
{
    const int kod = mentSzamla({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}});
    auto l = layout(kod);
    // The first print opens what every later one finds open.
    l->Export_masolat(m_tmp.path(), QStringLiteral("elso.pdf"));
    m_proxy.resetRoundTrips();
    l->Export_masolat(m_tmp.path(), QStringLiteral("masodik.pdf"));
    EXPECT_EQ(m_proxy.roundTrips(), kPrint);
    EXPECT_TRUE(QFile::exists(m_tmp.path() + QStringLiteral("/masodik.pdf")));
}

} // namespace
