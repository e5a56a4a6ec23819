// The rebuilds of reservations and goods on order, and goods arriving on
// supplier orders: the receipt, its storno, a deleted line, an order closed
// after a part arrived.

#include <QtCore/QThread>

#include "orders_fixture.h"
#include "planning/orders/foglalasok.h"
#include "support/test_database.h"
#include "data/storno_service.h"
#include "data/dm_connection.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Checks that the reserved and on-order quantities follow from the order lines, both through the
// explicit rebuilds and through document saves, stornos and direct SQL changes. The usual path is
// to write orders or receipts, let a rebuild run, then read the item's stock row and the
// per-partner or per-warehouse tables. The arrival tests first look at the fulfilled quantity on
// the order line, because the goods still on order are worked out from it.
class RebuildTest : public OrdersTest {};

TEST_F(RebuildTest, ReservationsOfLiveOrdersPerCustomer)
{
    stock(100, 3);
    order(12, 601, 1, {{100, "10", "4"}});
    order(12, 602, 1, {{100, "2"}});
    // cancelled, and a line fulfilled beyond its quantity: neither counts
    order(12, 601, 1, {{100, "5"}}, 1, QStringLiteral("sztornozo_bizonylat_kod = 999"));
    order(12, 602, 1, {{100, "1", "3"}});
    foglalasRendezes(mainConnectionOf(dm()), 0);
    // Customer 601 keeps 10 - 4 = 6 and 602 keeps 2. The line with 3 delivered out of 1 must not
    // count as -2, which would cut the reservation of 602 to nothing.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(partner_kod || ':' || raktar_kod || ':' || tetel_kod || ':' "
                                 "|| trim_scale(foglalt), ' ' ORDER BY partner_kod) FROM tetel_foglalas")),
              QStringLiteral("601:1:100:6 602:1:100:2"));
    EXPECT_EQ(stockField("foglalt", 100), QStringLiteral("8"));
    // Free stock is stock less reservations, 3 - 8 = -5, and may go below zero.
    EXPECT_EQ(stockField("szabad", 100), QStringLiteral("-5"));
    EXPECT_EQ(stockField("keszlet", 100), QStringLiteral("3"));

    // A second run finds everything in place and writes no stock row.
    const QString elotte = one(QStringLiteral("SELECT xmin::text FROM tetel_raktar WHERE tetel_kod = 100"));
    foglalasRendezes(mainConnectionOf(dm()), 100);
    EXPECT_EQ(one(QStringLiteral("SELECT xmin::text FROM tetel_raktar WHERE tetel_kod = 100")), elotte);
    EXPECT_EQ(num(QStringLiteral("SELECT sum(foglalt) FROM tetel_foglalas")), QStringLiteral("8"));
}

// Reservations follow the orders as they are written: a saved order
// reserves, its storno releases, without anyone pressing the rebuild.
TEST_F(RebuildTest, ASavedOrderReservesAndItsStornoReleasesIt)
{
    stock(100, 10);
    order(12, 602, 1, {{100, "2"}}); // another customer's, not rebuilt yet
    auto b = docbuild::create();
    b->openAutomatic(12);
    auto& h = b->FejMemoryTable();
    // Edit mode is entered only from Browse, as opening the document may already have left the
    // header being edited.
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QStringLiteral("partner_kod")).setValue(601);
    h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(1);
    h.fieldByName(QStringLiteral("fizetesmod_kod")).setValue(1);
    h.post();
    b->addLine(100, Decimal(4), Decimal(400));
    const TBizonylat saved = b->Rogzites();
    // An ASSERT, because the storno below needs a real document code. On failure the refusal text
    // tells why nothing was saved.
    ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
    // The item is rebuilt as a whole: the other customer's order counts too.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(partner_kod || ':' || trim_scale(foglalt), ' ' ORDER BY partner_kod) "
                                 "FROM tetel_foglalas WHERE tetel_kod = 100 AND raktar_kod = 1")),
              QStringLiteral("601:4 602:2"));
    EXPECT_EQ(stockField("foglalt", 100), QStringLiteral("6"));
    // 10 in stock less the 4 + 2 reserved.
    EXPECT_EQ(stockField("szabad", 100), QStringLiteral("4"));

    ASSERT_NE(stornoOf(dm()).BizonylatSztorno(saved.kod, false, true), 0);
    // Rows of zero are filtered out, so the test accepts a released reservation either as a
    // deleted row or as one left at 0.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(partner_kod || ':' || trim_scale(foglalt), ' ' ORDER BY partner_kod) "
                                 "FROM tetel_foglalas WHERE tetel_kod = 100 AND raktar_kod = 1 AND foglalt <> 0")),
              QStringLiteral("602:2"));
    EXPECT_EQ(stockField("foglalt", 100), QStringLiteral("2"));
    EXPECT_EQ(stockField("keszlet", 100), QStringLiteral("10"));
}

TEST_F(RebuildTest, GoodsOnOrderOfLiveSupplierOrders)
{
    order(11, 700, 1, {{100, "10", "4"}, {101, "3", "3"}});
    order(11, 700, 2, {{100, "5"}});
    order(11, 700, 1, {{100, "7"}}, 1, QStringLiteral("sztornozott_bizonylat_kod = 999"));
    rendelesRendezes(mainConnectionOf(dm()), 0);
    // 10 - 4 = 6 for warehouse 1; the cancelled 7 is not added.
    EXPECT_EQ(stockField("rendelt", 100, 1), QStringLiteral("6"));
    EXPECT_EQ(stockField("rendelt", 100, 2), QStringLiteral("5"));
    // Item 101 has arrived in full, 3 of 3, and gets no row instead of a row with 0.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM tetel_rendeles WHERE tetel_kod = 101")), QStringLiteral("0"));
    // The item's own rebuild leaves the other items alone.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_rendeles SET rendelt = 99 WHERE raktar_kod = 2"));
    rendelesRendezes(mainConnectionOf(dm()), 101);
    EXPECT_EQ(num(QStringLiteral("SELECT rendelt FROM tetel_rendeles WHERE raktar_kod = 2")), QStringLiteral("99"));
}

// A rebuild beside a document save waits for the save's stock lock instead of
// locking stock rows in another order.
TEST_F(RebuildTest, RebuildBesideADocumentSaveWaits)
{
    stock(100, 10);
    stock(101, 10);
    order(12, 601, 1, {{100, "2"}, {101, "1"}});
    // A second session of its own is needed, since locks held by the main connection would never
    // make that connection wait.
    PGconn* masik = s_db->database().connect();
    auto exec = [masik](const char* sql) {
        PGresult* r = PQexec(masik, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // Copied before PQclear, which frees the text the pointer refers to.
        const std::string hiba = PQresultErrorMessage(r);
        PQclear(r);
        EXPECT_TRUE(ok) << hiba;
    };
    // The other workstation issues both items in reverse order and keeps its transaction open.
    exec("BEGIN");
    exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod) "
         "VALUES (9001, 2, 2, 1, 0)");
    // Item 101 goes before 100 so that a rebuild locking rows in ascending item order could
    // deadlock with this transaction.
    exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES (9001, 101, 1, 1)");
    exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) VALUES (9001, 100, 1, 1)");
    // The commit has to come from another thread, as the main thread is blocked inside the rebuild
    // until it happens. After start() the connection belongs to this thread alone until wait()
    // returns.
    QThread* vege = QThread::create([masik] {
        QThread::msleep(300);
        PGresult* r = PQexec(masik, "COMMIT");
        PQclear(r);
    });
    vege->start();
    // PostgreSQL ends a deadlock by failing one side, which would surface here as an exception.
    EXPECT_NO_THROW(foglalasRendezes(mainConnectionOf(dm()), 0));
    vege->wait();
    delete vege;
    PQfinish(masik);
    EXPECT_EQ(stockField("keszlet", 100), QStringLiteral("9"));
    // Stock 10 - 1 issued = 9, less 2 reserved = 7. For item 101 it is 10 - 1 - 1 = 8. Both
    // figures include the other session's issue.
    EXPECT_EQ(stockField("szabad", 100), QStringLiteral("7"));
    EXPECT_EQ(stockField("szabad", 101), QStringLiteral("8"));
}

struct Erkezes {
    const char* name;
    const char* rendelt;        // ordered
    const char* beerkezett;     // received on the order
    bool sztorno;               // the receipt is cancelled
    bool torles;                // the receipt's line is deleted
    const char* teljesult;      // expected fulfilled on the order line
    const char* rendelesben;    // expected goods on order after the rebuild
};

class ArrivalTest : public OrdersTest, public ::testing::WithParamInterface<Erkezes> {};

TEST_P(ArrivalTest, ReceiptCountsOnTheOrderLine)
{
    const Erkezes& e = GetParam();
    // order() returns the codes of its lines, whereas receipt() returns a header code, so the
    // receipt's line has to be looked up.
    const int sor = order(11, 700, 1, {{100, e.rendelt}}).first();
    const int bevet = receipt(100, *Decimal::parse(QString::fromLatin1(e.beerkezett)), sor);
    ASSERT_NE(bevet, 0);
    const int bevetSor = one(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1"), {bevet}).toInt();
    EXPECT_EQ(num(QStringLiteral("SELECT mennyiseg_rendelesre_erkezett FROM raktar_mozgas WHERE kod = %1").arg(bevetSor)),
              QString::fromLatin1(e.beerkezett));
    if (e.sztorno) {
        EXPECT_NE(stornoOf(dm()).BizonylatSztorno(bevet, false, true), 0);
    }
    // Plain SQL with no service call after it: the fulfilled quantity must drop as a result of the
    // delete itself.
    if (e.torles) mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM raktar_mozgas WHERE fej_kod = $1"), {bevet});
    EXPECT_EQ(fulfilled(sor), QString::fromLatin1(e.teljesult));
    rendelesRendezes(mainConnectionOf(dm()), 0);
    EXPECT_EQ(stockField("rendelt", 100), QString::fromLatin1(e.rendelesben));
}

// Part: 10 - 6 = 4 stay on order. A cancelled or deleted receipt brings the full 10 back. Beyond:
// the line shows all 12 as fulfilled, but the goods on order stop at 0 and do not become -2.
INSTANTIATE_TEST_SUITE_P(Receipts, ArrivalTest,
                         ::testing::Values(Erkezes{"part", "10", "6", false, false, "6", "4"},
                                           Erkezes{"cancelled", "10", "6", true, false, "0", "10"},
                                           Erkezes{"deleted", "10", "6", false, true, "0", "10"},
                                           Erkezes{"beyond", "10", "12", false, false, "12", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RebuildTest, ReceiptWithoutOrderOrOnACustomerOrderBooksNothing)
{
    // Kind 12 is a customer order; the receipt refers to its line just as it would to a supplier
    // order's.
    const int vevoi = order(12, 601, 1, {{100, "10"}}).first();
    receipt(100, Decimal(3), vevoi);
    receipt(100, Decimal(2));
    EXPECT_EQ(fulfilled(vevoi), QStringLiteral("0"));
    EXPECT_EQ(num(QStringLiteral("SELECT sum(mennyiseg_rendelesre_erkezett) FROM raktar_mozgas rm JOIN raktar_mozgas_fej f "
                                 "ON f.kod = rm.fej_kod WHERE f.bizonylat_fajta = 1")),
              QStringLiteral("0"));
}

TEST_F(RebuildTest, ChangedReceiptLineBooksTheDifference)
{
    const int sor = order(11, 700, 1, {{100, "10"}}).first();
    const int bevet = receipt(100, Decimal(6), sor);
    // From 6 to 8 only the 2 more may be booked; adding the new quantity in full would give 14.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 8 WHERE fej_kod = $1"), {bevet});
    EXPECT_EQ(fulfilled(sor), QStringLiteral("8"));
    // Removing the link to the order line must take back the current 8, not the 6 first received.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas SET szallitos_tetel_kod = 0 WHERE fej_kod = $1"), {bevet});
    EXPECT_EQ(fulfilled(sor), QStringLiteral("0"));
}

TEST_F(RebuildTest, ClosedOrderExpectsNothingMore)
{
    const int sor = order(11, 700, 1, {{100, "10"}}).first();
    receipt(100, Decimal(6), sor);
    const int fej = headerOf(sor);
    EXPECT_NE(stornoOf(dm()).RendelesLezaras(fej), 0);
    // Closing lowers the ordered quantity from 10 to the 6 received, so the rebuild finds 6 - 6 =
    // 0 and keeps no row for the order.
    EXPECT_EQ(quantity(sor), QStringLiteral("6"));
    EXPECT_EQ(fulfilled(sor), QStringLiteral("6"));
    rendelesRendezes(mainConnectionOf(dm()), 0);
    EXPECT_EQ(stockField("rendelt", 100), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM tetel_rendeles")), QStringLiteral("0"));
}

} // namespace
} // namespace orderstest
