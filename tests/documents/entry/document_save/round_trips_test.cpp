// The round trips of the document entry's main roads, counted by a proxy
// between the data module and the server: a workstation far from its server
// waits one network delay per round trip, so these counts are what a typed
// line and a save cost there. The counts are exact: a change that adds a
// round trip to one of these roads shows here.

#include "proxied_fixture.h"

namespace savetest {
namespace {

// A line typed after the first (item, stock, prices, read in one exchange) and the save of a
// four-line invoice: the settings, BEGIN, the stock lock sent with the
// checks under it, the partner's row and the writers' columns, the header,
// its printed texts (header values, row), the lines, the line texts, the
// two numbers, their writing back, COMMIT. The first save of a program run
// reads the cash means' look-up table once more; a session's first save
// reads the writers' columns and the catalogue along with the lock, and a
// counter's first number of a year is taken by the same statement as any
// other: no other save costs more.
constexpr int kTypedLine = 1;
constexpr int kSave = 12;
constexpr int kFirstSave = kSave + 1;

class RoundTripsTest : public ProxiedSaveTest {};

TEST_F(RoundTripsTest, ATypedLineAndTheSaveOfAnInvoice)
{
    auto s = session(5);
    // The first line reads what every later one finds read.
    addLine(*s, Aru, "1");
    addLine(*s, Szolgaltatas, "1");
    EXPECT_EQ(roundTrips([&] { addLine(*s, Aru, "2"); }), kTypedLine);
    EXPECT_EQ(roundTrips([&] { addLine(*s, Szolgaltatas, "3"); }), kTypedLine);
    TBizonylat b;
    CloseLookup(dm(), QStringLiteral("penzeszkoz_nevek"));
    EXPECT_EQ(roundTrips([&] { b = save(*s); }), kFirstSave);
    EXPECT_NE(b.kod, 0);
    EXPECT_EQ(count("raktar_mozgas"), 4);

    auto next = session(5);
    addLine(*next, Aru, "1");
    addLine(*next, Szolgaltatas, "1");
    TBizonylat b2;
    EXPECT_EQ(roundTrips([&] { b2 = save(*next); }), kSave);
    EXPECT_NE(b2.kod, 0);
    EXPECT_EQ(count("raktar_mozgas"), 6);
}

} // namespace
} // namespace savetest
