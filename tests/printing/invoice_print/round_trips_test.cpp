// The round trips of an invoice printed to PDF, counted by a proxy between the
// data module and the server: a workstation far from its server waits one
// network delay per round trip. The count is exact: a change that adds a
// round trip to the print shows here.

#include <memory>

#include <QtCore/QFile>

#include "invoice_print_fixture.h"
#include "support/proxied_dm.h"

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
        m_proxied = std::make_unique<testsupport::ProxiedDm>(dm());
    }
    void TearDown() override
    {
        m_proxied.reset();
        InvoicePrintTest::TearDown();
    }

    std::unique_ptr<testsupport::ProxiedDm> m_proxied;
};

TEST_F(PrintRoundTripsTest, AnInvoicePrintedToPdf)
{
    const int kod = mentSzamla({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}});
    auto l = layout(kod);
    // The first print opens what every later one finds open.
    l->Export_masolat(m_tmp.path(), QStringLiteral("elso.pdf"));
    EXPECT_EQ(m_proxied->roundTrips([&] { l->Export_masolat(m_tmp.path(), QStringLiteral("masodik.pdf")); }), kPrint);
    EXPECT_TRUE(QFile::exists(m_tmp.path() + QStringLiteral("/masodik.pdf")));
}

} // namespace
