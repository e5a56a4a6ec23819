// The item-name composition: parts told apart by digit, whatever the line
// names; which kinds a general change overwrites.

#include <algorithm>

#include <gtest/gtest.h>

#include "settings/tetel_megnevezes.h"

namespace {

TEST(ItemName, ACodeListsItsPartsFirstTickedAndTheRestUnticked)
{
    const QStringList lines{"Kód", "Sor 3", ""}; // a line named like a fixed part
    // The digits name the ticked parts in order and zeros fill up the nine places. "520000000"
    // thus gives 5 and 2 ticked, then the remaining seven unticked, starting with 1.
    const auto list = settings::olvasKod("520000000", lines);
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list[0].szamjegy, 5);
    EXPECT_EQ(list[1].szamjegy, 2);
    EXPECT_EQ(list[1].szoveg, "Kód");
    EXPECT_TRUE(list[0].bejelolt && list[1].bejelolt);
    EXPECT_FALSE(list[2].bejelolt);
    EXPECT_EQ(list[2].szamjegy, 1);
    EXPECT_EQ(settings::irKod(list), "520000000");
    const auto none = settings::olvasKod("000000000", lines);
    EXPECT_EQ(none.size(), 9);
    for (const auto& r : none) EXPECT_FALSE(r.bejelolt);
    EXPECT_EQ(settings::irKod(none), "000000000");
    // Blanks, letters and repeated digits are passed over: " 5 5x1" leaves 5 and 1, and the list
    // still has nine entries.
    EXPECT_EQ(settings::olvasKod(" 5 5x1", lines).size(), 9);
    EXPECT_EQ(settings::irKod(settings::olvasKod(" 5 5x1", lines)), "510000000");
}

TEST(ItemName, CodeMovedAboveNameGives510000000)
{
    auto list = settings::olvasKod("000000000", {"Sor 2", "Sor 3", "Sor 4"});
    // Ticks the two parts without changing their order, so 1 still stands before 5.
    for (auto& r : list) r.bejelolt = r.szamjegy == 1 || r.szamjegy == 5;
    const int kod = int(std::find_if(list.begin(), list.end(), [](const auto& r) { return r.szamjegy == 5; }) - list.begin());
    settings::mozgat(list, kod, 0);
    EXPECT_EQ(settings::irKod(list), "510000000");
    // A target beyond the end means the last place. Unticked rows in between leave no gap in the
    // code, so it reads 15 and then zeros.
    settings::mozgat(list, 0, 99); // released past the last item
    EXPECT_EQ(settings::irKod(list), "150000000");
}

TEST(ItemName, AGeneralChangeOverwritesKinds1To17And57Only)
{
    const QStringList codes = settings::felulirtKodOszlopok();
    // Kinds 1 to 17 make seventeen columns, and 57 is the eighteenth.
    EXPECT_EQ(codes.size(), 18);
    EXPECT_TRUE(codes.contains("tetel_megnevezes1"));
    EXPECT_TRUE(codes.contains("tetel_megnevezes17"));
    EXPECT_TRUE(codes.contains("tetel_megnevezes57"));
    for (const char* kept : {"tetel_megnevezes18", "tetel_megnevezes25", "tetel_megnevezes105"})
        EXPECT_FALSE(codes.contains(kept)) << kept;
    EXPECT_TRUE(settings::felulirtElvalasztoOszlopok().contains("tetel_megnevezes_delimiter57"));
}

} // namespace
