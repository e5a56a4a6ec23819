/*
 * Checks how an item's prices, currency hint and stock grids follow from its data. Two plain tests
 * call the pricing rules directly; the rest insert rows through the fixture, open a window on one
 * item and compare what the grids and the tables then hold. Where detail grids are read, the tab
 * flags are set first and reszletekBetoltese fills the grids afterwards. A change to the item
 * itself goes through Modositas, a field value and Rogzites, in that order.
 */
#include "tetel_fixture.h"

using items::TetelTorzs;
using platform::Decimal;

namespace {

class TetelArakTest : public TetelFixture {
protected:
    // Insert the item before calling this, since locate searches the list FormShow has loaded. The
    // check is an EXPECT because ASSERT macros cannot be used in a function that returns a value,
    // so after a miss the window still comes back.
    std::unique_ptr<TetelTorzs> openOn(int kod)
    {
        auto t = std::make_unique<TetelTorzs>(dm());
        t->setInteractive(false);
        t->FormShow();
        EXPECT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), kod));
        return t;
    }
    // Reads the stored value from the table instead of the window, which proves that the post
    // reached the database. A column name cannot be bound as a parameter, so it is spliced into
    // the text and has to be a literal.
    QString price(int tetel, int kind, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = $2")
                          .arg(QLatin1String(column)),
                      {tetel, kind});
    }
};

TEST(TetelAr, NetAndGrossAtTheRate)
{
    // 1000 * 1.27 = 1270 and back, 105 / 1.05 = 100, and a rate of 0 leaves the price as it is.
    EXPECT_EQ(items::bruttoNettobol(Decimal(1000), Decimal(27)), Decimal(1270));
    EXPECT_EQ(items::nettoBruttobol(Decimal(1270), Decimal(27)), Decimal(1000));
    EXPECT_EQ(items::nettoBruttobol(Decimal(105), Decimal(5)), Decimal(100));
    EXPECT_EQ(items::bruttoNettobol(Decimal(80), Decimal(0)), Decimal(80));
}

TEST(TetelAr, ReadOnlyPricesByFormulaMarkupTypeAndFlag)
{
    struct Case {
        const char* k;
        bool c;
        int t;
        int markup, minMarkup;
        bool readOnly;
    };
    // Neighbouring rows mostly change one input, so a failure points at what decides: "2" with
    // markup 10 is read-only while the flag is true and typed once it is false.
    const Case cases[] = {
        {"", false, 1, 0, 0, false},  // a manual price is typed
        {"", true, 1, 0, 0, true},    // a read-only kind
        {"", true, 0, 0, 0, false},   // service items are always typed
        {"1", false, 1, 0, 0, true},  // last purchase price
        {"1", false, 0, 0, 0, false},
        {"2", true, 1, 0, 0, false},  // markup 0: typed even when read-only
        {"2", true, 1, 10, 0, true},
        {"2", false, 1, 10, 0, false},
        {"2", true, 0, 10, 0, false},
        {"3", true, 1, 10, 0, false}, // the minimum markup decides
        {"3", true, 1, 0, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items::arCsakOlvashato(QString::fromLatin1(c.k), c.c, c.t, Decimal(c.markup), Decimal(c.minMarkup)),
                  c.readOnly)
            << "k=" << c.k << " c=" << c.c << " t=" << c.t << " markup=" << c.markup << " min=" << c.minMarkup;
}

TEST_F(TetelArakTest, TypedPriceDerivesTheOtherSideAndAVatChangeDerivesAgain)
{
    const int k = item(QStringLiteral("Árazott"));
    auto t = openOn(k);
    t->arFulAktiv = true;
    t->reszletekBetoltese();
    TZQuery& p = t->Tetel_egysegarZQuery();
    // The test inserted only the item, yet a price row exists for kind 1 and for kind 2. The
    // locates below depend on both.
    ASSERT_EQ(p.recordCount(), 2);
    ASSERT_TRUE(p.locate(QStringLiteral("egysegar_kod"), 1));
    t->setEgysegar(Decimal(1000));
    p.post();
    EXPECT_EQ(price(k, 1, "egysegar_brutto"), QStringLiteral("1270"));
    EXPECT_EQ(price(k, 1, "afa_kulcs"), QStringLiteral("1"));
    ASSERT_TRUE(p.locate(QStringLiteral("egysegar_kod"), 2));
    // From here setEgysegar takes the amount as gross: 1270 / 1.27 gives the net 1000. The audit
    // lines quote the net price for both rows.
    t->bruttoBevitel = true;
    t->setEgysegar(Decimal(1270));
    p.post();
    EXPECT_EQ(price(k, 2, "egysegar"), QStringLiteral("1000"));
    EXPECT_EQ(audit(QStringLiteral("TÉTEL, EGYSÉGÁR")),
              (QStringList{QStringLiteral("Módosítás rögzítve: Kiskereskedelmi ár (HUF); 1000"),
                           QStringLiteral("Módosítás rögzítve: Nagykereskedelmi ár (HUF); 1000")}));

    // Gross entry: a new VAT key keeps the gross prices and derives the net.
    t->Modositas();
    // Saving the item recalculates its price rows too: 1270 / 1.05 = 1209.5238, kept to four
    // decimals.
    t->TetelZQuery().fieldByName(QStringLiteral("afa_kulcs")).setValue(3); // 5 %
    t->Rogzites();
    EXPECT_EQ(price(k, 1, "egysegar_brutto"), QStringLiteral("1270"));
    EXPECT_EQ(price(k, 1, "egysegar"), QStringLiteral("1209.5238"));
    EXPECT_EQ(price(k, 2, "afa_kulcs"), QStringLiteral("3"));
    // Net entry: the net stays, the gross follows.
    t->bruttoBevitel = false;
    t->Modositas();
    // The stored, already rounded net is the base now: 1209.5238 * 1.27 = 1536.0952. Going back to
    // the first VAT key therefore does not bring back 1270.
    t->TetelZQuery().fieldByName(QStringLiteral("afa_kulcs")).setValue(1);
    t->Rogzites();
    EXPECT_EQ(price(k, 1, "egysegar"), QStringLiteral("1209.5238"));
    EXPECT_EQ(price(k, 1, "egysegar_brutto"), QStringLiteral("1536.0952"));
}

TEST_F(TetelArakTest, TheHufHintSkipsCurrenciesWithoutARate)
{
    exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euro'), ('USD', 'Dollár')");
    // 1000000 / 400 gives the 2500 EUR expected below. The date is relative, so the rate is three
    // days old on whatever day the test runs.
    exec("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', current_date - 3, 400)");
    const int k = item(QStringLiteral("Importált"));
    exec("UPDATE tetel SET utolsobeszerzesiar = 1000000 WHERE kod = $1", {k});
    auto t = openOn(k);
    // No box for the older EUR rate, no USD line at all.
    EXPECT_EQ(t->utolsoBeszerzesiArHint(), QStringLiteral("2 500,00 EUR"));
}

TEST_F(TetelArakTest, StockTabShowsWarehousesOfStockItemsOnly)
{
    struct Case {
        int tipus;
        bool rows;
    };
    // The types that must show nothing get the same stock rows as the others, so an empty grid
    // comes from the type and not from missing data.
    for (const Case& c : {Case{0, false}, Case{8, false}, Case{9, false}, Case{7, true}, Case{1, true}}) {
        SCOPED_TRACE(c.tipus);
        const int k = item(QStringLiteral("Típus %1").arg(c.tipus), c.tipus);
        stock(k, 1, "4", "1");
        stock(k, 3, "0");
        auto t = openOn(k);
        t->keszletFulAktiv = true;
        t->jobbPanelNyitva = true;
        t->reszletekBetoltese();
        // The tab lists every warehouse of the item, the side grid only
        // those with stock.
        EXPECT_EQ(t->Tetel_raktarZQuery().recordCount(), c.rows ? 2 : 0);
        EXPECT_EQ(t->Tetel_raktarOldalZQuery().recordCount(), c.rows ? 1 : 0);
        // The sum may have no row at all, so the field is read only when there is one.
        TZQuery& s = t->Tetel_raktar_osszegZQuery();
        EXPECT_EQ(s.isEmpty() ? Decimal() : s.fieldByName(QStringLiteral("szabad")).asDecimal(), c.rows ? Decimal(4) : Decimal());
    }
}

TEST_F(TetelArakTest, LevelsAndTheShortageMark)
{
    const int k = item(QStringLiteral("Hiánycikk"));
    stock(k, 1, "1");
    stock(k, 3, "2");
    auto t = openOn(k);
    t->keszletFulAktiv = true;
    t->jobbPanelNyitva = true;
    t->reszletekBetoltese();
    // The 2 is the window's own choice, not a raktar_tipus: the warehouse left in the grid has
    // type 3 in the fixture. openKeszlet runs again to apply it.
    t->oldalRaktarTipus = 2; // "Csak bizományos"
    t->openKeszlet();
    EXPECT_EQ(t->Tetel_raktarOldalZQuery().recordCount(), 1);
    EXPECT_EQ(t->Tetel_raktarOldalZQuery().fieldByName(QStringLiteral("raktar")).asString(), QStringLiteral("Bizományos"));
    TZQuery& r = t->Tetel_raktarZQuery();
    ASSERT_TRUE(r.locate(QStringLiteral("raktar_kod"), 1));
    r.edit();
    r.fieldByName(QStringLiteral("minimum_keszlet")).setAsDecimal(Decimal(3));
    // Free stock cannot be typed here. The refusal leaves the row in edit, and the minimum set
    // before it is still saved by Rogzites.
    EXPECT_ANY_THROW(r.fieldByName(QStringLiteral("szabad")).setAsDecimal(Decimal(99)));
    t->Rogzites();
    EXPECT_EQ(scalar("SELECT minimum_keszlet FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 1", {k}),
              QStringLiteral("3"));
    EXPECT_EQ(audit(QStringLiteral("TÉTEL-RAKTÁR")),
              QStringList{QStringLiteral("Módosítás rögzítve: tetel_kod:%1; raktar_kod: 1; Minimum készlet:3; "
                                         "Maximum készlet:0")
                              .arg(k)});
    // The apostrophe has to arrive in the table unchanged, which a statement with the text pasted
    // between quotes would not manage.
    t->Hiany_jelzes(1, QStringLiteral("Ne rendeld O'Neilltől"));
    EXPECT_EQ(scalar("SELECT hiany_megjegyzes FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 1", {k}),
              QStringLiteral("Ne rendeld O'Neilltől"));
    EXPECT_EQ(audit(QStringLiteral("TÉTEL")).value(0), QStringLiteral("Hiányjel: Hiánycikk; %1; Raktár kód:1").arg(k));
}

} // namespace
