// Stock at a date from the movement lines: the roles of a line for a set of
// warehouses, the values of receipts, transfers, issues, negative receipts
// and stornos, the date limit, the lines that move nothing, the row set and
// completeness, the valuation modes, the set-based retail price, the two
// summaries, and the invariant against the stock the triggers keep.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/stock/keszlet_lista.h"
#include "platform/db/result.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// The retail price test repeats this day and its neighbours as SQL literals, so they must move
// together.
const QDate kD0(2024, 3, 1);

// Tests write document heads and lines straight into the tables with fej and sor, run the list for
// a request from keres, and compare what tetelek read back. No document builder is involved, so
// quantities and values are exactly those given.
class StockAtDateTest : public testsupport::FirmTest {
protected:
    StockAtDateTest() : FirmTest("lists_stock") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(1, 'Központ', 1, 1), (2, 'Bolt', 1, 1), (3, 'Külső', 2, 1)");
        // Items 100, 102 and 103 are goods and 101 is a service. The account numbers feed the
        // summary test, and the last purchase price of 110 feeds the valuation test.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
             "utolsobeszerzesiar, kapcsolt_fokonyviszam) VALUES "
             "(100, 'Alma', 1, 1, 1, 1, 110, '261'), (101, 'Javítás', 0, 1, 1, 1, 0, '261'), "
             "(102, 'Körte', 1, 1, 1, 1, 50, '262'), (103, 'Raktáron kívül', 1, 1, 1, 1, 0, '261')");
    }

    // Inserts a document head and returns its code for sor. One date fills all three date columns,
    // so a test cannot tell them apart. storno is the code of the document being reversed, 0 for
    // none.
    int fej(int fajta, const QDate& datum, int storno = 0)
    {
        const int mozgasnem = fajta == 1 ? 1 : fajta == 6 ? 3 : fajta == 7 ? 2 : 0;
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                     "partner_kod, mozgasnem_kod, deviza_nev, sztornozott_bizonylat_kod, c_userid) "
                                     "VALUES ($1, 'B', $2, $2, $2, 0, $3, 'HUF', $4, 'teszt') RETURNING kod"),
                      {fajta, datum, mozgasnem, storno})
            .toInt();
    }
    // Warehouse 0 means no warehouse on that side: 0 to 1 is a receipt, 1 to 2 a transfer, 1 to 0
    // an issue. A nonzero csak marks lines that must not count as stock movements.
    int sor(int fejKod, int tetel, const char* menny, int forras, int cel, const char* netto, int csak = 0)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                                     "cel_raktar_kod, afakulcs, netto_osszeg_huf, csak_fobizonylat_tetel) "
                                     "VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, $6::numeric, $7) RETURNING kod"),
                      {fejKod, tetel, QString::fromLatin1(menny), forras, cel, QString::fromLatin1(netto), csak})
            .toInt();
    }

    // The movements of item 100 (and a little of 102):
    //   03-01 receipt 10 for 1000 into 1, receipt 4 for 600 into 2
    //   03-02 transfer 3 from 1 to 2
    //   03-03 issue 2 from 1; a negative receipt of 1 into 1 (−120, no storno)
    //   03-04 receipt 5 for 0 into 1
    //   03-05 a main-document-only line (1) and an order line (2) of 100 each
    //   03-06 receipt 2 for 250 into 1, 03-07 its storno
    void mozgasok()
    {
        // The cost of item 100 starts at 1000 / 10 = 100 in warehouse 1 and 600 / 4 = 150 in
        // warehouse 2. Item 102 goes to warehouse 3 alone, which later tests rely on when they
        // expect no row for it in warehouse 1.
        const int b1 = fej(1, kD0);
        sor(b1, 100, "10", 0, 1, "1000");
        sor(b1, 100, "4", 0, 2, "600");
        sor(b1, 102, "3", 0, 3, "150");
        const int atad = fej(6, kD0.addDays(1));
        // The line has no value of its own, so the list must work out the cost: 3 pieces at 100
        // move 300 from warehouse 1 to 2.
        sor(atad, 100, "3", 1, 2, "0");
        const int kiad = fej(7, kD0.addDays(2));
        sor(kiad, 100, "2", 1, 0, "0");
        const int negativ = fej(1, kD0.addDays(2));
        // The stored cost of 100 is taken out, not the 120 on the line: after the issue of 2,
        // warehouse 1 goes from 5 pieces worth 500 to 4 worth 400.
        sor(negativ, 100, "-1", 0, 1, "-120");
        const int nulla = fej(1, kD0.addDays(3));
        // Adds pieces without value, so 4 pieces worth 400 become 9 worth 400. This is where the
        // uneven unit price in the valuation test comes from.
        sor(nulla, 100, "5", 0, 1, "0");
        const int fo = fej(1, kD0.addDays(4));
        sor(fo, 100, "100", 0, 1, "10000", 1);
        sor(fo, 100, "100", 0, 1, "10000", 2);
        const int b2 = fej(1, kD0.addDays(5));
        sor(b2, 100, "2", 0, 1, "250");
        // The reference to b2 is what sets this apart from the plain negative receipt above: it
        // takes back the 250 of its own receipt instead of the current cost.
        const int storno = fej(1, kD0.addDays(6), b2);
        sor(storno, 100, "-2", 0, 1, "-250");
    }

    // All three warehouses are in the request and just the chosen ones are ticked, as the filter
    // line needs the full set to recognise "every warehouse". Completeness 2 keeps items of any
    // stock, so a test narrows the rows itself.
    KeszletKeres keres(QList<int> raktarak, const QDate& datum)
    {
        KeszletKeres k;
        k.datum = datum;
        for (int kod : {1, 2, 3}) k.raktarak << JeloltSor{kod, kod == 1 ? QStringLiteral("Központ") : kod == 2 ? QStringLiteral("Bolt") : QStringLiteral("Külső"), raktarak.contains(kod), 0};
        k.fajtaNev.fill(analyses::uresFajtaNev());
        k.teljesseg = 2;
        k.statusz = 5;
        return k;
    }

    // Held as text so that comparisons are exact. A missing item gives empty strings, which differ
    // from a listed item with stock "0".
    struct Sor {
        QString keszlet, atlag, fifo;
    };
    // Item code → stock, average and FIFO value (plain, no trailing zeros).
    QMap<int, Sor> tetelek(const KeszletKeres& k)
    {
        // An empty message from run means success. The rows are copied out before the list goes
        // out of scope, and the map returns its keys in ascending order, which the row set test
        // compares directly.
        KeszletLista l(&conn());
        EXPECT_TRUE(l.run(k).isEmpty());
        QMap<int, Sor> out;
        TZReadOnlyQuery& q = l.query();
        for (q.first(); !q.eof(); q.next())
            out.insert(q.fieldByName("kod").asInteger(),
                       {q.fieldByName("keszlet").asDecimal().toString(), q.fieldByName("atlagar_osszeg").asDecimal().toString(),
                        q.fieldByName("fifo_osszeg").asDecimal().toString()});
        return out;
    }
    Sor alma(QList<int> raktarak, const QDate& datum) { return tetelek(keres(raktarak, datum)).value(100); }
};

} // namespace

TEST_F(StockAtDateTest, RolesOfALineForTheWarehouseSet)
{
    mozgasok();
    const QDate vege = kD0.addDays(30);
    struct Eset {
        QList<int> w;
        QDate d;
        const char *keszlet, *atlag, *fifo;
    };
    // Warehouse 1 ends at 10 − 3 − 2 − 1 + 5 + 2 − 2 = 9 pieces and 1000 − 300 − 200 − 100 + 0 +
    // 250 − 250 = 400. Warehouse 2 has 4 + 3 = 7 pieces worth 600 + 300 = 900. Average and FIFO
    // agree throughout because the layers that are drawn on have a single cost.
    const Eset esetek[] = {
        // receipts, the transfer out at the average, the issue and the
        // negative receipt at the stored cost, the zero-value receipt, the
        // storno pair netting to zero; lines of main documents and orders never
        {{1}, vege, "9", "400", "400"},
        // the transfer in at the source's cost
        {{2}, vege, "7", "900", "900"},
        // a transfer inside the set nets to zero
        {{1, 2}, vege, "16", "1300", "1300"},
        // a receipt dated D counts, one dated D + 1 does not
        {{1}, kD0, "10", "1000", "1000"},
        {{1}, kD0.addDays(1), "7", "700", "700"},
        {{1, 2}, kD0.addDays(2), "11", "1300", "1300"},
        // the storno of a receipt takes back exactly its net value
        {{1}, kD0.addDays(5), "11", "650", "650"},
        {{1}, kD0.addDays(6), "9", "400", "400"},
    };
    for (const Eset& e : esetek) {
        const Sor s = alma(e.w, e.d);
        SCOPED_TRACE(e.d.toString().toStdString());
        EXPECT_EQ(s.keszlet, QLatin1String(e.keszlet));
        EXPECT_EQ(s.atlag, QLatin1String(e.atlag));
        EXPECT_EQ(s.fifo, QLatin1String(e.fifo));
    }
}

// Compares two independent results: the list adds up movement lines, while tetel_raktar is kept up
// to date as lines are inserted. The extra documents bring in fractions: item 102 ends at 2.5 +
// 1.25 = 3.75 in warehouse 1 and 3 − 1.25 = 1.75 in warehouse 3.
TEST_F(StockAtDateTest, StockAfterTheLastDocumentIsTheStockTheTriggersKeep)
{
    mozgasok();
    const int b = fej(1, kD0.addDays(8));
    sor(b, 102, "2.5", 0, 1, "100");
    const int a = fej(6, kD0.addDays(9));
    sor(a, 102, "1.25", 3, 1, "0");
    for (int w : {1, 2, 3}) {
        const QMap<int, Sor> sorok = tetelek(keres({w}, kD0.addDays(60)));
        const platform::db::Result r = conn().exec(
            QStringLiteral("SELECT tetel_kod, keszlet FROM tetel_raktar WHERE raktar_kod = $1 ORDER BY tetel_kod"), {w});
        // Without this an empty table would let the loop pass with nothing compared.
        ASSERT_GT(r.rowCount(), 0);
        for (int i = 0; i < r.rowCount(); ++i) {
            SCOPED_TRACE(w);
            // Both sides are printed by Decimal, so scale differences in the database text do not
            // matter. An item absent from the list yields an empty string and fails.
            EXPECT_EQ(Decimal::fromPg(r.asString(i, 1).toStdString()).toString(), sorok.value(r.asString(i, 0).toInt()).keszlet);
        }
    }
}

TEST_F(StockAtDateTest, RowSetLeavesOutServicesAndItemsWithoutAStockRow)
{
    mozgasok();
    // a service with a stock row and movements is still never listed
    const int b = fej(1, kD0);
    // With a stock row and a movement in place, the item type is the one reason left for the
    // service to be missing.
    exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod) VALUES (101, 1)");
    sor(b, 101, "1", 0, 1, "10");
    KeszletKeres k = keres({1, 2, 3}, kD0.addDays(30));
    for (int teljesseg : {0, 1, 2}) {
        k.teljesseg = teljesseg;
        const QList<int> kodok = tetelek(k).keys();
        EXPECT_FALSE(kodok.contains(101));
        EXPECT_FALSE(kodok.contains(103));
    }
    // completeness: with stock, without stock (0 or below), every item
    exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod) VALUES (103, 2)");
    // Item 103 now has a stock row without any movement, which is enough to list it at 0.
    // Completeness 0 still drops it, 1 shows it alone, and 2 shows it beside the items with stock.
    k.teljesseg = 0;
    EXPECT_EQ(tetelek(k).keys(), (QList<int>{100, 102}));
    k.teljesseg = 1;
    EXPECT_EQ(tetelek(k).keys(), (QList<int>{103}));
    k.teljesseg = 2;
    EXPECT_EQ(tetelek(k).keys(), (QList<int>{100, 102, 103}));
    EXPECT_EQ(tetelek(k).value(103).keszlet, QStringLiteral("0"));
    // "Áru" is type 1; "Szolgáltatási tétel" gives nothing
    k.teteltipus = 1;
    // Completeness is still 2 here, so the empty result comes from the type choice.
    EXPECT_TRUE(tetelek(k).isEmpty());
}

// Checks the arithmetic without a database. Cost modes start from a total and divide by stock (380
// / 4 = 95), price modes start from a unit price and multiply (4 × 127 = 508).
TEST(Ertekeles, FiveModes)
{
    // In order: stock, average value, FIFO value, last purchase price, gross and net retail price.
    TetelOsszegek t{4, Decimal(400), Decimal(380), Decimal(110), Decimal(127), Decimal(100)};
    struct Eset {
        Ertekelesmod mod;
        const char *osszeg, *egysegar;
    };
    for (const Eset& e : {Eset{Ertekelesmod::Atlagar, "400", "100"}, Eset{Ertekelesmod::Fifo, "380", "95"},
                          Eset{Ertekelesmod::KiskerBrutto, "508", "127"}, Eset{Ertekelesmod::KiskerNetto, "400", "100"},
                          Eset{Ertekelesmod::UtolsoBeszerzesi, "440", "110"}}) {
        const Ertek v = ertekeles(e.mod, t);
        EXPECT_EQ(v.osszeg.toString(), QLatin1String(e.osszeg));
        EXPECT_EQ(v.egysegar.toString(), QLatin1String(e.egysegar));
    }
    // stock 0: unit price 0 in the cost modes, value 0 in the price modes,
    // and the contributions' sum as the value in the cost modes
    t.keszlet = 0;
    // A small remainder of value with no stock shows that the average mode reports the sum as it
    // is and does not divide by zero.
    t.atlagar = Decimal::fromPg("0.01");
    // Last purchase price belongs to both checks: it multiplies like a price mode, yet its unit
    // price is also 0 when there is no stock.
    for (Ertekelesmod m : {Ertekelesmod::Atlagar, Ertekelesmod::Fifo, Ertekelesmod::UtolsoBeszerzesi})
        EXPECT_TRUE(ertekeles(m, t).egysegar.isZero());
    EXPECT_EQ(ertekeles(Ertekelesmod::Atlagar, t).osszeg.toString(), QStringLiteral("0.01"));
    for (Ertekelesmod m : {Ertekelesmod::KiskerBrutto, Ertekelesmod::KiskerNetto, Ertekelesmod::UtolsoBeszerzesi})
        EXPECT_TRUE(ertekeles(m, t).osszeg.isZero());
    // Halves go to the even neighbour, on the negative side too; rounding half up would give 3 for
    // 2.5.
    EXPECT_EQ(egeszre(Decimal::fromPg("2.5")).toString(), QStringLiteral("2"));
    EXPECT_EQ(egeszre(Decimal::fromPg("3.5")).toString(), QStringLiteral("4"));
    EXPECT_EQ(egeszre(Decimal::fromPg("-2.5")).toString(), QStringLiteral("-2"));
    // Net retail and last purchase have no summary value at all, which callers must tell apart
    // from 0. For gross retail the third amount is the one chosen.
    EXPECT_FALSE(osszesitettErtek(Ertekelesmod::KiskerNetto, 1, 2, 3).has_value());
    EXPECT_FALSE(osszesitettErtek(Ertekelesmod::UtolsoBeszerzesi, 1, 2, 3).has_value());
    EXPECT_EQ(osszesitettErtek(Ertekelesmod::KiskerBrutto, 1, 2, 3)->toString(), QStringLiteral("3"));
}

TEST_F(StockAtDateTest, ValuedRowsInEveryModeAndCompleteness)
{
    mozgasok();
    // The upsert sets the prices whether or not a row for that item and price already exists.
    exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES "
         "(100, 1, 100, 127, 1), (102, 1, 40, 50.8, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
         "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto");
    // item 100: stock 9 in warehouse 1, average and FIFO 400, last purchase 110
    const char* const vart[5][2] = {{"400", "44.4444"}, {"400", "44.4444"}, {"1143", "127"}, {"900", "100"}, {"990", "110"}};
    // The mode number is the row of vart: 400 / 9 gives 44.4444 for average and FIFO, then 9 × 127
    // = 1143, 9 × 100 = 900 and 9 × 110 = 990. The quotient does not terminate, so unit prices are
    // compared at four decimals.
    for (int mod = 0; mod < 5; ++mod)
        for (int teljesseg = 0; teljesseg < 3; ++teljesseg) {
            KeszletKeres k = keres({1}, kD0.addDays(30));
            k.ertekelesmod = mod;
            k.teljesseg = teljesseg;
            KeszletLista l(&conn());
            ASSERT_TRUE(l.run(k).isEmpty());
            QMap<int, QPair<QString, QString>> sorok;
            for (l.query().first(); !l.query().eof(); l.query().next())
                sorok.insert(l.query().fieldByName("kod").asInteger(),
                             {l.query().fieldByName("Osszeg").asDecimal().toString(),
                              l.query().fieldByName("egysegar").asDecimal().rounded(4).toString()});
            SCOPED_TRACE(mod * 10 + teljesseg);
            // Completeness 1 asks for items without stock, so item 100 with its 9 pieces must
            // vanish there in any mode.
            EXPECT_EQ(sorok.contains(100), teljesseg != 1);
            if (teljesseg != 1) {
                EXPECT_EQ(sorok.value(100).first, QLatin1String(vart[mod][0]));
                EXPECT_EQ(sorok.value(100).second, QLatin1String(vart[mod][1]));
            }
            // item 102 lies in warehouse 3 only: no row in warehouse 1
            EXPECT_FALSE(sorok.contains(102));
        }
}

// The list finds prices for all rows in one statement; the database functions find them item by
// item. Both must agree for an item with logged changes and for one without.
TEST_F(StockAtDateTest, RetailPriceAtTheDateIsGetKiskerarsAndALaterChangeIsUnused)
{
    mozgasok();
    exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES "
         "(100, 1, 200, 254, 1), (102, 1, 40, 50.8, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
         "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto");
    // Cleared after the price rows are written, so the log holds exactly the three entries
    // inserted below.
    exec("DELETE FROM tetel_egysegar_naplo");
    // item 100: 150 from the day before D, 200 from the day after
    exec("INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, datum, egysegar, egysegar_brutto) VALUES "
         "(100, 1, '2024-02-29 10:00', 150, 190.5), (100, 1, '2024-03-02 08:00', 200, 254), "
         "(100, 2, '2024-02-28', 1, 1)");
    // On this day the last logged change of price 1 is the one from 29 February, so the gross
    // price is 190.5. The current 254 takes effect a day later, and the entry for price code 2
    // must not be picked.
    KeszletKeres k = keres({1, 2, 3}, kD0);
    k.ertekelesmod = 2;
    KeszletLista l(&conn());
    ASSERT_TRUE(l.run(k).isEmpty());
    int n = 0;
    for (l.query().first(); !l.query().eof(); l.query().next(), ++n) {
        const int kod = l.query().fieldByName("kod").asInteger();
        EXPECT_EQ(l.query().fieldByName("kiskerar_brutto").asDecimal(),
                  Decimal::fromPg(scalar("SELECT get_kiskerar(DATE '2024-03-01', $1)", {kod}).toStdString()));
        EXPECT_EQ(l.query().fieldByName("kiskerar").asDecimal(),
                  Decimal::fromPg(scalar("SELECT get_kiskerar_netto(DATE '2024-03-01', $1)", {kod}).toStdString()));
        if (kod == 100) {
            EXPECT_EQ(l.query().fieldByName("kiskerar_brutto").asDecimal().toString(), QStringLiteral("190.5"));
        }
    }
    // Guards the loop against an empty result: items 100 and 102 have stock rows, 103 has none.
    EXPECT_EQ(n, 2);
}

TEST_F(StockAtDateTest, SummariesRoundHalfToEvenAndDropGroupsWithoutStock)
{
    // Two table rows share account 261. The summary must still give one line with the first name;
    // a plain join would repeat the account.
    exec("INSERT INTO fokonyviszamok (kod, fokonyviszam, nev) VALUES (5, '261', 'Áruk'), (6, '261', 'Áruk másodszor')");
    exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
         "kapcsolt_fokonyviszam) VALUES (104, 'Barack', 1, 1, 1, 1, '263'), (105, 'Szilva', 1, 1, 1, 1, '263')");
    // Comes before the lines because the issue of item 105 below takes its stock to −1.
    exec("UPDATE _setup_main SET minusz_keszlet = 1");
    const int b = fej(1, kD0);
    sor(b, 100, "2.5", 0, 1, "2.5");   // account 261: stock 2.5 → 2, value 2.5 → 2
    sor(b, 102, "3.5", 0, 1, "3.5");   // account 262 (not in the table): 3.5 → 4
    sor(b, 104, "1", 0, 1, "7");       // account 263: 1 and −1 net to 0 with value 7 left: dropped
    const int k2 = fej(7, kD0);
    sor(k2, 105, "1", 1, 0, "0");
    // order lines (2, 3) on an issue never take the issue role, nor in this summary
    sor(k2, 100, "1", 1, 0, "0", 2);
    // If these two lines counted as issues, item 100 would fall from 2.5 to 0.5 and account 261
    // would round to 0 instead of 2.
    sor(k2, 100, "1", 1, 0, "0", 3);
    KeszletKeres k = keres({1}, kD0);
    k.lista = 2;
    k.teljesseg = 2;
    KeszletLista l(&conn());
    ASSERT_TRUE(l.run(k).isEmpty());
    // Reads the rows of the latest run each time it is called, so it serves again after the
    // request changes.
    const auto sorok = [&] {
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next())
            out << l.query().fieldByName("kapcsolt_fokonyviszam").asString() + u'|' + l.query().fieldByName("nev").asString()
                       + u'|' + l.query().fieldByName("keszlet").asDecimal().toString() + u'|'
                       + l.query().fieldByName("osszeg").asDecimal().toString();
        return out;
    };
    // Account 262 is missing from the table, yet it stays with an empty name. Account 263 is
    // dropped on its net stock of 0 even though a value of 7 remains.
    EXPECT_EQ(sorok(), (QStringList{"261|Áruk|2|2", "262||4|4"}));

    // modes 3 and 4 give no value; only items with stock above 0 in mode 1
    for (int mod : {3, 4}) {
        k.ertekelesmod = mod;
        ASSERT_TRUE(l.run(k).isEmpty());
        l.query().first();
        // Null, not 0: the mode has no value for a summary.
        EXPECT_TRUE(l.query().fieldByName("osszeg").isNull());
    }
    k.ertekelesmod = 0;
    // In the summaries 1 means items with stock above 0, unlike in the item list, where it means
    // items without stock. Item 105 at −1 is left out before grouping, so account 263 returns with
    // 1 piece worth 7.
    k.teljesseg = 1;
    ASSERT_TRUE(l.run(k).isEmpty());
    EXPECT_EQ(sorok(), (QStringList{"261|Áruk|2|2", "262||4|4", "263||1|7"}));
}

TEST_F(StockAtDateTest, SummaryPerCategoryCountsItemsWithStockAboveZero)
{
    exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (900, 1, 'Gyümölcs'), (901, 1, 'Zöldség')");
    // Items 100 and 102 share a category so that their stocks add up, 3 + 2 = 5, and their values,
    // 300 + 100 = 400. Item 103 gets the other category and an issue without stock.
    exec("UPDATE tetel SET fajta1 = 900 WHERE kod IN (100, 102)");
    exec("UPDATE tetel SET fajta1 = 901 WHERE kod = 103");
    exec("UPDATE _setup_main SET minusz_keszlet = 1");
    const int b = fej(1, kD0);
    sor(b, 100, "3", 0, 1, "300");
    sor(b, 102, "2", 0, 1, "100");
    const int k2 = fej(7, kD0);
    sor(k2, 103, "1", 1, 0, "0");
    KeszletKeres k = keres({1}, kD0);
    k.lista = 3;
    k.teljesseg = 1;
    KeszletLista l(&conn());
    ASSERT_TRUE(l.run(k).isEmpty());
    QStringList sorok;
    for (l.query().first(); !l.query().eof(); l.query().next())
        sorok << l.query().fieldByName("lang_0000040e").asString() + u'|' + l.query().fieldByName("keszlet").asDecimal().toString()
                     + u'|' + l.query().fieldByName("osszeg").asDecimal().toString();
    // The second category has just item 103 at −1, so it gives no line at all, not a negative one.
    EXPECT_EQ(sorok, (QStringList{"Gyümölcs|5|400"}));
    // "Aktív" leaves an inactive item out of its category
    exec("UPDATE tetel SET hasznalatban = 0 WHERE kod = 102");
    k.statusz = 1;
    ASSERT_TRUE(l.run(k).isEmpty());
    l.query().first();
    // Item 102 and its 2 pieces are gone, which leaves the 3 of item 100.
    EXPECT_EQ(l.query().fieldByName("keszlet").asDecimal().toString(), QStringLiteral("3"));
}

TEST_F(StockAtDateTest, NoWarehouseNoStatementAndTheFilterLine)
{
    KeszletLista l(&conn());
    KeszletKeres k = keres({}, kD0);
    // The missing choice is reported as a message and the query is never opened, so a caller has
    // to look at the message before reading rows.
    EXPECT_EQ(l.run(k), raktarKellUzenet());
    EXPECT_FALSE(l.query().isActive());
    k = keres({1, 2, 3}, kD0);
    k.teljesseg = 0;
    k.statusz = 1;
    // With every warehouse ticked the item list prints one general phrase instead of the names.
    EXPECT_EQ(keszletSzuroSor(k),
              QStringLiteral("Szűrő:Raktár: [minden raktár]  *  Elszámolás dátuma: 2024.03.01.  *  Tétel típus: Minden tétel  *  "
                             "Értékelés módja: Mérlegelt átlagáron  *  Engedély köteles: Minden tétel  *  "
                             "Teljesség: Csak készlettel rendelkezők  *  "
                             "Rendelés alatt álló tételek beszámítva a szükségletszámításba.  *  "
                             "Visszaigazolt (foglalt) tételek beszámítva a szükségletszámításba.  *  Státusz: Aktív"));
    k.lista = 2;
    k.rendelt = false;
    // The same three ticks are now written out by name, since the account summary does not use the
    // general phrase.
    EXPECT_TRUE(keszletSzuroSor(k).startsWith(QStringLiteral("Szűrő:Raktár: Központ, Bolt, Külső  *  ")));
    EXPECT_FALSE(keszletSzuroSor(k).contains(QStringLiteral("Visszaigazolt")));
}
