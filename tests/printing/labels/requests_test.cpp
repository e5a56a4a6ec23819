// Pending label requests: claimed a few at a time, printed, marked only
// once printed; a failure is logged once and not retried this session.

#include "data/label_staging.h"
#include "labels_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "platform/report/painter.h"
#include "printing/labels/cimke_keresek.h"

using namespace printing::labels;
using labeltest::object;

namespace {

// Runs NyomtatFuggoCimkeKeresek over requests inserted straight into the request table, with a
// print callback that counts jobs and labels instead of printing. The fixture stores a layout with
// one text field, so one QRObj1 item stands for one label. Outcomes are read from the returned
// counts, the callback's counters and the marks in the table. Failures already seen are remembered
// in the CimkeKeresNyomtatas object, so passing the same one again continues a session and a new
// one starts another.
class LabelRequestsTest : public testsupport::FirmTest {
protected:
    LabelRequestsTest() : FirmTest("label_requests") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(labeltest::kItemsSql);
        TCimkeLap lap;
        LabelRefresh(lap);
        m_sablon = saveLayout(conn(), QStringLiteral("Automata"), lap,
                              {object(kTextField, QStringLiteral("lang_0000040e"), 0, 0)});
        // Returning false with a text plays a printer that is down; the job is counted before
        // that, so m_jobs shows attempts and m_labels what was printed.
        state.print = [this](const platform::report::Document& doc, const platform::report::PrintJob&,
                             QString* error) {
            ++m_jobs;
            if (m_printerDown) {
                *error = QStringLiteral("a nyomtató nem elérhető");
                return false;
            }
            for (const auto& page : doc.pages)
                for (const auto& it : page.items)
                    if (it.control == QLatin1String("QRObj1")) ++m_labels;
            return true;
        };
    }
    int request(int tetel, int mennyiseg)
    {
        return scalar(QStringLiteral("INSERT INTO _mbc_cimke_nyomtatasi_igeny (tetel_kod, mennyiseg) "
                                     "VALUES ($1, $2) RETURNING kod"),
                      {tetel, mennyiseg})
            .toInt();
    }
    bool printed(int kod)
    {
        // Both the flag and the time must be set; one without the other reads as not printed.
        return scalar(QStringLiteral("SELECT (nyomtatott AND nyomtatva IS NOT NULL)::text "
                                     "FROM _mbc_cimke_nyomtatasi_igeny WHERE kod = $1"),
                      {kod})
            == QLatin1String("true");
    }

    CimkeKeresNyomtatas state;
    int m_sablon = 0;
    int m_jobs = 0;
    int m_labels = 0;
    bool m_printerDown = false;
};

TEST_F(LabelRequestsTest, ARequestPrintsAtMostFiftyLabelsAndIsMarked)
{
    const int big = request(100, 120);
    const int small = request(200, 3);
    const int missingItem = request(999, 1);
    const CimkeKeresEredmeny r = NyomtatFuggoCimkeKeresek(dm(), m_sablon, state);
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(m_jobs, 2);
    // 120 is cut to 50, and 50 + 3 = 53; item 999 does not exist and adds nothing.
    EXPECT_EQ(m_labels, 53);
    EXPECT_TRUE(printed(big));
    EXPECT_TRUE(printed(small));
    EXPECT_FALSE(printed(missingItem)) << "a request for an unknown item waits";

    m_jobs = 0;
    // The 70 labels cut from the first request are not caught up later.
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon, state).printed, 0) << "marked requests print once";
    EXPECT_EQ(m_jobs, 0);
}

TEST_F(LabelRequestsTest, AFailingPrinterLeavesTheRequestUnmarkedLoggedOnceAndNotRetried)
{
    const int kod = request(100, 2);
    m_printerDown = true;
    dialogs->expectLog(QStringLiteral("a nyomtató nem elérhető"));
    CimkeKeresEredmeny r = NyomtatFuggoCimkeKeresek(dm(), m_sablon, state);
    EXPECT_EQ(r.failed, 1);
    EXPECT_FALSE(printed(kod));
    EXPECT_EQ(m_jobs, 1);

    // The next heartbeat passes it by (and logs nothing more).
    r = NyomtatFuggoCimkeKeresek(dm(), m_sablon, state);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(m_jobs, 1);

    // A new session tries again.
    m_printerDown = false;
    CimkeKeresNyomtatas fresh;
    // The copied callback still points at this fixture, so it sees the printer back up and counts
    // into the same members.
    fresh.print = state.print;
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon, fresh).printed, 1);
    EXPECT_TRUE(printed(kod));
}

TEST_F(LabelRequestsTest, ARequestAnotherWorkstationHoldsIsSkippedAndTheLimitHolds)
{
    const int held = request(100, 1);
    const int a = request(200, 1);
    const int b = request(200, 1);
    const int c = request(100, 1);
    // A second session is needed: its FOR UPDATE lock lasts until the rollback and makes the row
    // look taken to the run.
    platform::db::Connection other(QStringLiteral("other"), conn().params());
    other.connect();
    platform::db::Transaction tx(other);
    other.exec(QStringLiteral("SELECT 1 FROM _mbc_cimke_nyomtatasi_igeny WHERE kod = $1 FOR UPDATE"), {held});

    state.limit = 2;
    // The locked request does not use up the limit: a and b print, and the next run takes held and
    // c.
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon, state).printed, 2);
    EXPECT_FALSE(printed(held));
    EXPECT_TRUE(printed(a));
    EXPECT_TRUE(printed(b));
    EXPECT_FALSE(printed(c)) << "two per run";
    tx.rollback();
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon, state).printed, 2);
    EXPECT_TRUE(printed(held));
}

TEST_F(LabelRequestsTest, AMissingLayoutIsAFailureOfItsRequest)
{
    const int kod = request(100, 1);
    dialogs->expectLog(QStringLiteral("címke sablon"));
    // This key leads to no layout, so the request fails before anything reaches the printer.
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon + 100, state).failed, 1);
    EXPECT_FALSE(printed(kod));
    EXPECT_EQ(m_jobs, 0);
}

TEST_F(LabelRequestsTest, TheStagingListIsLeftAlone)
{
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(200, 4, {}, {}, {}));
    request(100, 1);
    EXPECT_EQ(NyomtatFuggoCimkeKeresek(dm(), m_sablon, state).printed, 1);
    // One label, not five: the four staged copies of item 200 stay out of the request's sheet.
    EXPECT_EQ(m_labels, 1);
    EXPECT_EQ(labelsOf(dm()).TableTemp_alap().recordCount(), 1) << "what the user staged stays staged";
}

} // namespace
