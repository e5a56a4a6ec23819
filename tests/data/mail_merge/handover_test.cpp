// The automatic print of the shops' hand-over lists: which lists, in which
// order, the stamp, a failing print, and two workstations running the job at
// once.

#include <map>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "data/audit_service.h"
#include "data/dm.h"
#include "support/firm_fixture.h"
#include "support/recorded_prints.h"
#include "support/workstations.h"

namespace {

// Pending lists 11 and 12 (and 14, made later), and what the job leaves
// alone: another user's list, another kind, a list stamped already.
const QString kLists = QStringLiteral(R"SQL(
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, c_userid, m_userid, m_date, m_time) VALUES
  (12, 13, 'bolt2', '', '2026-01-02', '08:00'),
  (11, 13, 'bolt1', '', NULL, NULL),
  (13, 13, 'admin', '', NULL, NULL),
  (15, 5, 'bolt1', '', NULL, NULL),
  (16, 13, 'bolt1', 'valaki PRINT', '2026-01-01', '07:00'),
  (14, 13, 'bolt10', '', NULL, NULL);
)SQL");

class HandOverTest : public testsupport::FirmTest {
protected:
    HandOverTest() : FirmTest("handover") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(kLists);
    }

    QString stampOf(int kod)
    {
        return scalar(QStringLiteral("SELECT m_userid || '|' || COALESCE(m_date::text, '') || '|' || "
                                     "COALESCE(m_time::text, '') FROM raktar_mozgas_fej WHERE kod = $1"),
                      {kod});
    }

    // The test's data module is made in SetUp, after the members.
    testsupport::RecordedPrints prints{[this]() -> TDM& { return dm(); }};
};

TEST_F(HandOverTest, PendingShopListsPrintInKeyOrderAndAreStampedWithTheServerMoment)
{
    TDateTimeRec most;
    auditOf(dm()).GetDateTime(most);
    EXPECT_EQ(dm().dunel_volt_atadasijegyzek_nyomtato_automata(), 3);

    ASSERT_EQ(prints.requests().size(), 3);
    const int expected[] = {11, 12, 14};
    for (int i = 0; i < 3; ++i) {
        const IniFunct::PrintRequest& r = prints.requests()[i];
        EXPECT_EQ(r.kod, expected[i]);
        EXPECT_EQ(r.kind, IniFunct::PrintKind::Paper);
        EXPECT_EQ(r.role, IniFunct::PrintRole::Document);
        EXPECT_FALSE(r.draft);
        EXPECT_FALSE(r.group);
    }
    for (int kod : expected) {
        EXPECT_EQ(scalar("SELECT m_userid FROM raktar_mozgas_fej WHERE kod = $1", {kod}), "teszt PRINT");
        EXPECT_EQ(scalar("SELECT m_date FROM raktar_mozgas_fej WHERE kod = $1", {kod}),
                  most.Date.toString(Qt::ISODate));
        EXPECT_FALSE(scalar("SELECT m_time FROM raktar_mozgas_fej WHERE kod = $1", {kod}).isEmpty());
    }
    EXPECT_EQ(stampOf(13), "||");
    EXPECT_EQ(stampOf(15), "||");
    EXPECT_EQ(stampOf(16), "valaki PRINT|2026-01-01|07:00:00");

    // Nothing is left for the next tick.
    prints.clear();
    EXPECT_EQ(dm().dunel_volt_atadasijegyzek_nyomtato_automata(), 0);
    EXPECT_TRUE(prints.requests().isEmpty());
}

// Fails the print of one list, once.
class FailingPrinter : public IniFunct::DocumentPrinter {
public:
    int failOn = 0;
    QList<int> printed;
    void print(const IniFunct::PrintRequest& request) override
    {
        if (request.kod == failOn) {
            failOn = 0;
            throw std::runtime_error("printer jammed");
        }
        printed << request.kod;
    }
};

TEST_F(HandOverTest, AFailingPrintGivesItsListBackAndReachesTheCaller)
{
    auto printer = std::make_shared<FailingPrinter>();
    printer->failOn = 12;
    app::services().printer = printer;

    EXPECT_THROW(dm().dunel_volt_atadasijegyzek_nyomtato_automata(), std::runtime_error);
    EXPECT_EQ(printer->printed, (QList<int>{11}));
    EXPECT_TRUE(stampOf(11).startsWith("teszt PRINT|"));
    // The failed list has its earlier stamp back; the one after it was not claimed.
    EXPECT_EQ(stampOf(12), "|2026-01-02|08:00:00");
    EXPECT_EQ(stampOf(14), "||");

    EXPECT_EQ(dm().dunel_volt_atadasijegyzek_nyomtato_automata(), 2);
    EXPECT_EQ(printer->printed, (QList<int>{11, 12, 14}));
}

// Two workstations run the job over the same lists at once; each list is
// printed by exactly one of them.
class HandOverWorkstationsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        QString sql;
        for (int kod = 101; kod <= 130; ++kod)
            sql += QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, c_userid, m_userid) "
                                  "VALUES (%1, 13, 'bolt%2', '');\n")
                       .arg(kod)
                       .arg(kod % 3);
        openDatabase("handover_ws", sql);
    }
};

TEST_F(HandOverWorkstationsTest, TwoJobsPrintEachListOnce)
{
    testsupport::Workstations ws(QStringLiteral(LUMARO_HANDOVER_WORKER));
    ws.start(s_db->database().name(), {QStringLiteral("15")});
    ws.start(s_db->database().name(), {QStringLiteral("15")});
    ASSERT_TRUE(ws.ready());
    ws.go();
    ASSERT_TRUE(ws.finish());

    std::map<int, int> times;
    std::set<int> byWorkstation[2];
    for (int w = 0; w < 2; ++w) {
        ASSERT_FALSE(ws.lines(w).isEmpty()) << "workstation " << w;
        for (const QByteArray& line : ws.lines(w)) {
            if (!line.startsWith("PRINT ")) continue;
            const int kod = line.mid(6).toInt();
            ++times[kod];
            byWorkstation[w].insert(kod);
        }
        EXPECT_EQ(ws.lines(w).last(), "DONE " + QByteArray::number(int(byWorkstation[w].size())));
    }
    ASSERT_EQ(times.size(), 30u);
    for (const auto& [kod, n] : times) EXPECT_EQ(n, 1) << "list " << kod;
    EXPECT_EQ(times.begin()->first, 101);
    EXPECT_EQ(times.rbegin()->first, 130);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE m_userid = 'admin PRINT'")), "30");
}

} // namespace
