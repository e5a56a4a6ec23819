// Bulk cancelling of orders: which orders the two lists offer, the storno
// of each (only the open part of a customer order), the revival of an order
// by cancelling its storno, and a refused order that does not stop the run.

#include "orders_fixture.h"
#include "data/ini_funct_settings.h"
#include "planning/orders/rendelesek_torlese.h"
#include "platform/db/query.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Helpers that run the list queries and read back what a storno left in the database; the tests
// hand the listed keys on to csoportosSztorno.
class BulkStornoTest : public OrdersTest {
protected:
    // Collects the document keys in the order the query returns them, so comparing with a QList
    // also checks the sorting.
    static QList<int> keys(const Lekerdezes& l)
    {
        platform::db::Query q(&mainConnectionOf(dm()));
        megnyit(q, l, QStringLiteral("teszt_torles.sql"));
        QList<int> out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("kod")).asInteger();
        return out;
    }
    // Starts from the default filter for today; vissza makes the list offer storno documents in
    // place of the orders.
    static TorlesSzuro range(bool vissza = false)
    {
        TorlesSzuro sz = torlesAlapSzuro(QDate::currentDate());
        sz.visszaSztorno = vissza;
        return sz;
    }
    // The key of the document that cancelled this one, as text; "0" means it stands.
    static QString stornoOf(int fej)
    {
        return one(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {fej});
    }
    // One "item:quantity" per line in key order. trim_scale drops trailing zeros, so the text is
    // "100:-6" whatever scale the column has.
    static QString stornoLines(int stornoFej)
    {
        QStringList out;
        const platform::db::Result r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT tetel_kod, trim_scale(mennyiseg)::text FROM raktar_mozgas WHERE fej_kod = $1 ORDER BY kod"), {stornoFej});
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0) + u':' + r.asString(i, 1);
        return out.join(u' ');
    }
};

TEST_F(BulkStornoTest, ListsOfferTheOrdersOfTheRange)
{
    // 10 ordered and 4 fulfilled leaves 6 open, which makes this the one customer order worth
    // offering.
    const int nyitott = headerOf(order(12, 601, 1, {{100, "10", "4"}}).first());
    order(12, 602, 1, {{100, "5", "5"}});                         // fulfilled: nothing to cancel
    // The default range reaches back 900 days, so an order 901 days old falls just outside it.
    order(12, 602, 1, {{100, "5"}}, 901);                         // before the range
    order(12, 602, 1, {{100, "5"}}, 1, QStringLiteral("sztornozo_bizonylat_kod = 99999")); // cancelled
    EXPECT_EQ(keys(foglalasTorlesSql(range())), QList<int>{nyitott});
    // Fully delivered, yet expected in the supplier list, unlike the fulfilled customer order
    // above. At 5 days old it comes after the one of 2 days.
    const int teljesult = headerOf(order(11, 700, 1, {{100, "3", "3"}}, 5).first());
    const int ujabb = headerOf(order(11, 700, 1, {{101, "2"}}, 2).first());
    // Supplier orders open or not, newest first.
    EXPECT_EQ(keys(rendelesTorlesSql(range())), (QList<int>{ujabb, teljesult}));
    // 28 June 2024 is 900 days before 15 December 2026.
    EXPECT_EQ(torlesAlapSzuro(QDate(2026, 12, 15)).tol, QDate(2024, 6, 28));
}

TEST_F(BulkStornoTest, CustomerOrderStornoNegatesTheOpenPartAndItsStornoRevivesIt)
{
    const int fej = headerOf(order(12, 601, 1, {{100, "10", "4"}, {101, "2"}}).first());
    const SztornoFutas f = csoportosSztorno(dm(), QString::fromLatin1(kFoglalasTorlesMenu), keys(foglalasTorlesSql(range())));
    ASSERT_TRUE(f.jogosult);
    ASSERT_EQ(f.sztornozott, QList<int>{fej});
    // Must hold before first() is called on the list.
    ASSERT_EQ(f.ujBizonylat.size(), 1);
    const int storno = f.ujBizonylat.first();
    EXPECT_EQ(stornoOf(fej), QString::number(storno));
    // Only what was still open is negated: 10 - 4 = 6 of item 100 and the whole 2 of item 101.
    EXPECT_EQ(stornoLines(storno), QStringLiteral("100:-6 101:-2"));
    EXPECT_TRUE(keys(foglalasTorlesSql(range())).isEmpty());

    // The storno document, cancelled in its turn, gives the order back.
    EXPECT_EQ(keys(foglalasTorlesSql(range(true))), QList<int>{storno});
    // Cancelling the storno resets the order's reference to 0, and with that the order is offered
    // again.
    const SztornoFutas v = csoportosSztorno(dm(), QString::fromLatin1(kFoglalasTorlesMenu), {storno});
    EXPECT_EQ(v.sztornozott, QList<int>{storno});
    EXPECT_EQ(stornoOf(fej), QStringLiteral("0"));
    EXPECT_EQ(keys(foglalasTorlesSql(range())), QList<int>{fej});
    // What stands now of the two: the storno of the storno.
    EXPECT_EQ(keys(foglalasTorlesSql(range(true))), v.ujBizonylat);
}

TEST_F(BulkStornoTest, SupplierOrderStornoNegatesTheWholeOrder)
{
    const int fej = headerOf(order(11, 700, 1, {{100, "3", "3"}}).first());
    const SztornoFutas f = csoportosSztorno(dm(), QString::fromLatin1(kRendelesTorlesMenu), keys(rendelesTorlesSql(range())));
    ASSERT_EQ(f.sztornozott, QList<int>{fej});
    // All 3 pieces had been delivered, so nothing was open, and still the full quantity is
    // negated.
    EXPECT_EQ(stornoLines(f.ujBizonylat.first()), QStringLiteral("100:-3"));
    EXPECT_TRUE(keys(rendelesTorlesSql(range())).isEmpty());
}

TEST_F(BulkStornoTest, ARefusedOrderIsRecordedAndTheRunGoesOn)
{
    const int elso = headerOf(order(12, 601, 1, {{100, "4"}}).first());
    const int masodik = headerOf(order(12, 602, 1, {{101, "2"}}).first());
    // The first is cancelled meanwhile (another workstation): its storno is refused.
    const QList<int> lista = keys(foglalasTorlesSql(range()));
    ASSERT_EQ(lista.size(), 2);
    csoportosSztorno(dm(), QString::fromLatin1(kFoglalasTorlesMenu), {elso});
    const SztornoFutas f = csoportosSztorno(dm(), QString::fromLatin1(kFoglalasTorlesMenu), lista);
    EXPECT_EQ(f.elutasitott, QList<int>{elso});
    // The refused order comes first in no fixed sense; what counts is that the other one in the
    // same run is still cancelled.
    EXPECT_EQ(f.sztornozott, QList<int>{masodik});
    EXPECT_NE(stornoOf(masodik), QStringLiteral("0"));
    const QString szoveg = sztornoOsszegzes(dm(), f);
    EXPECT_TRUE(szoveg.startsWith(QStringLiteral("Sztornózott rendelések száma: 1."))) << szoveg.toStdString();
    // The summary names the refused order by its document number, not by its key.
    EXPECT_TRUE(szoveg.contains(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {elso})));
}

TEST_F(BulkStornoTest, AUserWithoutTheMenuItemCancelsNothing)
{
    const int fej = headerOf(order(12, 601, 1, {{100, "4"}}).first());
    // The new user is no superuser and gets no menu entry from this test, which is enough for the
    // refusal.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                                                    "VALUES ('Cili', 'cili', 'x', 0, 1) ON CONFLICT DO NOTHING"));
    IniFunct::MainTable.UserId = QStringLiteral("cili");
    CloseMenuQuery(dm());
    const SztornoFutas f = csoportosSztorno(dm(), QString::fromLatin1(kFoglalasTorlesMenu), {fej});
    // The admin is restored before the expectations, so that the checks and later tests do not run
    // as the other user.
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    CloseMenuQuery(dm());
    // The refusal comes back in the result, with an empty list of cancelled orders, and the
    // summary then consists of the message about the missing right alone.
    EXPECT_FALSE(f.jogosult);
    EXPECT_TRUE(f.sztornozott.isEmpty());
    EXPECT_EQ(stornoOf(fej), QStringLiteral("0"));
    EXPECT_EQ(sztornoOsszegzes(dm(), f), QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

} // namespace
} // namespace orderstest
