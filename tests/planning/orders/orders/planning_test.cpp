// Purchase planning: the stock of the ticked warehouses by one pass over the
// lines, the need by mode, the prices in the supplier's currency, and the
// supplier order filled in list order.

#include "data/dm_connection.h"
#include "orders_fixture.h"
#include "planning/orders/beszerzes_tervezes.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Sets stock levels and movements with plain SQL, builds a request with keres() and lets run()
// turn it into the planning rows that the assertions read. The stock is not set as a level: it
// comes from the lines movement() writes, while minimum, maximum, on-order and reserved quantities
// come from levels(). Two parameterised suites reuse these helpers for the need modes and the
// category filter. The last tests cover what follows planning: the choice of the order's warehouse
// and the filling of the supplier order.
class PlanningTest : public OrdersTest {
protected:
    // Levels and a stock movement that puts `keszlet` into warehouse 1.
    static void levels(int tetel, const char* min, const char* max, const char* rendelt, const char* foglalt, int raktar = 1)
    {
        // An upsert, so a test may set the same item and warehouse again. The stock column is left
        // out, which keeps these calls from disturbing what the movements add up to.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, minimum_keszlet, maximum_keszlet, "
                                             "rendelt, foglalt) VALUES ($1::integer, $2::integer, $3::numeric, $4::numeric, "
                                             "$5::numeric, $6::numeric) ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET "
                                             "minimum_keszlet = EXCLUDED.minimum_keszlet, maximum_keszlet = EXCLUDED.maximum_keszlet, "
                                             "rendelt = EXCLUDED.rendelt, foglalt = EXCLUDED.foglalt"),
                              {tetel, raktar, QString::fromLatin1(min), QString::fromLatin1(max), QString::fromLatin1(rendelt),
                               QString::fromLatin1(foglalt)});
    }
    // A stock document of `kind` with lines (item, quantity, source, target, net value).
    struct Mozgas {
        int tetel;
        const char* mennyiseg;
        // Warehouse 0 stands for none: 0 to 1 is a receipt into warehouse 1, 1 to 2 a transfer.
        int forras, cel;
        const char* ertek = "0";
        int csakFo = 0;
    };
    // Returns the code of the new header. It is dated yesterday, so a request for the current date
    // includes it.
    static int movement(int kind, int mozgasnem, const QList<Mozgas>& sorok, const QString& extra = {})
    {
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod, "
                                           "c_userid) VALUES ($1::integer, $2::integer, current_date - 1, current_date - 1, 700, 'admin') "
                                           "RETURNING kod"),
                            {kind, mozgasnem})
                            .toInt();
        // The header is changed before its lines go in, so anything that reacts to a line insert
        // sees the final header. `extra` is spliced in as raw SQL at %1, while $1 stays a bound
        // parameter; pass only literals.
        if (!extra.isEmpty())
            mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = $1").arg(extra), {fej});
        for (const Mozgas& m : sorok)
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                                 "cel_raktar_kod, netto_osszeg_huf, csak_fobizonylat_tetel) VALUES ($1::integer, "
                                                 "$2::integer, $3::numeric, $4::integer, $5::integer, $6::numeric, $7::smallint)"),
                                  {fej, m.tetel, QString::fromLatin1(m.mennyiseg), m.forras, m.cel, QString::fromLatin1(m.ertek),
                                   m.csakFo});
        return fej;
    }
    // The default warehouse matches the default of levels(), so a test that names neither works on
    // warehouse 1 throughout.
    static KeszletSzuksegletKeres keres(SzuksegletMod mod, QList<int> raktarak = {1})
    {
        KeszletSzuksegletKeres k;
        k.datum = QDate::currentDate();
        k.raktarak = raktarak;
        k.mod = mod;
        return k;
    }
    static QList<TervSor> run(const KeszletSzuksegletKeres& k, ArMod ar = ArMod::UtolsoBeszerzesi, bool lathato = true)
    {
        return tervSorok(mainConnectionOf(dm()), k, ar, lathato, QStringLiteral("teszt.sql"));
    }
    // "none" means the item is not listed at all, which keeps that case apart from an item listed
    // with a need of 0.
    static QString needOf(const KeszletSzuksegletKeres& k, int tetel)
    {
        for (const TervSor& s : run(k))
            if (s.kod == tetel) return s.szukseges.toString();
        return QStringLiteral("none");
    }
};

// Quantities are text so that they reach the numeric columns exactly and the result compares as a
// string. The initialisers are positional: minimum, maximum, on order, reserved, stock.
struct Eset {
    const char* name;
    SzuksegletMod mod;
    const char *min, *max, *rendelt, *foglalt, *keszlet;
    // Whether goods on order lower the need. The first two cases differ only in this: 5 with it, 8
    // without.
    bool rendeltBe;
    const char* varhato;
};

class NeedModes : public PlanningTest, public ::testing::WithParamInterface<Eset> {};

TEST_P(NeedModes, NeedByMode)
{
    const Eset& e = GetParam();
    levels(100, e.min, e.max, e.rendelt, e.foglalt);
    if (QString::fromLatin1(e.keszlet) != QLatin1String("0")) movement(1, 1, {{100, e.keszlet, 0, 1, "100"}});
    KeszletSzuksegletKeres k = keres(e.mod);
    k.rendeltBeszamit = e.rendeltBe;
    EXPECT_EQ(needOf(k, 100), QString::fromLatin1(e.varhato));
}

// Minimum: 10 - 4 + 2 - 3 = 5. Maximum if below minimum: a stock of 12 is not under 10, so nothing
// is listed, while 8 is and gives 30 - 8 = 22. Maximum: 30 - 8 - 5 = 17. Confirmation only: 7
// reserved - 3 in stock - 2 on order = 2. Over-stock: 15 + 2 - 1 - 10 = 6. The last case shows
// that without a mode a negative need is still listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedModes,
    ::testing::Values(Eset{"minimum", SzuksegletMod::Minimum, "10", "0", "3", "2", "4", true, "5"},
                      Eset{"minimum_unticked", SzuksegletMod::Minimum, "10", "0", "3", "2", "4", false, "8"},
                      Eset{"max_below_min_not", SzuksegletMod::MaximumHaMinimumAlatt, "10", "30", "0", "0", "12", true, "none"},
                      Eset{"max_below_min", SzuksegletMod::MaximumHaMinimumAlatt, "10", "30", "0", "0", "8", true, "22"},
                      Eset{"maximum", SzuksegletMod::Maximum, "10", "30", "5", "0", "8", true, "17"},
                      Eset{"confirmation_only", SzuksegletMod::CsakVisszaigazolas, "0", "0", "2", "7", "3", true, "2"},
                      Eset{"confirmation_covered", SzuksegletMod::CsakVisszaigazolas, "0", "0", "0", "5", "5", true, "none"},
                      Eset{"over_stock", SzuksegletMod::Tulraktarozas, "0", "10", "2", "1", "15", true, "6"},
                      Eset{"over_stock_none", SzuksegletMod::Tulraktarozas, "0", "10", "0", "0", "9", true, "none"},
                      Eset{"no_mode", SzuksegletMod::Nincs, "3", "0", "5", "5", "7", true, "-4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanningTest, StockOfTheTickedWarehousesCountsEveryLineOnce)
{
    // A minimum of 100 keeps the item short whatever the movements below add up to, so it stays in
    // the list and its stock can be read.
    levels(100, "100", "0", "0", "0", 1);
    levels(100, "0", "0", "0", "0", 2);
    // Two identical receipt lines, both count.
    movement(1, 1, {{100, "5", 0, 1, "500"}, {100, "5", 0, 1, "500"}});
    // A transfer inside the ticked set changes nothing; without warehouse 2 ticked it lowers the stock.
    movement(3, 3, {{100, "2", 1, 2}});
    // A main-document-only line does not count.
    movement(1, 1, {{100, "50", 0, 1, "50", 1}});
    // A negative-value receipt and a storno receipt.
    movement(1, 1, {{100, "1", 0, 1, "-10"}});
    movement(1, 1, {{100, "-1", 0, 1, "-100"}}, QStringLiteral("sztornozott_bizonylat_kod = 1"));
    // An order moves nothing.
    order(11, 700, 1, {{100, "40"}});
    KeszletSzuksegletKeres k = keres(SzuksegletMod::Minimum, {1, 2});
    const QList<TervSor> sorok = run(k);
    ASSERT_EQ(sorok.size(), 1);
    // 5 + 5 from the equal lines, with the receipt of 1 and the storno of -1 cancelling out.
    // Summing distinct lines would lose one of the fives.
    EXPECT_EQ(sorok.first().keszlet.toString(), QStringLiteral("10"));
    // Only warehouse 1: the transfer leaves it.
    k.raktarak = {1};
    // 10 - 2 = 8, as the target of the transfer is no longer ticked.
    EXPECT_EQ(run(k).first().keszlet.toString(), QStringLiteral("8"));
    // No warehouse ticked: nothing listed.
    k.raktarak = {};
    EXPECT_TRUE(run(k).isEmpty());
    // An item without a stock row in the set is not listed.
    k.raktarak = {3};
    EXPECT_TRUE(run(k).isEmpty());
}

TEST_F(PlanningTest, FiltersAndPricesInTheSuppliersCurrency)
{
    levels(100, "5", "0", "0", "0");
    levels(101, "5", "0", "0", "0");
    // The two prices differ clearly, so the result shows which currency's column was read.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET utolsobeszerzesiar = 80, utolsobeszerzesiar_eur = 0.2 WHERE kod = 100"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE partner SET jellemzo_deviza_nev = 'EUR', munkatars_id = 'bea' WHERE kod = 700"));
    KeszletSzuksegletKeres k = keres(SzuksegletMod::Minimum);
    QList<TervSor> sorok = run(k);
    ASSERT_EQ(sorok.size(), 2);
    EXPECT_EQ(sorok.first().egysegar.toString(), QStringLiteral("0.2"));
    // A need of 5 at 0.2 EUR makes 1.
    EXPECT_EQ(sorok.first().szuksegesErtek().toString(), QStringLiteral("1"));
    // Without the right to see purchase prices they stay empty.
    sorok = run(k, ArMod::UtolsoBeszerzesi, false);
    EXPECT_FALSE(sorok.first().utolsoEgyesit.has_value());
    // The unit price is taken from the last purchase price in this mode, so hiding that price
    // leaves zero here and not an empty value.
    EXPECT_TRUE(sorok.first().egysegar.isZero());
    // A currency none of the four: both unified prices empty.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE partner SET jellemzo_deviza_nev = 'GBP' WHERE kod = 700"));
    sorok = run(k);
    EXPECT_FALSE(sorok.first().utolsoEgyesit.has_value());
    EXPECT_FALSE(sorok.first().betoltottEgyesit.has_value());
    // The item filter limits the list; the buyer filter keeps suppliers of the buyer or of none.
    k.tetelKod = 101;
    EXPECT_EQ(run(k).size(), 1);
    // 0 lifts the item filter, so the buyer checks below run on both items again.
    k.tetelKod = 0;
    k.munkatarsId = QStringLiteral("cili");
    EXPECT_TRUE(run(k).isEmpty());
    k.munkatarsId = QStringLiteral("bea");
    EXPECT_EQ(run(k).size(), 2);
    // The buyer filter is still set to bea. Both filters must hold, and neither item belongs to
    // supplier 504.
    k.beszallitoKod = 504;
    EXPECT_TRUE(run(k).isEmpty());
}

struct FajtaEset {
    const char* name;
    bool szuro;
    // Index i holds the code chosen for level i + 1, and 0 means that the level is not chosen: {0,
    // 901, ...} asks for 901 on level 2.
    std::array<int, 6> fajta;
    const char* varhato; // the items listed, by code
};

class CategoryFilter : public PlanningTest, public ::testing::WithParamInterface<FajtaEset> {};

// Item 100 is of category 901 on level 2 and 905 on level 5, item 101 of
// 902 on level 2; each level chosen must match, and the filter's switch
// decides whether the codes count at all.
TEST_P(CategoryFilter, ListsTheItemsOfTheChosenCategories)
{
    const FajtaEset& e = GetParam();
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (901, 2, 'Kettes A'), (902, 2, 'Kettes B'), "
        "(905, 5, 'Ötös') ON CONFLICT DO NOTHING"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET fajta2 = 901, fajta5 = 905 WHERE kod = 100"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET fajta2 = 902 WHERE kod = 101"));
    // The other tests of the firm know the items without categories.
    struct Vissza {
        ~Vissza() { mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET fajta2 = NULL, fajta5 = NULL WHERE kod IN (100, 101)")); }
    } vissza;
    levels(100, "5", "0", "0", "0");
    levels(101, "5", "0", "0", "0");
    KeszletSzuksegletKeres k = keres(SzuksegletMod::Minimum);
    k.fajtaSzuro = e.szuro;
    k.fajta = e.fajta;
    QStringList kodok;
    for (const TervSor& s : run(k)) kodok << QString::number(s.kod);
    // Sorted because this test checks which items are listed, not their order.
    kodok.sort();
    EXPECT_EQ(kodok.join(u','), QString::fromLatin1(e.varhato));
}

// 902 is ignored while the switch is off. With 902 and 905 both chosen, item 101 matches level 2
// but has no level 5, and item 100 only the reverse, so the list is empty. A level that is NULL on
// the items matches no chosen code.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryFilter,
    ::testing::Values(FajtaEset{"switched_off", false, {0, 902, 0, 0, 0, 0}, "100,101"},
                      FajtaEset{"no_level_chosen", true, {0, 0, 0, 0, 0, 0}, "100,101"},
                      FajtaEset{"level_2", true, {0, 901, 0, 0, 0, 0}, "100"},
                      FajtaEset{"level_2_other", true, {0, 902, 0, 0, 0, 0}, "101"},
                      FajtaEset{"levels_2_and_5", true, {0, 901, 0, 0, 905, 0}, "100"},
                      FajtaEset{"levels_2_and_5_no_match", true, {0, 902, 0, 0, 905, 0}, ""},
                      FajtaEset{"level_1_unset_on_items", true, {901, 0, 0, 0, 0, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanningTest, OrderWarehouse)
{
    // The warehouses' defaults come back for the other tests.
    mainConnectionOf(dm()).exec(QStringLiteral("BEGIN"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_nevek SET alapertelmezett = 0"));
    EXPECT_EQ(rendelesRaktar(mainConnectionOf(dm()), {2}), 2);
    // With no default set, warehouse 1 wins although 2 is ticked first.
    EXPECT_EQ(rendelesRaktar(mainConnectionOf(dm()), {2, 1}), 1);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_nevek SET alapertelmezett = 1 WHERE kod = 2"));
    // A default among the ticked warehouses goes before the one that won above.
    EXPECT_EQ(rendelesRaktar(mainConnectionOf(dm()), {1, 2}), 2);
    mainConnectionOf(dm()).exec(QStringLiteral("ROLLBACK"));
}

TEST_F(PlanningTest, OrderFilledInListOrderWithoutZeroNeeds)
{
    // Item 101 stands before 100, so a fill that sorted by item code would fail. Item 100 appears
    // twice, once with no need, so skipping must go by row and not by item.
    QList<TervSor> sorok(3);
    sorok[0].kod = 101;
    sorok[0].szukseges = Decimal(4);
    sorok[0].egysegar = Decimal(7);
    sorok[1].kod = 100;
    sorok[1].szukseges = Decimal(0);
    sorok[2].kod = 100;
    sorok[2].szukseges = Decimal(2);
    sorok[2].egysegar = *Decimal::parse(QStringLiteral("12.5"));
    auto b = docbuild::create();
    RendelesKeszites r;
    r.partnerKod = 700;
    r.raktarKod = 1;
    r.interaktiv = false;
    // The result counts the lines written: three rows less the one with zero need.
    EXPECT_EQ(rendelesKitolt(dm(), *b, r, sorok), 2);
    // The document the user is to finish: kind, supplier, warehouse, the lines in list order.
    auto& h = b->FejMemoryTable();
    EXPECT_EQ(h.fieldByName(QStringLiteral("partner_kod")).asInteger(), 700);
    // The ordering warehouse is in the source field of the header, also on a supplier order.
    EXPECT_EQ(h.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), 1);
    auto& t = b->MemoryTable();
    QStringList lines;
    for (t.first(); !t.eof(); t.next())
        lines << QStringLiteral("%1:%2:%3")
                     .arg(t.fieldByName(QStringLiteral("tetel_kod")).asInteger())
                     .arg(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString())
                     .arg(t.fieldByName(QStringLiteral("netto_egysegar")).asDecimal().toString());
    EXPECT_EQ(lines.join(u' '), QStringLiteral("101:4:7 100:2:12.5"));
    // Rogzites() is not called here; the filled document is given up.
    b->cancel();
}

} // namespace
} // namespace orderstest
