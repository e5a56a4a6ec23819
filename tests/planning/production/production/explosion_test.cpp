// The requirement of a sheet: the bill times the quantity, rounded; the free
// stock; the split over units; the final check.

#include "data/dm_connection.h"
#include "production_fixture.h"

namespace productiontest {
namespace {

// Tests how the product rows of a sheet become component needs, and when those needs may be
// booked. The database tests put stock in, let GyartasInditas::szukseglet fill a GyartasSzukseglet
// from a sheet, and then read its rows or ask ellenoriz(), which gives an error or nothing. Unit
// splits hang on the kod of a filled row, so the filling has to come before Egyed_feltoltes or
// setFelosztas. The bills are shared by the whole suite and clean() does not reset them, so a test
// that edits one has to put it back.
struct Kerekites {
    const char* termek;
    const char* beepulo;
    bool egeszre;
    const char* vart;
};

TEST(SzuksegletMennyiseg, RoundsToCentsOrUpToWholePieces)
{
    const Kerekites esetek[] = {
        {"3", "0.333", false, "1"},      // 0.999 to the cent
        {"2", "1.25", false, "2.5"},
        {"3", "0.333", true, "1"},
        {"2", "1.25", true, "3"},
        {"1", "0.125", false, "0.12"},   // half to even
        {"1", "0.135", false, "0.14"},
        {"1", "1.0002", true, "2"},      // a fraction above a ten-thousandth rounds up
        {"4", "0.5", true, "2"},
    };
    for (const Kerekites& c : esetek)
        EXPECT_EQ(szuksegletMennyiseg(D(c.termek), D(c.beepulo), c.egeszre), D(c.vart))
            << c.termek << " x " << c.beepulo << (c.egeszre ? " whole" : "");
}

class ExplosionTest : public ProductionTest {};

// Three Asztal need 3 × 4 = 12 Láb, 3 × 2 = 6 Csavar and 3 Lap, listed in falling quantity; the
// one Szék adds its own row of 2 Láb instead of raising the first Láb row.
TEST_F(ExplosionTest, OneLevelLargestFirstSkippingZeroWithFreeStock)
{
    stockUp();
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    GyartasInditas(dm()).szukseglet(lap({termek(200, 3), termek(201, 1)}), sz);
    // Stops the test here on a wrong count, because the loop below indexes four rows.
    ASSERT_EQ(sz.sorok().size(), 4);
    const struct {
        int tetel;
        const char* q;
        const char* szabad;
        int termek;
        int egyedi;
    } vart[] = {{101, "12", "40", 1, 0}, {102, "6", "20", 1, 1}, {100, "3", "10", 1, 0}, {101, "2", "40", 5, 0}};
    for (int i = 0; i < 4; ++i) {
        const SzuksegletSor& s = sz.sorok().at(i);
        EXPECT_EQ(s.tetelKod, vart[i].tetel) << i;
        EXPECT_EQ(s.mennyiseg, D(vart[i].q)) << i;
        EXPECT_EQ(s.szabad, D(vart[i].szabad)) << i;
        // Nothing in this test reserves stock, so the stock on hand and the free stock agree.
        EXPECT_EQ(s.keszlet, s.szabad) << i;
        EXPECT_EQ(s.keszaruKod, vart[i].termek) << i;
        EXPECT_EQ(s.egyedi, vart[i].egyedi) << i;
    }
    EXPECT_EQ(sz.sorok().at(0).nev, QStringLiteral("Láb"));
    // Festék (quantity 0) takes no part; Láb is needed 14 in all.
    EXPECT_EQ(sz.osszesIgeny(101), Decimal(14));
}

TEST_F(ExplosionTest, FreeStockIsTheMaterialWarehousesOnly)
{
    // Lap lies only in the finished-goods warehouse, Csavar nowhere.
    receipt(100, 5, 1000, 2);
    receipt(101, 40, 250);
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    GyartasInditas(dm()).szukseglet(lap({termek(200, 1)}), sz);
    ASSERT_EQ(sz.sorok().size(), 3);
    // Reading with a default of -1 tells a component that has no row from one whose free stock is
    // 0.
    QHash<int, Decimal> szabad;
    for (const SzuksegletSor& s : sz.sorok()) szabad.insert(s.tetelKod, s.szabad);
    EXPECT_EQ(szabad.value(100, D("-1")), Decimal(0));
    EXPECT_EQ(szabad.value(101, D("-1")), Decimal(40));
    EXPECT_EQ(szabad.value(102, D("-1")), Decimal(0));
}

TEST_F(ExplosionTest, OwnerOfWholePiecesRoundsUp)
{
    // Needs no restoring here: clean() sets the tax number back before the next test.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tulajdonos SET adoszam = '91963882-2-13'"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 0.333 WHERE kesztermek = 200 AND beepulo = 100"));
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    GyartasInditas(dm()).szukseglet(lap({termek(200, 3)}), sz);
    // The rows were already computed by szukseglet, so the bill can be restored before they are
    // checked.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 1 WHERE kesztermek = 200 AND beepulo = 100"));
    // Without this flag the loop would pass silently if Lap had no row.
    bool megvan = false;
    for (const SzuksegletSor& s : sz.sorok())
        if (s.tetelKod == 100) {
            megvan = true;
            EXPECT_EQ(s.mennyiseg, Decimal(1));
        }
    EXPECT_TRUE(megvan);
}

struct Ellenorzes {
    const char* nev;
    const char* labKeszlet;    // Láb bought in
    // An entry becomes a product row of its own; at 2 Láb a piece, {3} needs 6 and {3, 3} needs 12
    // over two rows.
    QList<int> termekek;       // Szék pieces per product row
    const char* hiba;          // empty: passes
};

TEST_F(ExplosionTest, FinalCheckAgainstTheComponentsWholeNeed)
{
    const Ellenorzes esetek[] = {
        {"free equals need", "6", {3}, ""},
        {"0.01 short", "5.99", {3}, "A \"Láb\" nevű tétel szabadkészlete nem elegendő, a bizonylat ezért nem zárható le!"},
        // 6 + 6 of one component against 10: each alone would pass.
        {"two products share", "10", {3, 3}, "A \"Láb\" nevű tétel szabadkészlete nem elegendő, a bizonylat ezért nem zárható le!"},
    };
    for (const Ellenorzes& c : esetek) {
        // SetUp cleans once per test, so without this the Láb of the earlier cases would add up
        // and hide the shortage.
        clean();
        receipt(101, D(c.labKeszlet), 250);
        QList<TermekSor> sorok;
        for (int q : c.termekek) sorok << termek(201, q);
        GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
        GyartasInditas(dm()).szukseglet(lap(sorok), sz);
        const auto hiba = sz.ellenoriz();
        if (QString::fromUtf8(c.hiba).isEmpty()) {
            EXPECT_FALSE(hiba) << c.nev;
        } else {
            // The error is dereferenced below, so a missing one has to end the test here.
            ASSERT_TRUE(hiba) << c.nev;
            EXPECT_EQ(hiba->uzenet, QString::fromUtf8(c.hiba)) << c.nev;
            EXPECT_EQ(hiba->cim, QStringLiteral("Forrás készlet hiány.")) << c.nev;
        }
    }
}

// The automatic split fills a row when a single unit can serve it; with two units to choose from,
// the choice is left to setFelosztas.
TEST_F(ExplosionTest, AutomaticSplitOnlyWhenOneUnitIsPossible)
{
    stockUp();
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    GyartasInditas(dm()).szukseglet(lap({termek(200, 1)}), sz);
    // Before: the unit-tracked row is marked and the check refuses it.
    const SzuksegletSor csavar = sz.sorok().at(1);
    ASSERT_EQ(csavar.tetelKod, 102);
    EXPECT_TRUE(sorMegjelenes(csavar).piros);
    ASSERT_TRUE(sz.ellenoriz());
    EXPECT_EQ(sz.ellenoriz()->uzenet,
              QStringLiteral("A \"Csavar\" nevű tétel egyedfelosztása csak részlegesen történt meg, a bizonylat ezért nem "
                             "zárható le!"));
    EXPECT_EQ(sz.ellenoriz()->cim, QStringLiteral("Részleges egyedfelosztás."));
    sz.Egyed_feltoltes();
    ASSERT_EQ(sz.egyedek().size(), 1);
    EXPECT_EQ(sz.egyedek().first().egyedi_azonosito, QStringLiteral("CS-1"));
    // The split takes the need of one Asztal, 2 Csavar, and not the 20 pieces the unit holds.
    EXPECT_EQ(sz.egyedek().first().Mennyiseg, Decimal(2));
    // The split points to its requirement row through rmKod.
    EXPECT_EQ(sz.egyedek().first().rmKod, csavar.kod);
    EXPECT_FALSE(sz.ellenoriz());

    // A second unit in stock: nothing is split, the mark goes, the check
    // still refuses.
    receipt(102, 5, 10, 1, {{QStringLiteral("CS-2"), Decimal(5)}});
    // A new requirement is filled so that the second unit is already in stock when it is computed.
    GyartasSzukseglet ketto(dm(), mainConnectionOf(dm()));
    GyartasInditas(dm()).szukseglet(lap({termek(200, 1)}), ketto);
    ketto.Egyed_feltoltes();
    EXPECT_TRUE(ketto.egyedek().isEmpty());
    EXPECT_FALSE(sorMegjelenes(ketto.sorok().at(1)).piros);
    EXPECT_TRUE(ketto.ellenoriz());

    // A split by hand that covers part only is refused; the whole passes.
    ketto.setFelosztas(ketto.sorok().at(1).kod, {{0, 0, QStringLiteral("CS-2"), Decimal(1)}});
    EXPECT_TRUE(ketto.ellenoriz());
    EXPECT_EQ(ketto.sorok().at(1).egyedMennyiseg, Decimal(1));
    // A second call replaces the row's split instead of adding to it: 1 from CS-2 and 1 from CS-1
    // make the needed 2, and two entries are left, not three.
    ketto.setFelosztas(ketto.sorok().at(1).kod,
                       {{0, 0, QStringLiteral("CS-2"), Decimal(1)}, {0, 0, QStringLiteral("CS-1"), Decimal(1)}});
    EXPECT_FALSE(ketto.ellenoriz());
    EXPECT_EQ(ketto.felosztas(ketto.sorok().at(1).kod).size(), 2);
}

// Works on a bare row without any stock behind it. Grey follows keszaruKod (1 is grey, 2 is not),
// and free stock equal to the need, 5 against 5, is not yet a shortage.
TEST_F(ExplosionTest, RowLookByProductStockAndSplit)
{
    SzuksegletSor s;
    s.mennyiseg = 5;
    s.szabad = 5;
    s.keszaruKod = 1;
    EXPECT_TRUE(sorMegjelenes(s).szurke);
    EXPECT_FALSE(sorMegjelenes(s).piros);
    s.keszaruKod = 2;
    s.szabad = D("4.99");
    EXPECT_FALSE(sorMegjelenes(s).szurke);
    EXPECT_TRUE(sorMegjelenes(s).piros);
    EXPECT_TRUE(sorMegjelenes(s).felkover);
    // Stock is now ample, but 4 of 5 pieces are split over units: the row is red without being
    // bold, which sets it apart from the shortage of 4.99 against 5 above.
    s.szabad = 10;
    s.egyedi = 1;
    s.egyedMennyiseg = 4;
    EXPECT_TRUE(sorMegjelenes(s).piros);
    EXPECT_FALSE(sorMegjelenes(s).felkover);
}

} // namespace
} // namespace productiontest
