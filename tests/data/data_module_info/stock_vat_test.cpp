/*
 * Checks VAT code lookup and stock queries against a real database through the InfoTest fixture.
 * The VAT functions find a row by its flags and create it if it is missing, so the tests call them
 * repeatedly, on a reduced table and from two sessions at once. The stock tests load one shared
 * script, kStock, and compare current, dated and per-unit quantities with sums that can be done by
 * hand. The last tests cover the register of unique items, the bill of materials and the choice of
 * the single warehouse.
 */
#include <thread>

#include "info_fixture.h"
#include "data/z_query.h"
#include "data/stock_lookups.h"
#include "data/vat_rates.h"
#include "data/dm_connection.h"
#include "data/dm.h"
#include "support/test_dm.h"

using platform::Decimal;

// ---- Special VAT rates ------------------------------------------------------------------------

TEST_F(InfoTest, SpecialRatesAreFoundByTheirFlagsAndCreatedOnce)
{
    // The seed has the exempt, export and reverse-charge rows; row 0 means
    // "no VAT code" and the subject-exempt row is not a plain 0 % rate.
    EXPECT_EQ(dmvat::GetEUsMentesAFAKulcs(mainConnectionOf(dm())), 6);
    EXPECT_EQ(dmvat::Get3OrszagbeliMentesAFAKulcs(mainConnectionOf(dm())), 7);
    // Item code 0 means no particular item, so the general reverse-charge row is returned.
    EXPECT_EQ(dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), 0), 8);

    const int nulla = dmvat::Get0AFAKulcs(mainConnectionOf(dm()));
    // The code lies above the exempt, export and reverse-charge rows 6 to 8, which shows that none
    // of them was taken for the plain 0 % rate.
    EXPECT_GT(nulla, 8);
    EXPECT_EQ(dmvat::Get0AFAKulcs(mainConnectionOf(dm())), nulla);
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_0000040e FROM afa_kulcs WHERE kod = $1"), {nulla}).toString(),
              "0%-os ÁFA");
    // Counts rows with rate 0 and every special flag off, leaving out row 0. One row after two
    // calls means that the second call reused what the first had created.
    EXPECT_EQ(intScalar(QStringLiteral("SELECT count(*) FROM afa_kulcs WHERE afakulcs = 0 AND mentes = 0"
                                       " AND targyi_adomentes = 0 AND eus_tagorszagbeli_ertekesiteshez = 0"
                                       " AND harmadik_orszagbeli_ertekesiteshez_am = 0 AND forditott_adozas = 0"
                                       " AND kod <> 0")),
              1);
}

TEST_F(InfoTest, SpecialRatesOnAnEmptyTableGetTheirNames)
{
    // Takes away the seeded special rows, so each first call below must create its row and each
    // repeated call must find it by its flags.
    sql(QStringLiteral("DELETE FROM afa_kulcs WHERE kod BETWEEN 5 AND 8"));
    const int eu = dmvat::GetEUsMentesAFAKulcs(mainConnectionOf(dm()));
    const int harmadik = dmvat::Get3OrszagbeliMentesAFAKulcs(mainConnectionOf(dm()));
    const int forditott = dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), 0);
    EXPECT_EQ(dmvat::GetEUsMentesAFAKulcs(mainConnectionOf(dm())), eu);
    EXPECT_EQ(dmvat::Get3OrszagbeliMentesAFAKulcs(mainConnectionOf(dm())), harmadik);
    EXPECT_EQ(dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), 0), forditott);
    auto name = [this](int kod) {
        return scalar(QStringLiteral("SELECT lang_0000040e FROM afa_kulcs WHERE kod = $1"), {kod}).toString();
    };
    EXPECT_EQ(name(eu), "ÁFA mentes (vevő /országa törvényei szerinti/ adófizetésre kötelezett)");
    EXPECT_EQ(name(harmadik), "Mentes az adó alól, igazoltan külföldön teljesített áru vagy szolgáltatás miatt");
    EXPECT_EQ(name(forditott), "Fordított adózás /Áfa tv. 142.§ (1) b./ szerint adózó tétel(ek)");
    // The flag must be stored along with the name, since later lookups go by the flag.
    EXPECT_EQ(intScalar(QStringLiteral("SELECT forditott_adozas FROM afa_kulcs WHERE kod = $1"), {forditott}), 1);
}

TEST_F(InfoTest, ItemsOwnReverseChargeCodeOnlyWhenItIsOne)
{
    // Item 1 points to code 20, which has the reverse-charge flag; item 2 points to code 1, an
    // ordinary rate. Only the first may override the general code 8.
    sql(QStringLiteral(
        "INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) VALUES (20, 0, 'FAD saját', 1);"
        "INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, forditottado_kulcs) VALUES"
        "  (1, 'Saját kulcsos', 1, 20), (2, 'Rendes kulcsos', 1, 1);"));
    EXPECT_EQ(dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), 1), 20);
    EXPECT_EQ(dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), 2), 8); // a 27 % rate is no reverse-charge code
}

TEST_F(InfoTest, TwoSessionsMissingTheRateCreateItOnce)
{
    // Both sessions must start without the row, otherwise neither would try to create it.
    sql(QStringLiteral("DELETE FROM afa_kulcs WHERE kod = 6"));
    testsupport::TestDm& own = *t;
    // A second TDM with the same connection parameters gives the thread a session of its own; the
    // first session's open transaction would not be separate on a shared connection.
    testsupport::OwnedDm secondDm(mainConnectionOf(own.dm()).params());
    TDM& second = secondDm.dm();

    // The first session creates the row inside its own transaction and holds it.
    mainConnectionOf(dm()).begin();
    // Still uncommitted, so the other session cannot see this row and has to be held back until
    // the commit.
    const int first = dmvat::GetEUsMentesAFAKulcs(mainConnectionOf(dm()));
    int other = 0;
    // The thread writes to other by reference, so the value may be read only after join().
    std::thread th([&] { other = dmvat::GetEUsMentesAFAKulcs(mainConnectionOf(second)); });
    // The pause gives the thread time to reach its wait before the commit. If it starts later, it
    // simply finds the committed row and the expected result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the second waits for the first
    mainConnectionOf(dm()).commit();
    th.join();
    EXPECT_EQ(other, first);
    EXPECT_EQ(intScalar(QStringLiteral("SELECT count(*) FROM afa_kulcs WHERE eus_tagorszagbeli_ertekesiteshez = 1")),
              1);
}

// ---- Stock ---------------------------------------------------------------------------------------

namespace {

// Movement 1 brings 10 into warehouse 1, movement 2 takes 4 from there to warehouse 2, and
// movement 3 moves 3 within warehouse 2. That leaves 10 - 4 = 6 in warehouse 1, 0 + 4 + 3 - 3 = 4
// in warehouse 2, and 10 in all. The three dates let the dated queries cut between the movements.
// The unique units are entered directly with their own quantities, where free is quantity less
// reserved, as in 1 - 0.25 = 0.75.
const char* const kStock =
    "UPDATE _setup_main SET minusz_keszlet = 1;"
    "INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (1, 'Fő'), (2, 'Bolt');"
    "INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, egyedi) VALUES (1, 'Csavar', 1, 1);"
    "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, mozgasnem_kod, datum) VALUES"
    "  (1, 1, 1, '2024-01-10'), (2, 2, 3, '2024-01-20'), (3, 2, 3, '2024-01-25');"
    "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod) VALUES"
    "  (1, 1, 10, 0, 1), (2, 1, 4, 1, 2), (3, 1, 3, 2, 2);"
    "INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (10, 'SN-1'), (11, 'SN-2');"
    "INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, foglalt, szabad)"
    "  VALUES (1, 1, 10, 1, 0.25, 0.75), (1, 2, 11, 2, 1, 1);";

} // namespace

TEST_F(InfoTest, StockOfOneOrAllWarehouses)
{
    sql(QString::fromUtf8(kStock));
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 1, 1, false), Decimal(6));
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 1, 2, false), Decimal(4));
    // Warehouse 0 and -1 both mean all warehouses: 6 + 4 = 10.
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 1, 0, false), Decimal(10));
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 1, -1, false), Decimal(10));
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 1, 0, true), Decimal(10));
    // An unknown item gives zero, not an error.
    EXPECT_EQ(dmstock::GetKeszlet(mainConnectionOf(dm()), 99, 0, false), Decimal(0));
}

TEST_F(InfoTest, StockAtADateFromTheLines)
{
    sql(QString::fromUtf8(kStock));
    const QDateTime end(QDate(2024, 1, 31), QTime(0, 0));
    EXPECT_EQ(dmstock::Get_Keszlet(mainConnectionOf(dm()), 1, 1, end), Decimal(6));
    EXPECT_EQ(dmstock::Get_Keszlet(mainConnectionOf(dm()), 1, 2, end), Decimal(4)); // the line within warehouse 2 nets to nothing
    // On 15 January only the first movement counts, so warehouse 1 still has all 10 and warehouse
    // 2 has nothing. Before the first movement the stock is 0.
    EXPECT_EQ(dmstock::Get_Keszlet(mainConnectionOf(dm()), 1, 1, QDateTime(QDate(2024, 1, 15), QTime(0, 0))), Decimal(10));
    EXPECT_EQ(dmstock::Get_Keszlet(mainConnectionOf(dm()), 1, 2, QDateTime(QDate(2024, 1, 15), QTime(0, 0))), Decimal(0));
    EXPECT_EQ(dmstock::Get_Keszlet(mainConnectionOf(dm()), 1, 1, QDateTime(QDate(2023, 1, 1), QTime(0, 0))), Decimal(0));
}

TEST_F(InfoTest, StockOfUniqueUnits)
{
    sql(QString::fromUtf8(kStock));
    TTetelEgyediKeszlet k;
    dmstock::GetTetelEgyediKeszlet(mainConnectionOf(dm()), QStringLiteral("SN-1"), 1, 1, k);
    EXPECT_EQ(k.mennyiseg, Decimal(1));
    EXPECT_EQ(k.foglalt, dec("0.25"));
    EXPECT_EQ(k.szabad, dec("0.75"));

    // Starts with recognisable values in the reserved and free fields, to show what the function
    // leaves alone when it finds no stock row.
    TTetelEgyediKeszlet other{Decimal(), Decimal(7), Decimal(8)};
    dmstock::GetTetelEgyediKeszlet(mainConnectionOf(dm()), QStringLiteral("SN-1"), 1, 2, other);
    // Negative quantities are status codes: -1 when the identifier exists but has no row for that
    // item and warehouse, -2 when the identifier itself is unknown. Callers must test for them
    // before calculating with the quantity.
    EXPECT_EQ(other.mennyiseg, Decimal(-1));
    EXPECT_EQ(other.foglalt, Decimal(7)); // kept
    dmstock::GetTetelEgyediKeszlet(mainConnectionOf(dm()), QStringLiteral("SN-9"), 1, 1, other);
    EXPECT_EQ(other.mennyiseg, Decimal(-2));

    TTetelEgyediKeszlet all;
    dmstock::GetTetelEgyediOsszesKeszlet(mainConnectionOf(dm()), 1, all);
    // Sums SN-1 and SN-2 over both warehouses: 1 + 2 = 3, reserved 0.25 + 1 = 1.25, free 0.75 + 1
    // = 1.75.
    EXPECT_EQ(all.mennyiseg, Decimal(3));
    EXPECT_EQ(all.foglalt, dec("1.25"));
    EXPECT_EQ(all.szabad, dec("1.75"));
    dmstock::GetTetelEgyediOsszesKeszlet(mainConnectionOf(dm()), 99, all);
    // For an item without units the total is set to 0, replacing the 3 from the call before; no
    // negative code is used here.
    EXPECT_EQ(all.mennyiseg, Decimal(0));
}

TEST_F(InfoTest, UniqueItemRegister)
{
    EXPECT_EQ(dmstock::AddTetelEgyediInfo(mainConnectionOf(dm()), QStringLiteral("LOT-7"), QStringLiteral("A"), QDate(2024, 5, 6), 3,
                                          QStringLiteral("I."), 4, QStringLiteral("első")),
              1);
    // The identifier is already registered, so the call returns 0 and the first record stays as it
    // was; the checks below still find shift "A" and the first remark.
    EXPECT_EQ(dmstock::AddTetelEgyediInfo(mainConnectionOf(dm()), QStringLiteral("LOT-7"), QStringLiteral("B"), QDate(2025, 1, 1), 0,
                                          QString(), 0, QStringLiteral("második")),
              0);
    TTetelEgyediInfo i;
    dmstock::GetTetelEgyediInfo(mainConnectionOf(dm()), QStringLiteral("LOT-7"), false, i);
    EXPECT_GT(i.kod, 0);
    EXPECT_EQ(i.muszak, "A");
    EXPECT_EQ(i.megjegyzes, "első");
    EXPECT_EQ(i.gyartas_datum, QDate(2024, 5, 6));

    TTetelEgyediInfo byKey;
    dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(dm()), i.kod, byKey);
    EXPECT_EQ(byKey.egyedi_azonosito, "LOT-7");
    dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(dm()), 999999, byKey);
    // byKey held a found record before this call, so a failed lookup must overwrite kod with -1.
    EXPECT_EQ(byKey.kod, -1);

    TTetelEgyediInfo missing;
    // With false the lookup only reports -1; with true, as below, it registers the identifier and
    // uses the server's current date as the production date.
    dmstock::GetTetelEgyediInfo(mainConnectionOf(dm()), QStringLiteral("NEW-1"), false, missing);
    EXPECT_EQ(missing.kod, -1);
    TTetelEgyediInfo created;
    dmstock::GetTetelEgyediInfo(mainConnectionOf(dm()), QStringLiteral("NEW-1"), true, created);
    EXPECT_GT(created.kod, 0);
    EXPECT_EQ(created.gyartas_datum, scalar(QStringLiteral("SELECT current_date")).toDate());
}

TEST_F(InfoTest, BillOfMaterialsAndWarehouseSetUp)
{
    // Component 999 has no row in tetel, so of the three lines of product 1 only two are counted.
    sql(QStringLiteral(
        "INSERT INTO tetel (kod, lang_0000040e, afa_kulcs) VALUES (1, 'Asztal', 1), (2, 'Lap', 1), (3, 'Láb', 1);"
        "INSERT INTO gyartas (kesztermek, beepulo, mennyiseg) VALUES (1, 2, 1), (1, 3, 4), (1, 999, 9);"));
    EXPECT_EQ(dm().GetGyartas(1), 2);
    TZReadOnlyQuery* q = dm().GetGyartasSQL();
    // Reads the query that GetGyartas(1) has just filled, so it must come before GetGyartas(2),
    // which replaces the result. Láb comes first although its line was inserted second.
    q->first();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nev")).asString(), "Láb");
    EXPECT_EQ(q->fieldByName(QStringLiteral("afakulcs")).asString(), "27%");
    EXPECT_EQ(dm().GetGyartas(2), 0);

    EXPECT_FALSE(dmstock::egy_raktar_egy_egysegar_teszt(mainConnectionOf(dm()))); // no warehouse yet, two price kinds
    EXPECT_EQ(dmstock::egy_raktar_kod(mainConnectionOf(dm())), 0);
    // One warehouse is added and one price kind removed, which meets both halves of the condition.
    sql(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (3, 'Egy');"
                       "DELETE FROM egysegarak WHERE kod = 2;"));
    EXPECT_TRUE(dmstock::egy_raktar_egy_egysegar_teszt(mainConnectionOf(dm())));
    // Now there are two warehouses, and the row in _setup ties the user anna to the second one,
    // code 5.
    sql(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (5, 'Kettő');"
                       "INSERT INTO _setup (userid, kizarolagos_raktar_kod) VALUES ('anna', 5);"));
    IniFunct::MainTable.UserId = QStringLiteral("anna");
    EXPECT_EQ(dmstock::egy_raktar_kod(mainConnectionOf(dm())), 3); // not the customer: the user's warehouse does not count
    // Changing the owner's tax number is the only difference from the call before, and it makes
    // the user's own warehouse 5 take effect instead of 3.
    sql(QStringLiteral("UPDATE tulajdonos SET adoszam = '90851764-2-13'"));
    EXPECT_EQ(dmstock::egy_raktar_kod(mainConnectionOf(dm())), 5);
}
