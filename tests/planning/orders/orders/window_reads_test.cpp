// The small reads the order windows show beside their lists, by the rules
// alone: names of the filter codes (none for 0 or an unknown code), whether
// an item keeps stock, the user's settings and the warehouses in use.

#include "orders_fixture.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "planning/orders/rendeles_adatok.h"

namespace orderstest {
namespace {

using namespace planning::orders;

class WindowReadsTest : public OrdersTest {};

TEST_F(WindowReadsTest, NamesOfTheFilterCodes)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    struct Eset {
        QString (*olvas)(platform::db::Connection&, int);
        int kod;
        QString nev;
    };
    const Eset esetek[] = {
        {&tetelNev, 100, QStringLiteral("Áru")},      {&tetelNev, 0, QString()},   {&tetelNev, 999, QString()},
        {&partnerNev, 602, QStringLiteral("Béta")},   {&partnerNev, 0, QString()}, {&uzletkotoNev, 1, QStringLiteral("Ügynök Ödön")},
        {&uzletkotoNev, 0, QString()},
    };
    for (const Eset& e : esetek) EXPECT_EQ(e.olvas(c, e.kod), e.nev) << e.kod;
}

TEST_F(WindowReadsTest, ItemsWithoutStockAndTheUsersSettings)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    EXPECT_TRUE(keszletesTetel(c, 100));
    EXPECT_FALSE(keszletesTetel(c, 102)); // type 0
    EXPECT_EQ(tulajdonosAdoszam(c), QStringLiteral("12345676-2-13"));
    EXPECT_EQ(felhasznaloBeallitas(c, IniFunct::MainTable.UserId, "beszerzesiar_lathato"), QStringLiteral("1"));
    EXPECT_EQ(felhasznaloBeallitas(c, QStringLiteral("senki"), "beszerzesiar_lathato"), QString());
    // The warehouses in use, not warehouse 0, by type and name.
    QStringList nevek;
    for (const RaktarSor& r : hasznaltRaktarak(c)) nevek << QStringLiteral("%1 %2").arg(r.kod).arg(r.nev);
    EXPECT_EQ(nevek, (QStringList{QStringLiteral("1 Központ"), QStringLiteral("2 Telephely")}));
}

} // namespace
} // namespace orderstest
