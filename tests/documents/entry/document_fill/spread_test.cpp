// The total modifier and the shipping-cost split over the lines, hidden.

#include "price_fixture.h"

#include "data/bizonylat.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

using documents::entry::SzallitasFelosztas;
using documents::entry::VegosszegModosito;

// The total modifier and the shipping split both divide by a sum, and both give this message when
// that sum is zero.
const QString kNullasAlap = QStringLiteral("A felosztás nem végezhető el: az alap összege nulla.");

class SpreadTest : public PriceTest {
protected:
    // Splits `koltseg` forints over the lines.
    static bool split(DocumentSession& s, const char* koltseg, bool mennyiseg)
    {
        // FormShow loads the cost and partner already kept in the header, so it has to run before
        // the fields below are set, or it would put the stored values over them. Felosztas reads
        // the fields only when it is called, and its result says whether the split was carried
        // out.
        SzallitasFelosztas f(s);
        f.FormShow();
        f.setPartner(kFuvarozo);
        f.bizonylatszam = QStringLiteral("FUV-1");
        f.koltseg = D(koltseg);
        f.mennyisegAlapjan = mennyiseg;
        return f.Felosztas();
    }
};

TEST_F(SpreadTest, TotalModifierScalesEveryLine)
{
    auto s = session(5);
    ASSERT_EQ(s->profile().amountField, QStringLiteral("netto_egysegar"));
    // On this document the last argument is a unit price: 3 × 33.33 = 99.99, and with 900.01 that
    // makes a round total of 1000.
    addLine(*s, Aru, "3", "33.33");
    addLine(*s, Aru, "1", "900.01");
    ASSERT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("1000"));

    VegosszegModosito m(*s, QStringLiteral("netto_arbevetel_vegosszeg"));
    m.FormShow();
    EXPECT_EQ(m.cimke, QStringLiteral("Nettó végösszeg:"));
    EXPECT_EQ(m.kiindulo, D("1000"));
    EXPECT_EQ(m.oldal, VegosszegModosito::Oldal::Vegosszeg);
    m.kedvezmeny = D("10");
    // Setting the discount alone changes nothing else. This handler derives the new total from the
    // starting one: 1000 less 10 % is 900.
    m.kedvezmenyValtozott();
    EXPECT_EQ(m.ujOsszeg, D("900"));
    std::vector<std::pair<int, int>> lepesek;
    ASSERT_TRUE(m.Modositas([&](int n, int db) { lepesek.emplace_back(n, db); }));
    // Each price × 0.9 at two decimals: 29.997 -> 30, 810.009 -> 810.01;
    // the total follows the lines, not the typed 900.
    EXPECT_EQ(column(*s, "netto_egysegar"), (std::vector<Decimal>{D("30"), D("810.01")}));
    // The header total is summed again from the rounded prices: 3 × 30 + 810.01 = 900.01.
    s->lines().RefreshOsszeg();
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("900.01"));
    // The progress callback gets the line's number, counted from 1, and the number of lines.
    EXPECT_EQ(lepesek, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    VegosszegModosito b(*s, QStringLiteral("brutto_arbevetel_vegosszeg"));
    b.FormShow();
    EXPECT_EQ(b.cimke, QStringLiteral("Bruttó (fizetendő) végösszeg:"));
}

TEST_F(SpreadTest, TotalModifierFromTheListPriceInGrossEntry)
{
    auto s = session(5);
    // This click turns price entry from net to gross, so the 80 typed below is a gross price.
    s->lines().Label_osszegClick();
    ASSERT_EQ(s->profile().amountField, QStringLiteral("brutto_egysegar"));
    addLine(*s, Olcso, "2", "80");
    VegosszegModosito m(*s, QStringLiteral("brutto_arbevetel_vegosszeg"));
    m.FormShow();
    // With the list price chosen as the base, the typed 80 plays no part: 54 is 90 % of a list
    // price of 60, while 10 % off the typed price would have given 72.
    m.oldal = VegosszegModosito::Oldal::Listaar;
    m.listaarKedvezmeny = D("10");
    ASSERT_TRUE(m.Modositas());
    // The net list price less 10 %, put into the gross field as it is.
    EXPECT_EQ(lineDec(*s, "brutto_egysegar"), D("54"));
}

TEST_F(SpreadTest, TotalModifierRefusals)
{
    // A document without a total has nothing to scale from.
    {
        auto s = session(5);
        // A quantity of 0 makes the total 0 although the line has a price, so there is no ratio
        // between the new total and the old one.
        addLine(*s, Aru, "0", "100");
        VegosszegModosito m(*s, QStringLiteral("netto_arbevetel_vegosszeg"));
        m.FormShow();
        m.ujOsszeg = D("50");
        m_boxes.expect(kNullasAlap);
        EXPECT_FALSE(m.Modositas());
        EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    }
    // A line refused half-way: the lines before it are put back too.
    {
        auto s = session(5);
        addLine(*s, Aru, "2", "100");
        // The advance line counts as -50, so the total is 2 × 100 - 50 = 150.
        addLine(*s, Eloleg, "-50", "1");
        ASSERT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("150"));
        VegosszegModosito m(*s, QStringLiteral("netto_arbevetel_vegosszeg"));
        m.FormShow();
        // Going from 150 to -150 multiplies each price by -1. The first line can take that, but
        // the advance line would become -50 × -1 = 50, a positive amount, and is refused after the
        // first line has already been changed.
        m.ujOsszeg = D("-150");
        m_boxes.expect(QStringLiteral("Előleg beszámításkor az előleg típusú tétel csak negatív végösszeggel kerülhet!"));
        EXPECT_FALSE(m.Modositas());
        // No line may be left in edit after the refusal, and prices, quantities and the header
        // total must all be as they were before the call.
        EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(column(*s, "netto_egysegar"), (std::vector<Decimal>{D("100"), D("1")}));
        EXPECT_EQ(column(*s, "mennyiseg"), (std::vector<Decimal>{D("2"), D("-50")}));
        EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("150"));
    }
}

TEST_F(SpreadTest, ShippingSharesByValueAndByQuantity)
{
    struct Case {
        const char* what;
        bool mennyiseg;
        std::vector<std::pair<const char*, const char*>> sorok; // quantity, amount
        const char* koltseg;
        std::vector<const char*> reszek;
    };
    // By quantity, 3000 is shared 1 : 2. By value it is shared 100 : 300, so the first line gets
    // 3000 × 100 / 400 = 750. In the last case each third rounds to 333.33, and the last line
    // takes 1000 - 666.66 = 333.34, so that the shares add up to the cost exactly.
    const std::vector<Case> cases = {
        {"by quantity", true, {{"1", "100"}, {"2", "100"}}, "3000", {"1000", "2000"}},
        {"by value", false, {{"1", "100"}, {"1", "300"}}, "3000", {"750", "2250"}},
        {"the rest on the last line", false, {{"1", "100"}, {"1", "100"}, {"1", "100"}}, "1000",
         {"333.33", "333.33", "333.34"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own document, so no share or header value is left over from the case
        // before.
        auto s = session(1);
        for (const auto& [q, a] : c.sorok) addLine(*s, Aru, q, a);
        ASSERT_TRUE(split(*s, c.koltseg, c.mennyiseg));
        std::vector<Decimal> elvart;
        for (const char* r : c.reszek) elvart.push_back(D(r));
        EXPECT_EQ(column(*s, "netto_osszeg_szallitas"), elvart);
        // No exchange rate is set here, so the forint cost and the cost in the document's currency
        // are the same.
        EXPECT_EQ(headDec(*s, "szallitas_netto_osszeg_huf"), D(c.koltseg));
        EXPECT_EQ(headDec(*s, "szallitas_netto_osszeg"), D(c.koltseg));
        EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("szallitas_partner_kod")).asInteger(), kFuvarozo);
        EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("szallitas_bizonylat")).asString(), QStringLiteral("FUV-1"));
        EXPECT_TRUE(SzallitasFelosztas::vanKoltseg(*s));
    }
}

TEST_F(SpreadTest, SplittingAgainReplacesTheShares)
{
    auto s = session(1);
    addLine(*s, Aru, "1", "100");
    addLine(*s, Aru, "1", "300");
    ASSERT_TRUE(split(*s, "3000", false));
    // The first split gave 750 and 2250. The second must take these out before adding its own 100
    // and 300; otherwise the first line would come to 100 + 750 + 100 = 950 and not to 200.
    ASSERT_TRUE(split(*s, "400", false));
    EXPECT_EQ(column(*s, "netto_osszeg_szallitas"), (std::vector<Decimal>{D("100"), D("300")}));
    EXPECT_EQ(column(*s, "netto_osszeg"), (std::vector<Decimal>{D("200"), D("600")}));
    // The receipt's unit prices carry the share.
    EXPECT_EQ(column(*s, "netto_egysegar"), (std::vector<Decimal>{D("200"), D("600")}));
    // A fresh object has to find the last split in the header: the cost, and the partner's name
    // from its stored code.
    SzallitasFelosztas f(*s);
    f.FormShow();
    EXPECT_EQ(f.koltseg, D("400"));
    EXPECT_EQ(f.partnerNev, QStringLiteral("Fuvar Kft"));
    EXPECT_EQ(f.koltsegCimke, QStringLiteral("Szállítási költség nettó:"));
}

TEST_F(SpreadTest, EuroDocumentSpreadsTheConvertedCost)
{
    auto s = session(1);
    head(*s, "deviza_nev", QStringLiteral("EUR"));
    head(*s, "deviza_arfolyam", QVariant::fromValue(D("400")));
    s->model().FejMemoryTable.post();
    addLine(*s, Aru, "1", "100");
    // The cost is given in forints and divided by the rate: 4000 / 400 = 10 euros, all of it on
    // the only line.
    ASSERT_TRUE(split(*s, "4000", false));
    EXPECT_EQ(headDec(*s, "szallitas_netto_osszeg_huf"), D("4000"));
    EXPECT_EQ(headDec(*s, "szallitas_netto_osszeg"), D("10"));
    EXPECT_EQ(lineDec(*s, "netto_osszeg_szallitas"), D("10"));
}

TEST_F(SpreadTest, NothingToSplitByChangesNothing)
{
    auto s = session(1);
    addLine(*s, Aru, "1", "0");
    addLine(*s, Aru, "1", "0");
    m_boxes.expect(kNullasAlap);
    // Split by value, both amounts are 0 and there is nothing to share by. By quantity the same
    // lines would have had a base of 2.
    EXPECT_FALSE(split(*s, "1000", false));
    EXPECT_EQ(column(*s, "netto_osszeg_szallitas"), (std::vector<Decimal>{D("0"), D("0")}));
    // The split was given a partner and a cost, but neither may reach the header when it is
    // refused.
    EXPECT_EQ(headDec(*s, "szallitas_netto_osszeg_huf"), D("0"));
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("szallitas_partner_kod")).asInteger(), 0);
    EXPECT_FALSE(SzallitasFelosztas::vanKoltseg(*s));
}

TEST_F(SpreadTest, SavedReceiptHoldsTheShareInItsPrices)
{
    auto s = session(1);
    // On a receipt the last argument is the amount of the whole line, not a unit price: 2 pieces
    // for 200 in all.
    addLine(*s, Aru, "2", "200");
    addLine(*s, Aru, "1", "300");
    // By quantity, 500 is spread over 3 pieces: 333.33 for the first line and the remaining 166.67
    // for the second.
    ASSERT_TRUE(split(*s, "500", true));
    s->lines().RefreshOsszeg();
    // The header may still be in edit here, so it is posted before the document is written.
    if (s->model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s->model().FejMemoryTable.post();
    TBizonylat b;
    // The key of the written document comes back in `b`; the queries below find the rows by it.
    s->writer().AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    // Lines are written from the last to the first, so the keys run backwards.
    const auto r = mainConnectionOf(dm()).exec(
        QStringLiteral("SELECT mennyiseg, netto_egysegar FROM raktar_mozgas WHERE fej_kod = $1::integer ORDER BY kod DESC"),
        {b.kod});
    ASSERT_EQ(r.rowCount(), 2);
    // 200 + 333.33 over 2 pieces; 300 + 166.67 for one.
    EXPECT_EQ(*Decimal::parse(r.asString(0, 0)), D("2"));
    // 533.33 / 2 needs a third decimal, so the stored unit price must not be rounded to two.
    EXPECT_EQ(*Decimal::parse(r.asString(0, 1)), D("266.665"));
    EXPECT_EQ(*Decimal::parse(r.asString(1, 0)), D("1"));
    EXPECT_EQ(*Decimal::parse(r.asString(1, 1)), D("466.67"));
    EXPECT_EQ(D(one(QStringLiteral("SELECT szallitas_netto_osszeg_huf FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                    {b.kod})
                    .toLatin1()
                    .constData()),
              D("500"));
}

} // namespace
} // namespace pricetest
