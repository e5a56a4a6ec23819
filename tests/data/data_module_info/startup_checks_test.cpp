/*
 * Exercises start-up repairs and default lookups by damaging or adding database rows, calling a
 * dminfo function and reading the outcome back with SQL. The repair functions run twice, because a
 * second run must find the first run's work and add nothing. The lookups return a row's code, and
 * 0 when no row qualifies.
 */
#include "info_fixture.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"

TEST_F(InfoTest, PlaceholderCategoriesAreMarkedOrCreatedAndRemembered)
{
    // Level 3 loses only its mark and keeps its name, so its row can be marked again; level 2
    // loses the name too, so a new row has to be created.
    sql(QStringLiteral(
        "UPDATE tetel_fajtak SET ures = 0 WHERE fajta_kod = 3 AND ures = 1;"
        "UPDATE tetel_fajtak SET ures = 0, lang_0000040e = 'Régi' WHERE fajta_kod = 2 AND ures = 1;"));
    const int level3 = intScalar(QStringLiteral("SELECT kod FROM tetel_fajtak WHERE fajta_kod = 3 AND lang_0000040e = '< üres >'"));
    // Cleared so that the codes checked below must come from the call. The list is indexed by
    // level minus one: level 3 is at [2], level 2 at [1].
    IniFunct::MainTable.UresFajtaKod = {};
    dminfo::FajtaTeszt(mainConnectionOf(dm()));
    EXPECT_EQ(intScalar(QStringLiteral("SELECT count(*) FROM tetel_fajtak WHERE ures = 1")), 6);
    EXPECT_EQ(IniFunct::MainTable.UresFajtaKod[2], level3);
    EXPECT_EQ(intScalar(QStringLiteral("SELECT ures FROM tetel_fajtak WHERE kod = $1"), {level3}), 1);
    const int level2 = IniFunct::MainTable.UresFajtaKod[1];
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_0000040e FROM tetel_fajtak WHERE kod = $1 AND fajta_kod = 2 AND ures = 1"),
                     {level2}).toString(),
              "< üres >");
    dminfo::FajtaTeszt(mainConnectionOf(dm()));
    EXPECT_EQ(IniFunct::MainTable.UresFajtaKod[1], level2);
    // Six again after the second run, so the level 2 placeholder was not created twice.
    EXPECT_EQ(intScalar(QStringLiteral("SELECT count(*) FROM tetel_fajtak WHERE lang_0000040e = '< üres >'")), 6);
}

TEST_F(InfoTest, ForintRowIsRestoredOnce)
{
    // Renaming the row leaves no HUF for the check to find.
    sql(QStringLiteral("UPDATE deviza SET nev = 'HUX' WHERE nev = 'HUF'"));
    dminfo::DevizaCheckAndRebuild(mainConnectionOf(dm()));
    dminfo::DevizaCheckAndRebuild(mainConnectionOf(dm()));
    EXPECT_EQ(intScalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'HUF'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT megjegyzes FROM deviza WHERE nev = 'HUF'")).toString(), "Magyar forint");
}

TEST_F(InfoTest, CashPaymentMethodByDefaultThenByName)
{
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1);
    sql(QStringLiteral(
        "UPDATE fizetesmod SET alapertelmezett = 0;"
        "INSERT INTO fizetesmod (kod, lang_0000040e, keszpenzes, hatarido, halasztott_fizetesu) VALUES"
        "  (5, 'Házipénztár', 1, 0, 0), (6, 'Halasztott készpénz', 1, 8, 1);"));
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1); // neither is the default: the one named "Készpénz"
    sql(QStringLiteral("UPDATE fizetesmod SET alapertelmezett = 1 WHERE kod = 5"));
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 5);
    // With both candidates no longer cash, neither the default flag on 5 nor the name of 1 helps,
    // and the answer is 0.
    sql(QStringLiteral("UPDATE fizetesmod SET keszpenzes = 0 WHERE kod IN (1, 5)"));
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 0);
}

TEST_F(InfoTest, DefaultSupplierStatusIsThePermittedOneWithTheLowestCode)
{
    EXPECT_EQ(dminfo::GetDefaultISO_statusz(mainConnectionOf(dm())), 0);
    // Code 1 is the lowest but not permitted, so 2 wins over 3, whatever the insertion order.
    sql(QStringLiteral("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES"
                       " (3, 'Minősített', 1), (2, 'Elfogadott', 1), (1, 'Tiltott', 0)"));
    EXPECT_EQ(dminfo::GetDefaultISO_statusz(mainConnectionOf(dm())), 2);
}
