// The round trips of a new invoice (kind, movement type, warehouse,
// partner) after a first document, counted by a proxy between the data
// module and the server: a workstation far from its server waits one network
// delay per round trip. The counts are exact.

#include "proxied_fixture.h"

namespace savetest {
namespace {

// The settings, look-up tables, dates and the partner's record and balance
// are asked together; the lists of the header's choices (work-sheet states,
// movement types, the two warehouse lists, cash desks) are read one by one.
constexpr int kNewInvoice = 8;

class NewInvoiceRoundTripsTest : public ProxiedSaveTest {
protected:
    // The far-workstation road's new invoice: kind, movement type, the
    // issuing warehouse, the partner.
    std::unique_ptr<DocumentSession> newInvoice(int partner = kVevo)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->pressTypeButton(5);
        s->FormShow();
        s->Timer5Timer();
        head(*s, "mozgasnem_kod", 6);
        head(*s, "forras_raktar_kod", 1);
        head(*s, "partner_kod", partner);
        s->model().FejMemoryTable.post();
        return s;
    }
};

TEST_F(NewInvoiceRoundTripsTest, ANewInvoiceAfterAFirstOne)
{
    newInvoice(); // the first document reads what every later one finds read
    EXPECT_EQ(roundTrips([&] { newInvoice(); }), kNewInvoice);
    // Another partner costs the same: its record and balance are asked
    // together as the last partner's were.
    std::unique_ptr<DocumentSession> other;
    EXPECT_EQ(roundTrips([&] { other = newInvoice(505); }), kNewInvoice);
    EXPECT_EQ(headValue(*other, "partner_nev").toString(), QStringLiteral("Saját cég"));
    EXPECT_EQ(headValue(*other, "partner_telepules").toString(), QStringLiteral("Budapest"));
    EXPECT_EQ(headValue(*other, "partner_iszam").toString(), QStringLiteral("1111"));
}

// A setting changed while a document is open (as a settings window saves
// it) applies from the next document, also when that one reads its
// settings ahead.
TEST_F(NewInvoiceRoundTripsTest, ASettingChangedMeanwhileAppliesFromTheNextDocument)
{
    newInvoice();
    auto open = newInvoice();
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 2 WHERE userid = 'admin'"));
    head(*open, "forras_raktar_kod", 2);
    head(*open, "forras_raktar_kod", 1);
    EXPECT_EQ(headValue(*open, "forras_raktar_kod").toInt(), 1) << "the open document keeps its settings";
    auto next = newInvoice();
    EXPECT_EQ(headValue(*next, "forras_raktar_kod").toInt(), 2);
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "UPDATE _setup SET kizarolagos_raktar = 0, kizarolagos_raktar_kod = 0 WHERE userid = 'admin'"));
    auto after = newInvoice();
    EXPECT_EQ(headValue(*after, "forras_raktar_kod").toInt(), 1);
}

} // namespace
} // namespace savetest
