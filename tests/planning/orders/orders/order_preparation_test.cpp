// Order preparation from the stock limits: the stock and the need valued by
// each valuation, the items in use and of one ledger account, the list
// orders, the printed rows, the order's warehouse and the supplier order
// filled from the rows.

#include "data/dm_connection.h"
#include "orders_fixture.h"
#include "planning/orders/rendeles_elokeszites.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Each test starts from the same two needs. Item 100 has 4 in stock against a maximum of 10, so it
// needs 6; item 101 has none against 5, so it needs 5. At the last purchase prices of 80 and 50
// the needs are worth 480 and 250, figures that return throughout the tests.
class OrderPreparationTest : public OrdersTest {
protected:
    void SetUp() override
    {
        // The base empties the movement and stock tables, so the receipt and the limits can only
        // be written after it.
        OrdersTest::SetUp();
        // The item rows outlive a test, and tests here change their in-use flag, ledger account
        // and second line; all three are set back before each one.
        mainConnectionOf(dm()).exec(QStringLiteral(
            "UPDATE tetel SET hasznalatban = 1, kapcsolt_fokonyviszam = NULL, sor2 = CASE kod WHEN 100 THEN 'a2' ELSE 'b2' END"));
        // Item 100: 4 in warehouse 1 worth 400, maximum 10; item 101: none, maximum 5.
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod, "
                                           "c_userid) VALUES (1, 1, current_date - 1, current_date - 1, 700, 'admin') RETURNING kod"))
                            .toInt();
        // A receipt of 4 worth 400 gives a unit value of 100, which differs from the last purchase
        // price of 80, so the valuations can be told apart.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                                             "netto_osszeg_huf) VALUES ($1::integer, 100, 4, 0, 1, 400)"),
                              {fej});
        limit(100, "10");
        limit(101, "5");
    }
    // Sets the maximum in warehouse 1 and can be called again for the same item: an existing stock
    // row keeps its other columns and only its maximum changes.
    static void limit(int tetel, const char* max)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, maximum_keszlet) VALUES ($1::integer, 1, "
                                             "$2::numeric) ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET maximum_keszlet = "
                                             "EXCLUDED.maximum_keszlet"),
                              {tetel, QString::fromLatin1(max)});
    }
    // Builds the request for today and warehouse 1. The filters and the order are added by the
    // same functions that the list uses, so a test may still narrow the result, as with the ledger
    // account.
    static KeszletSzuksegletKeres keres(SzuksegletMod mod = SzuksegletMod::Maximum, int sorrend = 0)
    {
        KeszletSzuksegletKeres k;
        k.datum = QDate::currentDate();
        k.raktarak = {1};
        k.mod = mod;
        elokeszitesSzurok(k);
        elokeszitesSorrend(k, sorrend);
        return k;
    }
    // The defaults price the need by the last purchase price and let the user see purchase prices;
    // tests override them one at a time.
    static QList<ElokeszitesSor> run(const KeszletSzuksegletKeres& k, Ertekeles e,
                                     SzuksegletArazas a = SzuksegletArazas::UtolsoBeszerzesi, bool lathato = true)
    {
        return elokeszitesSorok(mainConnectionOf(dm()), k, e, a, lathato, QStringLiteral("teszt_elokeszites.sql"));
    }
    // "kod:need:unit value:stock value:need value" of each row.
    static QStringList values(const QList<ElokeszitesSor>& sorok)
    {
        QStringList out;
        for (const ElokeszitesSor& s : sorok)
            out << QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(s.t.kod)
                       .arg(s.t.szukseges.toString(), s.egysegar.toString(), s.osszeg.toString(), s.szukseges_ertek.toString());
        return out;
    }
};

TEST_F(OrderPreparationTest, FiveValuations)
{
    // The retail prices are asked from the database's own functions, so the expected values follow
    // the price rows of the fixture instead of repeating them.
    const QString brutto = num(QStringLiteral("get_kiskerar(current_date::text, 100)"));
    const QString netto = num(QStringLiteral("get_kiskerar_netto(current_date::text, 100)"));
    // A missing price comes back as an empty string, which szor below could not parse.
    ASSERT_FALSE(brutto.isEmpty());
    const QString brutto101 = num(QStringLiteral("get_kiskerar(current_date::text, 101)"));
    // Multiplies as Decimal and prints with toString, as values() does, so both sides of the
    // comparison have the same form.
    auto szor = [](const QString& a, int b) { return (*Decimal::parse(a) * Decimal(b)).toString(); };
    struct Eset {
        Ertekeles e;
        QStringList varhato; // item 100 (stock 4), item 101 (no stock)
    };
    // The valuation changes only the unit value and the stock value. For item 100 the average
    // gives 4 x 100 = 400 and the last purchase price 4 x 80 = 320, while the need stays 6 x 80 =
    // 480 in every case.
    const Eset esetek[] = {
        {Ertekeles::AtlagAr, {QStringLiteral("100:6:100:400:480"), QStringLiteral("101:5:0:0:250")}},
        {Ertekeles::Fifo, {QStringLiteral("100:6:100:400:480"), QStringLiteral("101:5:0:0:250")}},
        {Ertekeles::KiskerBrutto, {QStringLiteral("100:6:%1:%2:480").arg(brutto, szor(brutto, 4)),
                                   QStringLiteral("101:5:%1:0:250").arg(brutto101)}},
        {Ertekeles::KiskerNetto, {QStringLiteral("100:6:%1:%2:480").arg(netto, szor(netto, 4)),
                                  QStringLiteral("101:5:%1:0:250").arg(num(QStringLiteral("get_kiskerar_netto(current_date::text, 101)")))}},
        // No stock: unit value 0, stock value 0.
        {Ertekeles::UtolsoBeszerzesi, {QStringLiteral("100:6:80:320:480"), QStringLiteral("101:5:0:0:250")}},
    };
    for (const Eset& e : esetek) EXPECT_EQ(values(run(keres(), e.e)), e.varhato) << ertekelesFelirat(e.e).toStdString();
    // The need priced by the valuation's unit value.
    EXPECT_EQ(values(run(keres(), Ertekeles::AtlagAr, SzuksegletArazas::Ertekeles)),
              (QStringList{QStringLiteral("100:6:100:400:600"), QStringLiteral("101:5:0:0:0")}));
    // A user who may not see purchase prices gets the gross retail value and no purchase price.
    EXPECT_EQ(values(run(keres(), Ertekeles::AtlagAr, SzuksegletArazas::UtolsoBeszerzesi, false)),
              (QStringList{QStringLiteral("100:6:%1:%2:0").arg(brutto, szor(brutto, 4)), QStringLiteral("101:5:%1:0:0").arg(brutto101)}));
    // With visible purchase prices the first argument chooses FIFO (1) or the average price (0);
    // without them even 1 gives the gross retail price.
    EXPECT_EQ(alapErtekeles(1, true), Ertekeles::Fifo);
    EXPECT_EQ(alapErtekeles(0, true), Ertekeles::AtlagAr);
    EXPECT_EQ(alapErtekeles(1, false), Ertekeles::KiskerBrutto);
}

TEST_F(OrderPreparationTest, ItemsInUseOfTheLedgerAccountInTheChosenOrder)
{
    // Moves item 100 behind the 'b2' of item 101, so that order 1, which follows this text,
    // differs from order 0.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET sor2 = 'z2' WHERE kod = 100"));
    auto kodok = [](const QList<ElokeszitesSor>& sorok) {
        QList<int> out;
        for (const ElokeszitesSor& s : sorok) out << s.t.kod;
        return out;
    };
    EXPECT_EQ(kodok(run(keres(SzuksegletMod::Maximum, 0), Ertekeles::AtlagAr)), (QList<int>{100, 101}));
    EXPECT_EQ(kodok(run(keres(SzuksegletMod::Maximum, 1), Ertekeles::AtlagAr)), (QList<int>{101, 100}));
    KeszletSzuksegletKeres k = keres();
    k.fokonyviSzam = QStringLiteral("311");
    // SetUp leaves no item with a ledger account, so the filter finds nothing until item 101 gets
    // one.
    EXPECT_TRUE(run(k, Ertekeles::AtlagAr).isEmpty());
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET kapcsolt_fokonyviszam = '311' WHERE kod = 101"));
    EXPECT_EQ(kodok(run(k, Ertekeles::AtlagAr)), QList<int>{101});
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET hasznalatban = 0 WHERE kod = 101"));
    // The account still matches; being out of use is enough to drop the item.
    EXPECT_TRUE(run(k, Ertekeles::AtlagAr).isEmpty());
    // The list's own item columns.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET szoveges_kod = 'ARU-1', vonalkod = '5990000000017' WHERE kod = 100"));
    const QList<ElokeszitesSor> sorok = run(keres(), Ertekeles::AtlagAr);
    ASSERT_FALSE(sorok.isEmpty());
    // Item 101 is out of use by now, so the first row is item 100.
    EXPECT_EQ(sorok.first().szoveges_kod, QStringLiteral("ARU-1"));
    EXPECT_EQ(sorok.first().vonalkod, QStringLiteral("5990000000017"));
}

TEST_F(OrderPreparationTest, PrintedRowsAndSums)
{
    QList<ElokeszitesSor> sorok = run(keres(), Ertekeles::UtolsoBeszerzesi);
    ASSERT_EQ(sorok.size(), 2);
    // Only the quantity is cleared; the row keeps its need value of 250. A sum of 480 and not 730
    // therefore shows that the whole row is left out.
    sorok[1].t.szukseges = Decimal();
    const ElokeszitesLista l = elokeszitesLista(sorok);
    ASSERT_EQ(l.sorok.size(), 1);
    EXPECT_EQ(l.osszeg.toString(), QStringLiteral("320"));
    EXPECT_EQ(l.szukseges_ertek.toString(), QStringLiteral("480"));
}

TEST_F(OrderPreparationTest, OrderGoesToTheDefaultWarehouseOrOne)
{
    // The default flags are changed inside a transaction and rolled back, so other tests keep the
    // warehouses as they were. The function sees the changes because it is given the same
    // connection.
    mainConnectionOf(dm()).exec(QStringLiteral("BEGIN"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_nevek SET alapertelmezett = 0"));
    // With no default warehouse the answer falls back to 1.
    EXPECT_EQ(elokeszitesRaktar(mainConnectionOf(dm())), 1);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_nevek SET alapertelmezett = 1 WHERE kod = 2"));
    EXPECT_EQ(elokeszitesRaktar(mainConnectionOf(dm())), 2);
    mainConnectionOf(dm()).exec(QStringLiteral("ROLLBACK"));
}

TEST_F(OrderPreparationTest, OverStockQuantitiesGoOnTheOrderAsTheyAre)
{
    // Lowers the maximum below the stock: 4 - 1 = 3 are over it, worth 3 x 80 = 240. Item 101 has
    // no stock and so does not appear.
    limit(100, "1");
    const QList<ElokeszitesSor> sorok = run(keres(SzuksegletMod::Tulraktarozas), Ertekeles::AtlagAr);
    ASSERT_EQ(values(sorok), QStringList{QStringLiteral("100:3:100:400:240")});
    auto b = docbuild::create();
    const QDate datum = QDate::currentDate();
    EXPECT_EQ(elokeszitesRendeles(dm(), mainConnectionOf(dm()), *b, 700, datum, sorok, false), 1);
    auto& h = b->FejMemoryTable();
    EXPECT_EQ(h.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger(), 11);
    EXPECT_EQ(h.fieldByName(QStringLiteral("partner_kod")).asInteger(), 700);
    EXPECT_EQ(h.fieldByName(QStringLiteral("Datum")).asDate(), datum);
    // The fixture sets no default warehouse, so the expected one is asked for and not written as a
    // number.
    EXPECT_EQ(h.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), elokeszitesRaktar(mainConnectionOf(dm())));
    auto& t = b->MemoryTable();
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString(), QStringLiteral("3"));
    // The order's price is 100, not the 80 by which the need was valued.
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_egysegar")).asDecimal().toString(), QStringLiteral("100"));
    b->cancel();
}

} // namespace
} // namespace orderstest
