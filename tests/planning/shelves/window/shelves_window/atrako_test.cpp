// The shelf work overview: items to move onto their default shelf, and the
// picking documents not yet fully on shelves.

#include <QtTest/QTest>
#include <QtWidgets/QTableWidget>

#include "data/dm_connection.h"
#include "data/windows/master_editor/master_fixture.h"
#include "planning/shelves/polc_listak.h"
#include "planning/shelves/window/tetel_atrako_form.h"

using namespace planning::shelves;

namespace {

class ShelfWork : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("SET session_replication_role = replica"); // the rows as they stand, without the stock triggers
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (1, 'Központ'), (2, 'Telephely')");
        exec("INSERT INTO raktar_polc (polc_cim, sorrend) VALUES ('A1', 2), ('B1', 1)");
    }
    // An item with default shelf `polc`, its limits, `onShelf` on it and
    // `stock` in warehouse 1.
    void item(int kod, const char* polc, int min, int max, int onShelf, int stock)
    {
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, sor2, polc_cim, polc_cim_minimum_keszlet, "
                            "polc_cim_maximum_keszlet) VALUES (%1, 'Tétel %1', 'C-%1', '%2', %3, %4)")
                 .arg(kod)
                 .arg(QLatin1String(polc))
                 .arg(min)
                 .arg(max));
        exec(QStringLiteral("INSERT INTO tetel_raktar_polc (tetel_kod, raktar_kod, polc_cim, mennyiseg) VALUES (%1, 1, '%2', %3)")
                 .arg(kod)
                 .arg(QLatin1String(polc))
                 .arg(onShelf));
        exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet) VALUES (%1, 1, %2)").arg(kod).arg(stock));
    }
    QString moves()
    {
        QStringList out;
        for (const AtrakoSor& s : PolcListak::atrakolista(conn()))
            out << QStringLiteral("%1:%2>%3:%4").arg(s.kod).arg(s.polcrol, s.polcraAtrakni, s.mennyisegAtrakni.toString());
        return out.join(u' ');
    }
};

TEST_F(ShelfWork, TheMoveListNeedsRoomBelowTheMinimumAndStockForTheMaximum)
{
    item(10, "A1", 5, 20, 3, 20); // listed: 17 to move
    item(11, "A1", 5, 20, 3, 19); // stock below the maximum
    item(12, "B1", 5, 5, 0, 50);  // minimum equals maximum
    item(13, "B1", 5, 20, 6, 50); // enough on the shelf
    item(14, "B1", 2, 9, 1, 9);   // listed, first by the walk: 8 to move
    // The shelf to take from: warehouse 1 only, other than the default, holding enough.
    exec("INSERT INTO tetel_raktar_polc (tetel_kod, raktar_kod, polc_cim, mennyiseg) VALUES "
         "(10, 2, 'Z9', 100), (10, 1, 'C1', 10), (10, 1, 'C2', 17)");
    EXPECT_EQ(moves(), QStringLiteral("14:>B1:8 10:C2>A1:17"));
}

TEST_F(ShelfWork, PickingDocumentsStayUntilEveryLineIsOnItsShelves)
{
    exec("INSERT INTO partner (kod, nev) VALUES (500, 'Vevő Kft')");
    exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, raktar_mozgas_bizonylat, partner_kod, forras_raktar_kod, "
         "cel_raktar_kod, megjegyzes) VALUES (1, 105, 'K-1  ', 500, 1, 0, 'Sürgős, délelőtt szállítani'), "
         "(2, 101, 'B-1', 500, 0, 1, ''), (3, 105, 'K-2', 500, 1, 0, '')");
    exec("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_postacim_nev, partner_postacim_telepules, partner_postacim_cim, "
         "partner_postacim_iszam, partner_postacim_orszag) VALUES (1, 'Raktár', 'Szeged', 'Fő u. 1', '6720', 'Magyarország'), "
         "(2, '', '', '', '', ''), (3, '', '', '', '', '')");
    exec("INSERT INTO raktar_mozgas (kod, fej_kod, tetel_kod, mennyiseg) VALUES (11, 1, 0, 2), (12, 1, 0, 3), (21, 2, 0, 1), "
         "(31, 3, 0, 1)");
    exec("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES (11, 'A1', 1), (11, 'B1', 1), (31, 'A1', 1)");
    const QList<KomissioSor> ki = PolcListak::kiadasKomissiok(conn());
    ASSERT_EQ(ki.size(), 1); // K-2 is fully on its shelves
    EXPECT_EQ(ki[0].raktarMozgasBizonylat, QStringLiteral("K-1"));
    EXPECT_EQ(ki[0].partnerNev, QStringLiteral("Vevő Kft (Raktár)"));
    EXPECT_EQ(ki[0].tetel, 2);
    EXPECT_EQ(ki[0].tetelOk, 1); // the line without shelf rows is not
    EXPECT_EQ(ki[0].megjegyzesRovid, QStringLiteral("Sürgős, délelőt..."));
    EXPECT_EQ(ki[0].szallitasicim, QStringLiteral("Szeged, Fő u. 1 (6720)"));
    EXPECT_EQ(ki[0].keszlethianyosTetelekSzama, 1);
    const QList<KomissioSor> be = PolcListak::bevetKomissiok(conn());
    ASSERT_EQ(be.size(), 1);
    EXPECT_EQ(be[0].bizonylatKod, 2);

    Ttetel_atrakoForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.KiadasGrid->rowCount(), 1);
    EXPECT_EQ(f.BevetGrid->rowCount(), 1);
    f.close();
    EXPECT_EQ(f.KiadasGrid->rowCount(), 0);
}

} // namespace
