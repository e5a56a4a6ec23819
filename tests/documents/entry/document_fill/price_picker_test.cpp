// The price picker's offers and result, hidden.

#include "price_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

using documents::entry::EgysegarSzerkeszto;
using Alap = EgysegarSzerkeszto::Alap;

// Drives EgysegarSzerkeszto without its window: a test sets the item and the prices, calls
// FormShow, and then reads the offers or changes the base and the discount. The inputs have to be
// set before FormShow, which works out the reference price, the offers and the starting result
// from them.
class PricePickerTest : public PriceTest {
protected:
    static void SetUpTestSuite()
    {
        // The item must exist before its campaign prices. A NULL date leaves that side of the
        // period open, and both ends count: the banded campaign ends today and is still offered,
        // while the one that ended yesterday is not.
        PriceTest::SetUpTestSuite();
        // Campaign prices of a partner group: one without a band, one with
        // the band 10-50, one expired, one not started yet.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (7, 'Viszonteladók');
INSERT INTO partner_csoport_tetel_kampany (kod, nev, datum1, datum2)
  VALUES (11, 'Nyári akció', NULL, NULL), (12, 'Sávos akció', current_date - 1, current_date),
         (13, 'Lejárt akció', NULL, current_date - 1), (14, 'Jövőbeli akció', current_date + 1, NULL);
INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, mennyiseg1, mennyiseg2, kampany_kod)
  VALUES (7, 100, 85, NULL, NULL, 11), (7, 100, 80, 10, 50, 12), (7, 100, 70, NULL, NULL, 13),
         (7, 100, 75, NULL, NULL, 14);
)SQL"));
    }

    // One row of the offer query. The discount is a percentage of the reference price, so net 80
    // against 100 gives 20.
    struct Offer {
        QString ar;
        Decimal netto;
        Decimal brutto;
        Decimal kedvezmeny;
        bool operator==(const Offer&) const = default;
    };
    // Keeps the order of the query, so a comparison checks the sorting as well. The cursor ends
    // past the last row, and a test that needs a certain offer afterwards has to locate() it.
    static std::vector<Offer> offers(EgysegarSzerkeszto& p)
    {
        std::vector<Offer> v;
        auto& q = p.ZQuery_egysegarak;
        for (q.first(); !q.eof(); q.next())
            v.push_back({q.fieldByName(QStringLiteral("ar")).asString(),
                         q.fieldByName(QStringLiteral("egysegar")).asDecimal(),
                         q.fieldByName(QStringLiteral("egysegar_brutto")).asDecimal(),
                         q.fieldByName(QStringLiteral("kedvezmeny")).asDecimal()});
        return v;
    }
};


TEST_F(PricePickerTest, OffersByNetPriceWithBandsAndDiscounts)
{
    EgysegarSzerkeszto p(dm());
    p.tetelKod = Aru;
    p.FormShow(false);
    // The reference is the item's net price on the default kind, and the discounts below are
    // measured from it: 85 against 100 gives 15.
    EXPECT_EQ(p.referenciaAr, D("100"));
    // Without the purchase-price right the purchase kind and the last
    // purchase prices are left out; expired and future campaigns too.
    const std::vector<Offer> elvart = {
        {QStringLiteral("Sávos akció (Menny.korlát: 10-50)"), D("80"), D("101.6"), D("20")},
        {QStringLiteral("Nyári akció"), D("85"), D("107.95"), D("15")},
        {QStringLiteral("Nagykereskedelmi ár"), D("90"), D("114.3"), D("10")},
        {QStringLiteral("Kiskereskedelmi ár"), D("100"), D("127"), D("0")},
    };
    const std::vector<Offer> kapott = offers(p);
    // The loop indexes both lists with the same i, so a different size has to stop the test here.
    ASSERT_EQ(kapott.size(), elvart.size());
    for (size_t i = 0; i < elvart.size(); ++i) {
        SCOPED_TRACE(elvart[i].ar.toStdString());
        EXPECT_EQ(kapott[i].ar, elvart[i].ar);
        EXPECT_EQ(kapott[i].netto, elvart[i].netto);
        EXPECT_EQ(kapott[i].brutto, elvart[i].brutto);
        EXPECT_EQ(kapott[i].kedvezmeny, elvart[i].kedvezmeny);
    }

    // With the right, the purchase kind and the non-zero last purchase
    // prices come in (the dollar and yuan ones are 0).
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 1 WHERE userid = 'admin'"));
    // The offers are read again at each show, so the right granted above takes effect on the same
    // picker.
    p.FormShow(false);
    QStringList nevek;
    for (const Offer& o : offers(p)) nevek << o.ar;
    // Sorting goes by the bare net number, whatever the currency: 0.15 in EUR comes before 55 and
    // 60, although at the rate of 400 it is worth 60 forints.
    EXPECT_EQ(nevek, (QStringList{QStringLiteral("Utolsó beszerzésiár (EUR)"), QStringLiteral("Utolsó beszerzésiár"),
                                  QStringLiteral("Beszerzési ár"), QStringLiteral("Sávos akció (Menny.korlát: 10-50)"),
                                  QStringLiteral("Nyári akció"), QStringLiteral("Nagykereskedelmi ár"),
                                  QStringLiteral("Kiskereskedelmi ár")}));
    ASSERT_TRUE(p.ZQuery_egysegarak.locate(QStringLiteral("egysegar"), QVariant::fromValue(D("55"))));
    // The item row was given only a net last purchase price, so the gross is worked out: 55 * 1.27
    // = 69.85.
    EXPECT_EQ(p.ZQuery_egysegarak.fieldByName(QStringLiteral("egysegar_brutto")).asDecimal(), D("69.85"));
}

TEST_F(PricePickerTest, ResultFromTheChosenBase)
{
    struct Case {
        const char* what;
        Alap alap;
        const char* rejtett;
        const char* kedvezmeny;
        const char* eredmeny;
        Alap marad; // the base the picker stands on afterwards
    };
    // The result is the base less the discount: 200 less 10 % is 180, and 500 less 20 % is 400.
    // With a hidden total of 0 the request for that base is not taken up, so the current 200 still
    // counts and gives 180.
    const Case cases[] = {
        {"10 % off the current 200", Alap::Jelenlegi, "0", "10", "180", Alap::Jelenlegi},
        {"the default price undiscounted", Alap::Alapertelmezett, "0", "0", "127", Alap::Alapertelmezett},
        {"the hidden lines' total", Alap::Rejtett, "500", "20", "400", Alap::Rejtett},
        {"no hidden total: stays on the current", Alap::Rejtett, "0", "10", "180", Alap::Jelenlegi},
        {"the chosen offer (wholesale 90)", Alap::Valasztott, "0", "10", "81", Alap::Valasztott},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new picker for each case keeps the base and discount of the previous case from
        // carrying over.
        EgysegarSzerkeszto p(dm());
        p.tetelKod = Aru;
        p.alapertelmezettAr = D("127");
        p.jelenlegiAr = D("200");
        p.rejtettOsszeg = D(c.rejtett);
        p.FormShow(false);
        // The chosen base takes its price from the row the offer query stands on, so the cursor
        // has to be on the wholesale offer before setAlap().
        ASSERT_TRUE(p.ZQuery_egysegarak.locate(QStringLiteral("ar"), QStringLiteral("Nagykereskedelmi ár")));
        p.setAlap(c.alap);
        p.setKedvezmeny(D(c.kedvezmeny));
        EXPECT_EQ(p.eredmeny, D(c.eredmeny));
        EXPECT_EQ(p.alap, c.marad);
    }
}

TEST_F(PricePickerTest, CurrentDiscountAgainstTheReferencePrice)
{
    struct Case {
        const char* what;
        int tetel;
        const char* jelenlegi;
        const char* kedvezmeny;
    };
    // An item without a default price has nothing to be discounted from.
    const Case cases[] = {
        {"80 against 100", Aru, "80", "20"},
        {"above the reference", Aru, "112.6", "-13"},
        {"no reference price", Arnelkuli, "80", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EgysegarSzerkeszto p(dm());
        p.tetelKod = c.tetel;
        p.jelenlegiAr = D(c.jelenlegi);
        p.FormShow(false);
        // The discount is a whole percentage and may be negative: 112.6 against 100 is -12.6,
        // which is rounded to -13.
        EXPECT_EQ(p.jelenlegiKedvezmeny, D(c.kedvezmeny));
    }
}

TEST_F(PricePickerTest, OwnerStartsFromTheDefaultPrice)
{
    EgysegarSzerkeszto p(dm());
    p.tetelKod = Aru;
    p.alapertelmezettAr = D("100");
    p.jelenlegiAr = D("200");
    // With true the picker starts from the default price; with false it starts from the current
    // one, as the case without a hidden total shows. The two prices differ, so a result of 100 can
    // only come from the default.
    p.FormShow(true);
    EXPECT_EQ(p.alap, Alap::Alapertelmezett);
    EXPECT_EQ(p.eredmeny, D("100"));
}

TEST_F(PricePickerTest, DescriptionOfAnOffer)
{
    // The band is text of the form lower-upper. An empty band and 0-0 both mean no limit and add
    // nothing to the name, while one non-zero end, as in 0-20, is enough for the suffix.
    EXPECT_EQ(EgysegarSzerkeszto::arLeiras(QStringLiteral("Akció"), QString()), QStringLiteral("Akció"));
    EXPECT_EQ(EgysegarSzerkeszto::arLeiras(QStringLiteral("Akció"), QStringLiteral("0-0")), QStringLiteral("Akció"));
    EXPECT_EQ(EgysegarSzerkeszto::arLeiras(QStringLiteral("Akció"), QStringLiteral("0-20")),
              QStringLiteral("Akció (Menny.korlát: 0-20)"));
}

} // namespace
} // namespace pricetest
