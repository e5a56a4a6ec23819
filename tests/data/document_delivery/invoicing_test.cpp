// Invoiced quantities of delivery-note lines, and the costs an invoice line
// made from a delivery-note line carries.

#include <chrono>
#include <thread>

#include "delivery_fixture.h"
#include "platform/db/transaction.h"
#include "data/delivery_invoicing.h"
#include "data/dm_connection.h"
#include "support/test_dm.h"

using platform::Decimal;
using platform::db::Transaction;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// point, as the literals in these tests are.
Decimal dec(const char* text)
{
    return *Decimal::parse(std::string_view(text));
}

// The tests build documents with header() and lines with line(), call the booking functions on the
// main connection and read the counters back with SQL. Reading them as text also checks the four
// stored decimals.
class Invoicing : public DeliveryTest {
protected:
    // average / FIFO unit cost of a line
    QString costs(int sor)
    {
        // Both costs come back in one string, so a single comparison covers them and a failure
        // shows the pair. In SQL a NULL on either side would make the whole result NULL.
        return one(QStringLiteral("SELECT forras_raktar_atlagar || '/' || forras_raktar_fifo_ar FROM raktar_mozgas "
                                  "WHERE kod = $1"),
                   {sor});
    }
};

} // namespace

// Each row of the table gets a document and a line of its own, so the rows do not influence one
// another.
TEST_F(Invoicing, LineCounterTable)
{
    // The booking is added to the invoiced quantity and must leave a rest between 0 and the line.
    // With 10/8, booking 2.01 leaves -0.01 and is refused, while 2.004 leaves -0.004, which rounds
    // to 0 and is stored unrounded as 10.0040. A line of -5 runs the other way, from 0 down to -5.
    const struct {
        const char* what;
        const char* mennyiseg;  // the delivery-note line
        const char* szamlazva;  // invoiced so far
        // Kind 4 adds the booking and kind 16 subtracts it: 8 - (-2) gives 10, 8 - 2.01 gives
        // 5.99, and 8 - (-2.01) would give 10.01 and is refused.
        int fajta;              // kind of the line's document
        const char* booking;
        bool kivul;             // outside the system
        // In the rows that expect false, both counters keep the values they started with.
        bool result;
        const char* counter;    // mennyiseg_szamlazva after
        const char* kivulAfter; // of that, outside the system
    } cases[] = {
        {"the rest fits", "10", "8", 4, "2", false, true, "10.0000", "0.0000"},
        {"one hundredth too much", "10", "8", 4, "2.01", false, false, "8.0000", "0.0000"},
        {"the rest rounds to 0", "10", "8", 4, "2.004", false, true, "10.0040", "0.0000"},
        {"give back all", "3", "3", 4, "-3", false, true, "0.0000", "0.0000"},
        {"give back more than invoiced", "3", "3", 4, "-4", false, false, "3.0000", "0.0000"},
        {"a return line to its end", "-5", "0", 4, "-5", false, true, "-5.0000", "0.0000"},
        {"a return line beyond its end", "-5", "0", 4, "-6", true, false, "0.0000", "0.0000"},
        {"a return line: a counter of the wrong sign", "-5", "0", 4, "1", false, false, "0.0000", "0.0000"},
        {"a return line given back", "-5", "-5", 4, "4", false, true, "-1.0000", "0.0000"},
        {"quantity 0", "0", "0", 4, "0", false, false, "0.0000", "0.0000"},
        {"advance invoice: opposite sign", "10", "8", 16, "-2", false, true, "10.0000", "0.0000"},
        {"advance invoice: over the line", "10", "8", 16, "2.01", false, true, "5.9900", "0.0000"},
        {"advance invoice refused", "10", "8", 16, "-2.01", false, false, "8.0000", "0.0000"},
        {"outside the system", "10", "1", 4, "9", true, true, "10.0000", "9.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fej = header(c.fajta);
        // The line has no item and no warehouse. Its quantity and the amount already invoiced are
        // what the rows vary.
        const int sor = line(fej, QVariant(), QString::fromLatin1(c.mennyiseg), 0, 0, 0, QStringLiteral("0"),
                             QString::fromLatin1(c.szamlazva));
        QString szoveg;
        EXPECT_EQ(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, c.kivul, szoveg, dec(c.booking)), c.result);
        EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::text FROM raktar_mozgas WHERE kod = $1"), {sor}),
                  QLatin1String(c.counter));
        EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva_bol_rendszeren_kivul::text FROM raktar_mozgas "
                                     "WHERE kod = $1"),
                      {sor}),
                  QLatin1String(c.kivulAfter));
        // The text ends in a carriage return whether the booking was accepted or refused.
        EXPECT_TRUE(szoveg.endsWith(u'\r'));
    }
    // A missing line accepts the booking.
    QString szoveg;
    EXPECT_TRUE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), 999999, false, szoveg, dec("1")));
    // Without a row there is neither a kind nor a found quantity to report, so the text stops
    // after the key and the amount.
    EXPECT_EQ(szoveg, QStringLiteral("sor_kod: 999999; Mennyiseg:1; \r"));
    // The calls above ran without a transaction of the caller, and none may be left open on the
    // shared connection.
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
}

TEST_F(Invoicing, DiagnosticTextByteForByte)
{
    const int sor = line(header(4), QVariant(), QStringLiteral("10"), 0, 0, 0, QStringLiteral("0"),
                         QStringLiteral("8"));
    QString szoveg;
    ASSERT_TRUE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, true, szoveg, dec("1.5")));
    // Numbers appear with a decimal comma and without trailing zeros: 8 + 1.5 is shown as 9,5. The
    // two blanks after "10/8;" belong to the expected text.
    const QString expected = QStringLiteral("sor_kod: ") + QString::number(sor) +
                             QStringLiteral("; Mennyiseg:1,5; bizonylat_fajta: 4; Talált tétel: 10/8;  "
                                            "Új mennyiseg_szamlazva: 9,5; Új rendszeren_kivul: 1,5\r");
    EXPECT_EQ(szoveg.toUtf8(), expected.toUtf8());
    // The counter now stands at 9.5, so 0.51 would reach 10.01, one hundredth over the line.
    ASSERT_FALSE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, false, szoveg, dec("0.51")));
    // The same string variable is passed again, and the full comparison shows that the old text is
    // replaced, not extended. A refusal ends after the found quantities and names no new ones.
    EXPECT_EQ(szoveg, QStringLiteral("sor_kod: ") + QString::number(sor) +
                          QStringLiteral("; Mennyiseg:0,51; bizonylat_fajta: 4; Talált tétel: 10/9,5; \r"));
}

// Units with an identifier have counters of their own in raktar_mozgas_egyedi. They follow
// stricter rules than the line counter, except when booked by line and identifier.
TEST_F(Invoicing, UniqueItemCounters)
{
    const int fej = header(4);
    const int sor = line(fej, QVariant(), QStringLiteral("10"), 0, 0, 0, QStringLiteral("0"), QStringLiteral("8"));
    const int azon = id("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ('SN-1') RETURNING kod");
    const int egyedi = id("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, "
                          "mennyiseg_szamlazva) VALUES ($1, $2, 10, 8) RETURNING kod",
                          {sor, azon});
    const auto counter = [&] {
        return one(QStringLiteral("SELECT mennyiseg_szamlazva || '/' || mennyiseg_szamlazva_bol_rendszeren_kivul "
                                  "FROM raktar_mozgas_egyedi WHERE kod = $1"),
                   {egyedi});
    };
    // the line counter takes 2.004 (its rest rounds to 0), the unit counter compares exactly
    EXPECT_FALSE(dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm()), egyedi, false, dec("2.004")));
    // 8 + 2.004 is 10.004, more than 10, so the refused booking leaves the row as it was.
    EXPECT_EQ(counter(), "8.0000/0.0000");
    EXPECT_TRUE(dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm()), egyedi, true, dec("2")));
    // A booking made outside the system raises both counters: 8 + 2 in total, and 0 + 2 of that
    // outside.
    EXPECT_EQ(counter(), "10.0000/2.0000");
    EXPECT_FALSE(dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm()), 999999, false, dec("1"))); // a missing row refuses
    // the give-back by line and identifier has no check at all
    EXPECT_TRUE(dmszamlazas::SzallitoEgyedSzamlazas_str(mainConnectionOf(dm()), sor, azon, false, dec("-11")));
    // 10 - 11 is stored as -1. The outside counter stays at 2 because this booking was not marked
    // as outside.
    EXPECT_EQ(counter(), "-1.0000/2.0000");
    EXPECT_TRUE(dmszamlazas::SzallitoEgyedSzamlazas_str(mainConnectionOf(dm()), sor, azon, true, dec("1")));
    EXPECT_EQ(counter(), "0.0000/3.0000");
    // The line exists, but identifier 0 matches no unit of it, and the answer is false.
    EXPECT_FALSE(dmszamlazas::SzallitoEgyedSzamlazas_str(mainConnectionOf(dm()), sor, 0, false, dec("1")));

    // advance invoices count with the opposite sign
    const int elo = line(header(16), QVariant(), QStringLiteral("10"), 0, 0);
    const int eloEgyedi = id("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                             "VALUES ($1, $2, 10) RETURNING kod",
                             {elo, azon});
    EXPECT_TRUE(dmszamlazas::SzallitoEgyedSzamlazas(mainConnectionOf(dm()), eloEgyedi, false, dec("-4")));
    // Booking -4 on a unit with nothing invoiced gives 0 - (-4) = 4.
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::text FROM raktar_mozgas_egyedi WHERE kod = $1"),
                  {eloEgyedi}),
              "4.0000");
}

TEST_F(Invoicing, InvoiceNumbersOfALine)
{
    const int sor = line(header(4), QVariant(), QStringLiteral("10"), 0, 0);
    const int sz1 = header(5, {{"bizonylatszam", QStringLiteral("SZ-1")}});
    const int sz2 = header(5, {{"bizonylatszam", QStringLiteral("SZ-2")}});
    // The first invoice refers to the delivery-note line twice, with the second invoice in
    // between, to show how repeats are treated.
    for (int fej : {sz1, sz2, sz1})
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, mennyiseg, szallitos_tetel_kod, "
                            "csak_fobizonylat_tetel) VALUES ($1, 1, $2, 1)"),
             {fej, sor});
    // The numbers come back one per invoice line in the order of insertion, and a repeated number
    // is not merged.
    EXPECT_EQ(dmszamlazas::GetSzamlaNev(mainConnectionOf(dm()), sor), (QStringList{"SZ-1", "SZ-2", "SZ-1"}));
    EXPECT_TRUE(dmszamlazas::GetSzamlaNev(mainConnectionOf(dm()), 999999).isEmpty());
}

TEST_F(Invoicing, InsideTheCallersTransaction)
{
    const int sor = line(header(4), QVariant(), QStringLiteral("10"), 0, 0);
    {
        Transaction tr(mainConnectionOf(dm()));
        // This row is a witness: if a refused booking rolled back the caller's transaction, the
        // count below would no longer be 1.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta) VALUES (5)"));
        QString szoveg;
        EXPECT_TRUE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, false, szoveg, dec("4")));
        // 4 + 7 is 11, over the line of 10. The refusal must come back as a result and not as a
        // database error, because PostgreSQL rejects further statements in a transaction after an
        // error.
        EXPECT_FALSE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, false, szoveg, dec("7")));
        EXPECT_TRUE(mainConnectionOf(dm()).inTransaction()); // still the caller's, usable
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")), "1");
    } // the caller rolls back: the booking goes with it
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::text FROM raktar_mozgas WHERE kod = $1"), {sor}),
              "0.0000");
}

TEST_F(Invoicing, TwoInvoicesOfOneLineCannotBothPass)
{
    const int sor = line(header(4), QVariant(), QStringLiteral("10"), 0, 0);
    // The second invoice needs a connection of its own, since locks do not hold back the session
    // that owns them.
    testsupport::OwnedDm otherDm(mainConnectionOf(dm()).params());
    TDM& other = otherDm.dm();

    // The transaction keeps the line locked after the booking returns. Without it the lock would
    // end with the call and the second booking would have nothing to wait for.
    Transaction tr(mainConnectionOf(dm()));
    QString szoveg;
    ASSERT_TRUE(dmszamlazas::SzallitoSzamlazas(mainConnectionOf(dm()), sor, false, szoveg, dec("6")));

    // Starting from true means that the false expected below can only come from the booking
    // itself.
    bool second = true;
    QString szoveg2;
    // The booking blocks, so it runs in a thread. The thread alone uses the other connection, and
    // its results are read after join().
    std::thread t([&] {
        Transaction tr2(mainConnectionOf(other));
        second = dmszamlazas::SzallitoSzamlazas(mainConnectionOf(other), sor, false, szoveg2, dec("6"));
        tr2.commit();
    });
    // the second invoice waits for the first one's line lock
    EXPECT_TRUE(someoneWaitsForALock());
    // The commit has to come before join(): the thread waits for this lock, and joining first
    // would leave both sides waiting forever.
    tr.commit();
    t.join();
    EXPECT_FALSE(second);
    // 10/6 shows that the second call read the counter after the first commit. A value read before
    // the wait would have been 10/0, and 6 more would have fitted.
    EXPECT_TRUE(szoveg2.contains(QStringLiteral("Talált tétel: 10/6;")));
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva::text FROM raktar_mozgas WHERE kod = $1"), {sor}),
              "6.0000");
}

TEST_F(Invoicing, InvoiceLineCarriesTheDeliveryNoteCosts)
{
    // a second receipt at another price, so that average and FIFO cost differ
    const int be = header(1, {{"mozgasnem_kod", 1}, {"cel_raktar_kod", kRaktar}});
    // 40000 is the value of the whole line, that is 400 for each of the 100 pieces. The average
    // becomes (20000 + 40000) / 200 = 300.
    line(be, item1, QStringLiteral("100"), 0, kRaktar, 0, QStringLiteral("40000"));
    const int szallito = header(4, {{"mozgasnem_kod", 5}, {"forras_raktar_kod", kRaktar}});
    const int szl = line(szallito, item1, QStringLiteral("10"), kRaktar, 0);
    const QString deliveryCosts = costs(szl);
    ASSERT_EQ(deliveryCosts, "300.0000/200.0000"); // average of 100 at 200 and 100 at 400; FIFO the first layer

    // the invoice line moves no stock and was written without costs
    const int szamla = header(5, {{"mozgasnem_kod", 6}, {"forras_raktar_kod", kRaktar}});
    // The insert is plain SQL and names no cost column, so the database itself must fill in the
    // costs, finding the delivery-note line through szallitos_tetel_kod. The invoice takes 4 of
    // the 10 pieces, which does not change a cost per unit.
    const int szamlaSor = id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, "
                                            "forras_raktar_kod, csak_fobizonylat_tetel, szallitos_tetel_kod, "
                                            "szallito_szama) VALUES ($1, $2, 4, $3, 1, $4, 'SZL-1') RETURNING kod"),
                             {szamla, item1, kRaktar, szl});
    EXPECT_EQ(costs(szamlaSor), deliveryCosts);
    EXPECT_EQ(stock(item1, kRaktar), "190.00"); // the delivery note took 10, the invoice nothing

    // a line taken from an order (no cost of its own) moves stock and is costed by the stock
    const int rendeles = header(12);
    const int rsor = line(rendeles, item2, QStringLiteral("5"), kRaktar, 0, 2);
    const int szamla2 = header(5, {{"mozgasnem_kod", 6}, {"forras_raktar_kod", kRaktar}});
    // Here csak_fobizonylat_tetel is 0, so the line takes stock itself although it also refers to
    // another line.
    const int s2 = id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                     "csak_fobizonylat_tetel, szallitos_tetel_kod) VALUES ($1, $2, 5, $3, 0, $4) "
                                     "RETURNING kod"),
                      {szamla2, item2, kRaktar, rsor});
    EXPECT_EQ(costs(s2), "50.0000/50.0000");
}

TEST_F(Invoicing, InvoiceLineFollowsTheReplayedCosts)
{
    const int szallito = header(4, {{"mozgasnem_kod", 5}, {"forras_raktar_kod", kRaktar}, {"datum", QDate(2024, 6, 10)}});
    const int szl = line(szallito, item1, QStringLiteral("10"), kRaktar, 0);
    const int szamla = header(5, {{"mozgasnem_kod", 6}, {"forras_raktar_kod", kRaktar}});
    const int szamlaSor = id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, "
                                            "forras_raktar_kod, csak_fobizonylat_tetel, szallitos_tetel_kod) "
                                            "VALUES ($1, $2, 10, $3, 1, $4) RETURNING kod"),
                             {szamla, item1, kRaktar, szl});
    // So far there is one layer at 200, so average and FIFO cost agree.
    ASSERT_EQ(costs(szamlaSor), "200.0000/200.0000");
    // a receipt dated before the delivery note, recorded after it: the replay puts it first
    const int be = header(1, {{"mozgasnem_kod", 1}, {"cel_raktar_kod", kRaktar}, {"datum", QDate(2024, 6, 1)}});
    line(be, item1, QStringLiteral("100"), 0, kRaktar, 0, QStringLiteral("40000"));
    // The replay is started explicitly for this item, after the earlier-dated receipt has been
    // recorded.
    exec(QStringLiteral("SELECT atlagar_tetel($1)"), {item1});
    EXPECT_EQ(costs(szl), "300.0000/200.0000");
    // Nothing here touches the invoice line after its insert, so equal costs mean the replay
    // carried the new ones over to it.
    EXPECT_EQ(costs(szamlaSor), costs(szl));
}
