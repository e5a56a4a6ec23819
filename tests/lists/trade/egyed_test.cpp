// The serial-unit lists: a sold unit joined to every purchase of it, the
// line's revenue shared over its units once (not once per purchase), the
// trace's signs, and the revenue shares' rounding.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/trade/egyed_lista.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// For literals only: the parse result is dereferenced unchecked, so the text must be a valid
// number. It gives exact decimals such as 3333.33, which a double could not hold.
Decimal szam(const char* t) { return *Decimal::parse(QString::fromLatin1(t)); }

// Two warehouses, one customer, one supplier and one item with three serial units. The tests build
// their movements with bizonylat(), where warehouse 0 stands for the outside: from 0 is a
// purchase, to 0 is a sale, and between two real ones is a transfer.
class EgyedTest : public testsupport::FirmTest {
protected:
    EgyedTest() : FirmTest("lists_trade_egyed") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(1, 'Központi', 1, 1), (2, 'Bolt', 1, 1)");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Vevő Kft'), (101, 'Szállító Zrt')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Laptop', 1, 1, 1, 1)");
        exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (1, 'SN-1'), (2, 'SN-2'), (3, 'SN-3')");
    }
    // A document from `forras` to `cel` on `datum` with one line of the
    // item over the three units.
    int bizonylat(int kod, int forras, int cel, const char* datum, const char* ido, const char* bevetel, int partner,
                  QList<int> egyedek = {1, 2, 3})
    {
        // Writes the header first, then the printed texts, the line and its units. The line's
        // quantity is the number of units passed, each with quantity 1, so line and units agree.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, ido, "
                            "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, c_userid) "
                            "VALUES ($1, 1, 'B' || $1, $2::date, $2::date, $2::date, $3::time, $4, 1, 'HUF', $5, $6, 'teszt')"),
             {kod, QString::fromLatin1(datum), QString::fromLatin1(ido), partner, forras, cel});
        // The printed name and address are stored with the document. The row is selected from the
        // partner table, so a partner code that is not there, as with a transfer, adds no row.
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, partner_cim) "
                            "SELECT $1, nev, '1111', 'Budapest', 'Fő u. 1' FROM partner WHERE kod = $2"),
             {kod, partner});
        const int rm = scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                                             "cel_raktar_kod, afakulcs, netto_arbevetel_huf, netto_osszeg_huf) VALUES "
                                             "($1, 200, 1, $2, $3, $4, 1, $5::numeric, $5::numeric) RETURNING kod"),
                              {kod, int(egyedek.size()), forras, cel, QString::fromLatin1(bevetel)})
                           .toInt();
        // The printed name differs from the item's own name, "Laptop", so a test can tell which of
        // the two a list shows.
        exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev) VALUES ($1, 'Laptop (nyomtatva)')"), {rm});
        for (int e : egyedek)
            exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, 1)"),
                 {rm, e});
        return rm;
    }
    // The whole of 2024 with both warehouses ticked and no unit chosen; the tests narrow it from
    // there.
    EgyedSzuro szuro()
    {
        EgyedSzuro sz;
        sz.datum1 = QDate(2024, 1, 1);
        sz.datum2 = QDate(2024, 12, 31);
        sz.raktarak = {1, 2};
        sz.raktarNevek = {QStringLiteral("Központi"), QStringLiteral("Bolt")};
        return sz;
    }
};

TEST_F(EgyedTest, SalesJoinEveryPurchaseAndShareTheRevenueOnce)
{
    bizonylat(1, 0, 1, "2024-02-01", "08:00", "600000", 101); // bought in
    bizonylat(2, 0, 1, "2024-03-01", "08:00", "630000", 101); // bought in again
    bizonylat(3, 1, 0, "2024-04-01", "09:00", "30000", 100);  // sold: 30 000 over three units
    EgyedMozgasLista l(&conn());
    ASSERT_TRUE(l.run(szuro()));
    TZReadOnlyQuery& q = l.query();
    // Three units sold, each bought in twice: 3 x 2 = 6 rows.
    ASSERT_EQ(q.recordCount(), 6);
    Decimal osszeg;
    int arbevetelesSorok = 0;
    for (q.first(); !q.eof(); q.next()) {
        const Decimal a = q.fieldByName(QStringLiteral("eladasiar_osszeg")).asDecimal();
        osszeg = osszeg + a;
        // The unit price of 30 000 / 3 = 10 000 stands on all six rows, but the summable share is
        // non-zero on one row per unit. Three such rows add up to 30 000; filling all six would
        // double the revenue.
        if (!a.isZero()) ++arbevetelesSorok;
        EXPECT_EQ(q.fieldByName(QStringLiteral("eladasiar")).asDecimal(), Decimal(10000));
        EXPECT_EQ(q.fieldByName(QStringLiteral("vevo_nev")).asString(), QStringLiteral("Vevő Kft"));
        // The two addresses are put together differently: the buyer's has a comma after the town,
        // the seller's does not.
        EXPECT_EQ(q.fieldByName(QStringLiteral("vevo_cim")).asString(), QStringLiteral("1111 Budapest, Fő u. 1"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("elado_cim")).asString(), QStringLiteral("1111 Budapest Fő u. 1"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("termek_nev")).asString(), QStringLiteral("Laptop (nyomtatva)"));
    }
    EXPECT_EQ(osszeg, Decimal(30000));
    EXPECT_EQ(arbevetelesSorok, 3);
    ASSERT_TRUE(q.locate(QStringLiteral("vetel_bizonylat"), QStringLiteral("B2")));
    // The second purchase's own price per unit: 630 000 / 3.
    EXPECT_EQ(q.fieldByName(QStringLiteral("vetelar")).asDecimal(), Decimal(210000));
    // One unit chosen: its two purchases.
    EgyedSzuro sz = szuro();
    sz.egyediKod = 2;
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(q.recordCount(), 2);
    // A sale out of an unticked warehouse is not listed; none without any.
    sz.raktarak = {2};
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(q.recordCount(), 0);
    sz.raktarak.clear();
    EXPECT_FALSE(l.run(sz));
}

TEST_F(EgyedTest, UnitNeverBoughtInIsMissing)
{
    // A sale with no purchase before it. The purchase is joined as a must, so the three sold units
    // drop out altogether instead of showing with an empty seller.
    bizonylat(3, 1, 0, "2024-04-01", "09:00", "30000", 100);
    EgyedMozgasLista l(&conn());
    ASSERT_TRUE(l.run(szuro()));
    EXPECT_EQ(l.query().recordCount(), 0);
}

TEST_F(EgyedTest, TraceSignsAndUnitRequired)
{
    bizonylat(1, 0, 1, "2024-02-01", "08:00", "600000", 101, {1}); // in: +1
    // A transfer counts as -1 although the unit arrives in another ticked warehouse; only coming
    // from outside gives +1.
    bizonylat(2, 1, 2, "2024-03-01", "08:00", "0", 0, {1});        // transfer: -1
    bizonylat(3, 2, 0, "2024-04-01", "09:00", "10000", 100, {1});  // sold: -1
    bizonylat(4, 0, 1, "2024-02-01", "08:00", "600000", 101, {2}); // another unit
    EgyedKovetoLista l(&conn());
    EgyedSzuro sz = szuro();
    EXPECT_FALSE(l.run(sz)); // no unit: nothing
    sz.egyediKod = 1;
    sz.egyediAzonosito = QStringLiteral("SN-1");
    ASSERT_TRUE(l.run(sz));
    QStringList m;
    // Collected in the query's order, so the comparison also checks that the three moves follow
    // each other by date.
    for (l.query().first(); !l.query().eof(); l.query().next())
        m << l.query().fieldByName(QStringLiteral("Mennyiseg_c")).asDecimal().toString(0);
    EXPECT_EQ(m, (QStringList{"1", "-1", "-1"}));
    // The second argument decides whether the unit is named, even when the filter holds one.
    EXPECT_TRUE(egyedSzuroSor(sz, true).contains(QStringLiteral("Egyedazonosító: SN-1")));
    EXPECT_FALSE(egyedSzuroSor(sz, false).contains(QStringLiteral("Egyedazonosító")));
    EXPECT_EQ(egyediAzonosito(conn(), 3), QStringLiteral("SN-3"));
}

TEST(ArbevetelReszek, SharedHalfEvenLastTakesTheRest)
{
    using L = QList<Decimal>;
    // 10 000 / 3 is rounded to 3333.33 for every unit but the last, which gets 10 000 - 6666.66 =
    // 3333.34, so the parts always add up to the whole.
    EXPECT_EQ(arbevetelReszek(Decimal(10000), Decimal(3), L{Decimal(1), Decimal(1), Decimal(1)}),
              (L{szam("3333.33"), szam("3333.33"), szam("3333.34")}));
    // Half of 0.05 is 0.025, which half-even rounding takes down to 0.02, leaving 0.03 for the
    // last. Rounding halves up would swap the two.
    EXPECT_EQ(arbevetelReszek(szam("0.05"), Decimal(2), L{Decimal(1), Decimal(1)}), (L{szam("0.02"), szam("0.03")}));
    // A line quantity of zero gives a zero share instead of a division by zero.
    EXPECT_EQ(arbevetelReszek(Decimal(100), Decimal(0), L{Decimal(1)}), (L{Decimal(0)}));
    // Shares follow the units' quantities: 100 x 1 / 4 = 25, and the rest is 75.
    EXPECT_EQ(arbevetelReszek(Decimal(100), Decimal(4), L{Decimal(1), Decimal(3)}), (L{Decimal(25), Decimal(75)}));
}

} // namespace
