/*
 * Tests the cash service on a real database: posting with voucher numbering, cancellation
 * (storno), printing and monthly turnover. A posting takes a number for its direction and writes a
 * row to penzeszkoz_iktato, either in its own transaction or within one the caller has opened.
 * Since numbers and rows share the transaction, a rollback must undo both. A storno writes negated
 * copies under a new number and links them with the originals, which prevents a second one. Two
 * tests use a second connection or a second recorder to check locking and scope.
 */
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/cash_service.h"
#include "data/dm_connection.h"
#include "print_qstring.h"
#include "platform/db/transaction.h"
#include "support/recorded_prints.h"
#include "support/test_dm.h"
#include "support/db_params.h"

using platform::Decimal;
using platform::db::Transaction;
using testsupport::TestDm;

namespace {

// Each test gets a fresh TestDm from SetUp. The helper post() fills in the many arguments of a
// posting, so that a test states only direction, amount, date, voucher and transaction mode.
class Cash : public ::testing::Test {
protected:
    void SetUp() override { t = std::make_unique<TestDm>("num_cash"); }
    TDM& dm() { return t->dm(); }
    QString one(const QString& sql, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
    }
    QString post(int irany, const Decimal& osszeg, const QDate& datum = QDate(2024, 3, 15),
                 const QString& voucher = {}, bool own = true)
    {
        // Direction 1 moves money from source 0 to target 1; directions -1 and 0 both go from 1 to
        // 0. An empty voucher asks for a new number, and own says whether the posting should run
        // in its own transaction.
        return cashOf(dm()).AddNew_PenzeszkozValt(0, QStringLiteral("SZ2024/0000001"), datum, irany == 1 ? 0 : 1,
                                                  irany == 1 ? 1 : 0, osszeg, QStringLiteral("megj"),
                                                  QStringLiteral("381"), 12, 0, irany, voucher, own);
    }
    std::unique_ptr<TestDm> t;
};

} // namespace

TEST_F(Cash, VoucherNumbersRunPerDirection)
{
    EXPECT_EQ(post(1, Decimal(1000)), "2024/0000001");
    EXPECT_EQ(post(1, Decimal(2000)), "2024/0000002");
    // Outgoing vouchers have their own sequence, so the first one is again 0000001.
    EXPECT_EQ(post(-1, Decimal(500)), "2024/0000001");
    EXPECT_EQ(post(0, Decimal(700)), "");                                   // a transfer has no voucher
    EXPECT_EQ(post(1, Decimal(10), QDate(2024, 3, 15), "K-17"), "K-17");     // a given number is kept
    EXPECT_EQ(one("SELECT string_agg(penztar_bizonylat_irany || ':' || penztar_bizonylat || ':' || osszeg, ' ' "
                  "ORDER BY kod) FROM penzeszkoz_iktato"),
              "1:2024/0000001:1000.0000 1:2024/0000002:2000.0000 -1:2024/0000001:500.0000 0::700.0000 1:K-17:10.0000");
    // Only the three generated numbers are recorded: two incoming under kind 101 and one outgoing
    // under 99. The transfer and the given K-17 use up none.
    EXPECT_EQ(one("SELECT string_agg(bizonylat_fajta::text, ',' ORDER BY bizonylat_fajta) FROM szszb"), "99,101,101");
    // All five postings carry the creation date and have both storno links at 0, which marks them
    // as not cancelled.
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato WHERE c_date = current_date AND fokonyviszam = '381' "
                  "AND raktar_mozgas_fej_kod = 12 AND sztornozo_bizonylat_kod = 0 AND sztornozott_bizonylat_kod = 0"),
              "5");
    // Nothing is printed for direction 0 or for an empty voucher number.
    EXPECT_FALSE(cashOf(dm()).Print_Penztarbizonylat(0, QStringLiteral("x")));
    EXPECT_FALSE(cashOf(dm()).Print_Penztarbizonylat(1, QString()));
}

TEST_F(Cash, ADateBefore2000BecomesTheServersDate)
{
    post(1, Decimal(1), QDate(1999, 12, 31));
    // An invalid QDate is treated like one before 2000.
    post(1, Decimal(1), QDate());
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato WHERE datum = current_date"), "2");
    // The number must belong to the year of the replaced date, not to 1999.
    EXPECT_EQ(one("SELECT count(*) FROM szszb WHERE ev = extract(year FROM current_date)"), "2");
    EXPECT_EQ(cashOf(dm()).GetLastPenztBizKelt(1), mainConnectionOf(dm()).exec(QStringLiteral("SELECT current_date")).asDate(0, 0));
    // No outgoing voucher exists yet, so there is no last date and the result is an invalid QDate.
    EXPECT_FALSE(cashOf(dm()).GetLastPenztBizKelt(-1).isValid());
}

TEST_F(Cash, AFailingPostingRaisesAndLeavesNothing)
{
    // Puts the 2024 counter for incoming vouchers at the highest seven-digit number, so the next
    // allocation fails.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (101, 2024, 9999999)"));
    // own transaction
    try {
        post(1, Decimal(5));
        FAIL() << "no error";
    } catch (const EBizonylatszamKiosztasError& e) {
        EXPECT_EQ(e.message(), "Sikertelen pénztárbizonylatszám kiosztás !");
    }
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
    // After its own rollback the service must also give the connection back with no open
    // transaction and with autocommit on; otherwise later statements would stay uncommitted.
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
    EXPECT_TRUE(mainConnectionOf(dm()).autoCommit());

    // inside the caller's save: the whole save rolls back
    {
        // tr is never committed, so leaving the block rolls back the document header inserted
        // next.
        Transaction tr(mainConnectionOf(dm()));
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam) "
                                             "VALUES (5, 'SZ2024/0000009')"));
        EXPECT_THROW(post(1, Decimal(5), QDate(2024, 3, 15), {}, false), EBizonylatszamKiosztasError);
        // Asking for an own transaction makes no difference inside an open one; the error still
        // reaches the caller.
        EXPECT_THROW(post(1, Decimal(5), QDate(2024, 3, 15), {}, true), EBizonylatszamKiosztasError);
    }
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
}

TEST_F(Cash, PostingInsideTheCallersTransactionGoesWithIt)
{
    {
        Transaction tr(mainConnectionOf(dm()));
        EXPECT_EQ(post(-1, Decimal(300), QDate(2024, 1, 2), {}, false), "2024/0000001");
        EXPECT_EQ(post(-1, Decimal(300), QDate(2024, 1, 2), {}, true), "2024/0000002"); // joins, does not commit
        // Had the second posting committed, the caller's transaction would be closed by now and
        // the rollback at the end of the block would have nothing to undo.
        EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
    }
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
    // The counter is rolled back together with the rows, so no gap is left in the sequence.
    EXPECT_EQ(post(-1, Decimal(300), QDate(2024, 1, 2)), "2024/0000001"); // the numbers came back
}

TEST_F(Cash, StornoOfATwoRowVoucher)
{
    const QString v = post(1, Decimal(1000));
    // Passing v adds a second row to the same voucher, with partner, amount, remark and account
    // number of its own, so the storno has to reverse two different rows.
    cashOf(dm()).AddNew_PenzeszkozValt(7, QStringLiteral("SZ2024/0000002"), QDate(2024, 3, 15), 0, 1,
                                       Decimal::parse(std::string_view("250.5")).value(), QStringLiteral("második"), QStringLiteral("382"), 0,
                                       44, 1, v, true);
    post(1, Decimal(99)); // another voucher, untouched
    QString out;
    const QString s = cashOf(dm()).PenzeszkozSztorno(v, 1, QDate(2024, 4, 1), &out);
    // Number 1 is v and number 2 the voucher over 99, so the storno gets 3. The second row of v
    // used no number.
    EXPECT_EQ(s, "2024/0000003");
    EXPECT_EQ(out, s);
    // Joins each storno row to its original and checks the link in both directions (t|t). Amounts
    // are negated while source, target and direction stay the same. Account numbers 381 and 382
    // and the 44 of the second row are not carried over. concat_ws skips NULLs, so the two empty
    // places before t|t show that account and user are empty strings.
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', c.partner_kod, c.datum, c.bizonylatszam, c.forras_penzeszkoz, "
                  "c.cel_penzeszkoz, c.osszeg, c.megjegyzes, c.raktar_mozgas_fej_kod, c.szallitoi_szamlak_kod, "
                  "c.penztar_bizonylat_irany, c.penztar_bizonylat, c.fokonyviszam, c.c_userid, "
                  "c.sztornozott_bizonylat_kod = o.kod, o.sztornozo_bizonylat_kod = c.kod), ' ; ' ORDER BY c.kod) "
                  "FROM penzeszkoz_iktato c JOIN penzeszkoz_iktato o ON o.kod = c.sztornozott_bizonylat_kod"),
              "0|2024-04-01|SZ2024/0000001|0|1|-1000.0000|megj|12|0|1|2024/0000003|||t|t ; "
              "7|2024-04-01|SZ2024/0000002|0|1|-250.5000|második|0|0|1|2024/0000003|||t|t");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato WHERE c_date IS NULL"), "2"); // no stamps on the storno
    // a second storno of the same voucher writes nothing
    EXPECT_EQ(cashOf(dm()).PenzeszkozSztorno(v, 1, QDate(2024, 4, 2)), "");
    EXPECT_EQ(cashOf(dm()).PenzeszkozSztorno(v, 0, QDate(2024, 4, 2)), "");
    EXPECT_EQ(cashOf(dm()).PenzeszkozSztorno(QStringLiteral("nincs"), 1, QDate(2024, 4, 2)), "");
    // Three posted rows and two storno rows; the three refused calls added none.
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "5");
    // One number each for v, the voucher over 99 and the storno, so the refused calls did not use
    // up a number either.
    EXPECT_EQ(one("SELECT count(*) FROM szszb"), "3");
}

TEST_F(Cash, TwoWorkstationsCancellingTheSameVoucherGiveOneStorno)
{
    const QString v = post(-1, Decimal(800));
    // A separate connection to the same database acts as the second workstation.
    testsupport::OwnedDm otherStation(testsupport::connectionParams(t->database().name()));
    TDM& other = otherStation.dm();
    // Kept open across the first storno, so that its row locks last until the explicit commit
    // below.
    Transaction first(mainConnectionOf(dm()));
    EXPECT_EQ(cashOf(dm()).PenzeszkozSztorno(v, -1, QDate(2024, 5, 5)), "2024/0000002");
    // A marker that differs from both a voucher number and the empty string, so the final check
    // proves that the thread's call returned.
    QString second = QStringLiteral("<not yet>");
    std::thread th([&] { second = cashOf(other).PenzeszkozSztorno(v, -1, QDate(2024, 5, 6)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other one waits on the locked rows
    first.commit();
    th.join();
    // Once the locks are released, the second station sees that the voucher is already cancelled
    // and writes nothing.
    EXPECT_EQ(second, "");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato WHERE osszeg < 0"), "1");
}

TEST_F(Cash, PrintingFollowsTheSettingOfItsDirection)
{
    struct Case {
        int be, ki, irany;
        bool printed;
    };
    // Direction 1 follows be and direction -1 follows ki, each regardless of the other setting.
    // Direction 0 does not print even with both on.
    const Case cases[] = {{1, 0, 1, true}, {0, 1, 1, false}, {0, 1, -1, true}, {1, 0, -1, false}, {1, 1, 0, false}};
    testsupport::RecordedVouchers printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.be << c.ki << c.irany);
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = $1, "
                                             "penztarbiz_ki_nyomtatas_letrejottekor = $2"),
                              {c.be, c.ki});
        const auto before = printed.list().size();
        EXPECT_EQ(cashOf(dm()).Print_Penztarbizonylat(c.irany, QStringLiteral("2024/0000001")), c.printed);
        // The recorder must grow by one exactly when the call reports printing, so the return
        // value and the actual print cannot drift apart.
        EXPECT_EQ(printed.list().size(), before + (c.printed ? 1 : 0));
    }
    // Each print goes to the printer of its scope.
    {
        // While this inner recorder exists it receives the prints instead of the outer one.
        testsupport::RecordedVouchers sent;
        EXPECT_TRUE(cashOf(dm()).Print_Penztarbizonylat(-1, QStringLiteral("2024/0000004")));
        ASSERT_EQ(sent.list().size(), 1u);
        EXPECT_EQ(sent.list()[0].second, "2024/0000004");
    }
    // The printer before the scope comes back after it.
    EXPECT_TRUE(cashOf(dm()).Print_Penztarbizonylat(-1, QStringLiteral("2024/0000005")));
    // Would fail if the inner recorder had not restored the outer one when it was destroyed.
    EXPECT_EQ(printed.list().back().second, "2024/0000005");
}

TEST_F(Cash, MonthlyCashTurnoverOfAPartner)
{
    auto& c = mainConnectionOf(dm());
    c.exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (50, 'Vevő Kft.'), (51, 'Más')"));
    // kind, paid by, kelte, gross HUF, gross currency, source, target, partner
    c.exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, fizetesmod_kod, kelte, brutto_arbevetel_vegosszeg_huf, "
        "brutto_arbevetel_vegosszeg, forras_raktar_kod, cel_raktar_kod, partner_kod) VALUES "
        "(3, 1, '2024-03-31', 1000.50, 1000.50, 1, 0, 50),"   // receipt in March
        "(5, 1, '2024-03-01', 2000.00, 2000.00, 1, 0, 50),"   // invoice in March
        "(5, 1, '2024-04-01', 4000.00, 4000.00, 1, 0, 50),"   // invoice in April
        "(3, 1, '2024-04-02', 0.50, 0.50, 1, 0, 50),"         // receipt in April: a half
        "(5, 2, '2024-03-10', 8000.00, 8000.00, 1, 0, 50),"   // transfer: not cash
        "(5, 1, '2024-03-10', 16000.00, 16000.00, 1, 3, 50)," // with a target warehouse
        "(14, 1, '2024-03-11', 300.00, 300.00, 0, 1, 50),"    // purchase ticket
        "(14, 1, '2024-03-11', 600.00, 600.00, 2, 1, 50),"    // purchase ticket from a warehouse
        "(16, 1, '2024-03-12', 0.50, 0.50, 0, 0, 50),"        // advance invoice
        "(4, 1, '2024-03-12', 9.00, 9.00, 1, 0, 50),"         // delivery note
        "(5, 1, '2024-03-12', 7.00, 7.00, 1, 0, 51)"));
    // 1000.50 + 2000 + 300 + 0.50 = 3301.00
    EXPECT_EQ(cashOf(dm()).kp_forgalom_honapban_osszesitve(50, QDate(2024, 3, 20)).toString(), "3301");
    // Any day selects its whole calendar month: 20 March above includes the receipt of the 31st.
    // April is 4000 + 0.50, which this function returns as 4000.
    EXPECT_EQ(cashOf(dm()).kp_forgalom_honapban_osszesitve(50, QDate(2024, 4, 30)).toString(), "4000"); // 4000.50
    EXPECT_EQ(cashOf(dm()).kp_forgalom_honapban_osszesitve(50, QDate(2024, 5, 1)).toString(), "0");
    // kinds 3, 5, 14, 16 paid in cash whatever the warehouses: 1000.5+2000+16000+300+600+0.5
    EXPECT_EQ(cashOf(dm()).GetPartner_kp_forgalom(50, 2024, 3).toString(), "19901");
    // The same 4000.50 becomes 4001 here, so the two functions can differ by one forint for the
    // same rows.
    EXPECT_EQ(cashOf(dm()).GetPartner_kp_forgalom(50, 2024, 4).toString(), "4001"); // the server rounds halves up
    // Partner 51 bought only in March, and an empty month gives 0.
    EXPECT_EQ(cashOf(dm()).GetPartner_kp_forgalom(51, 2024, 4).toString(), "0");
}
