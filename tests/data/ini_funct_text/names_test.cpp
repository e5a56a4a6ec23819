/*
 * Checks the name tables and sentence builders of IniFunct that work without a database. Kind and
 * type numbers are looked up in small tables of pairs, with the number added to the failure
 * message because one loop covers many cases. The sentence builders get owner and warehouse names
 * directly.
 */
#include "data/ini_funct_names.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST(KindNames, DocumentKinds)
{
    // 0 gives a question mark, while numbers without a name give empty text. From 101 on the last
    // two digits match the plain kinds: 118 is the name of 18 behind a prefix. But 101 and 107 get
    // names of their own, although 1 and 7 share one, and 103 stays empty although 3 has a name.
    const std::pair<int, const char*> cases[] = {
        {0, "?"},
        {1, "Raktár mozgás"},
        {3, "Nyugtás eladás"},
        {5, "Számlás eladás"},
        {7, "Raktár mozgás"},
        {12, "Vevői rendelés (visszaigazolás)"},
        {16, "Előlegszámla"},
        {18, "Export számla"},
        {19, ""},
        {20, ""},
        {24, ""},
        {25, "Munkalap"},
        {26, ""},
        {-1, ""},
        {101, "Komissió -> Bevét"},
        {103, ""},
        {107, "Komissió -> Kiadás"},
        {118, "Komissió -> Export számla"},
        {120, ""},
    };
    for (const auto& [kind, name] : cases) EXPECT_EQ(IniFunct::GetBizonylatFajtaNev(kind), U(name)) << kind;
}

TEST(KindNames, WarehouseTypes)
{
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {1, "Saját raktár"}, {2, "Mobil raktár"}, {4, "Gyártó üzem raktár"},
        {5, "Saját kezelésű, idegen raktár"}, {6, ""},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(IniFunct::GetRaktarTipusNev(type), U(name)) << type;
}

TEST(OwnerTexts, TulajdonosLine)
{
    EXPECT_EQ(IniFunct::GetTulajdonosLine(U("Minta Kft."), U("Győr")), U("Tulajdonos: Minta Kft. - Győr"));
    EXPECT_EQ(IniFunct::GetTulajdonosLine(QString(), QString()), U("Tulajdonos:  - "));
}

TEST(OwnerTexts, MovementDescription)
{
    const QString owner = U("Minta Kft.");
    // Number 0 marks the partner side; its sentence part names no warehouse, so the name can stay
    // empty.
    const IniFunct::MovementWarehouse partner{0, {}};
    const IniFunct::MovementWarehouse kozponti{1, U("Központi")};
    const IniFunct::MovementWarehouse bolt{2, U("Bolt")};
    EXPECT_EQ(IniFunct::GetMovementDescription(owner, partner, bolt),
              U("Ez a mozgás egy partnercég raktárából a Minta Kft. \"Bolt\" raktárába mozgat tételeket."));
    EXPECT_EQ(IniFunct::GetMovementDescription(owner, kozponti, partner),
              U("Ez a mozgás a Minta Kft. \"Központi\" raktárából egy partnercég raktárába mozgat tételeket."));
    EXPECT_EQ(IniFunct::GetMovementDescription(owner, kozponti, bolt),
              U("Ez a mozgás a Minta Kft. \"Központi\" raktárából a Minta Kft. \"Bolt\" raktárába mozgat "
                "tételeket."));
    // With a partner on both sides no own warehouse is involved, and the result is empty text
    // instead of a sentence.
    EXPECT_TRUE(IniFunct::GetMovementDescription(owner, partner, partner).isEmpty());
}

} // namespace
