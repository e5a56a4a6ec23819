// The stock-level optimiser: the proposal's rounding and source, the item
// rows of one warehouse from its movements and sales, and the write of the
// levels that change, each with its audit entry.

#include "../../orders/orders/orders_fixture.h"
#include "data/user_layouts.h"
#include "data/dm_connection.h"
#include "planning/levels/keszlet_optimalizalo.h"

namespace orderstest {
namespace {

using namespace planning::levels;

// The parse result is dereferenced without a check, so pass only well-formed numbers; where a
// table uses "" for null, the caller tests for it before calling this.
Decimal d(const char* s) { return *Decimal::parse(std::string_view(s)); }

// One rounding case: with fel set, x goes up to the next whole number, otherwise a tie goes to the
// even neighbour. varhato is compared as text, so the result must come out as "3", not "3.0".
struct Kerekites {
    const char* x;
    bool fel;
    const char* varhato;
};

TEST(LevelRounding, HalfToEvenOrAlwaysUp)
{
    // 3.000000002 becomes 4 because the slightest fraction counts when rounding up, while 3.0 and
    // 0 stay as they are. Without it the ties 2.5 and 3.5 go to 2 and 4, and 2.6 goes to the
    // nearer 3.
    const Kerekites esetek[] = {{"1.02", true, "2"}, {"3.56", true, "4"}, {"5.9", true, "6"}, {"3.0", true, "3"},
                                {"3.000000002", true, "4"}, {"2.5", false, "2"}, {"3.5", false, "4"}, {"2.6", false, "3"},
                                {"0", true, "0"}};
    for (const Kerekites& e : esetek)
        EXPECT_EQ(kerekit(d(e.x), e.fel).toString(), QString::fromLatin1(e.varhato)) << e.x << (e.fel ? " up" : "");
}

struct Forrasok {
    Forras forras;
    Cel cel;
    // Divides the period's total (osszErt) to give the quotient: 27 over 4 is 6.75.
    int oszto;
    const char *maxErt, *osszErt; // "" for null
    // The level that is not the target is expected as "0"; "" in hanyados means no quotient at
    // all, as distinct from a quotient of 0.
    const char *ujMin, *ujMax, *hanyados;
};

TEST(LevelProposal, SourceTargetAndDivisor)
{
    // Parameter 3 is 27 / 4 = 6.75, proposed as 7; with parameter 1 added it is 5 + 6.75 = 11.75,
    // proposed as 12. The quotient is filled in whatever the source, hence 27 in the first two
    // rows, where the divisor is 1.
    const Forrasok esetek[] = {
        {Forras::Param1, Cel::Minimum, 1, "5", "27", "5", "0", "27"},
        {Forras::Param2, Cel::Maximum, 1, "5", "27", "0", "27", "27"},
        {Forras::Param3, Cel::Minimum, 4, "5", "27", "7", "0", "6.75"},
        {Forras::Param1Es3, Cel::Minimum, 4, "5", "27", "12", "0", "6.75"},
        // A missing parameter 1 reads as 0.
        {Forras::Param1Es3, Cel::Minimum, 4, "", "27", "7", "0", "6.75"},
        // Divisor 0: no parameter 3, so no proposal from it.
        {Forras::Param3, Cel::Minimum, 0, "5", "27", "0", "0", ""},
        {Forras::Param1, Cel::Minimum, 1, "", "", "0", "0", ""},
    };
    for (const Forrasok& e : esetek) {
        OptimalizaloKeres k;
        k.forras = e.forras;
        k.cel = e.cel;
        k.oszto = e.oszto;
        OptSor s;
        // An empty text leaves the optional unset, which is how szamol sees a missing figure.
        if (*e.maxErt) s.maxErt = d(e.maxErt);
        if (*e.osszErt) s.osszErt = d(e.osszErt);
        szamol(s, k);
        const std::string eset = std::to_string(int(e.forras)) + "/" + std::to_string(e.oszto);
        EXPECT_EQ(s.ujMinimumKeszlet.toString(), QString::fromLatin1(e.ujMin)) << eset;
        EXPECT_EQ(s.ujMaximumKeszlet.toString(), QString::fromLatin1(e.ujMax)) << eset;
        // An unset quotient turns into a null QString, which Qt compares as equal to the empty
        // text of the table.
        EXPECT_EQ(s.hanyados ? s.hanyados->toString() : QString(), QString::fromLatin1(e.hanyados)) << eset;
    }
}

class OptimizerTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // Old audit entries are removed so that audit() returns only what the running test wrote.
        // Item 102 gets type 0 and the others type 1, which is what keeps 102 out of the lists
        // below.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM _masterlog WHERE muvelet = 'TÉTEL-RAKTÁR';
UPDATE tetel SET lang_0000040e = CASE kod WHEN 100 THEN 'Áru' WHEN 101 THEN 'Bőr' ELSE 'Cérna' END,
                 tetel_tipus = CASE kod WHEN 102 THEN 0 ELSE 1 END, hasznalatban = 1;
)SQL"));
    }
    // A document of `kind` and movement type dated `napja` days ago with one
    // line per quantity of the item from `forras` into `cel`.
    static void doc(int kind, int mozgasnem, int tetel, const QStringList& mennyisegek, int forras, int cel, int napja = 1,
                    const char* ertek = "0")
    {
        // The returned key ties the lines to this header. Both dates are set to the same day,
        // counted back from the database's current date, so the document stays inside the period
        // of keres() whenever the test runs.
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod, "
                                           "c_userid) VALUES ($1::integer, $2::integer, current_date - $3::integer, "
                                           "current_date - $3::integer, 601, 'admin') RETURNING kod"),
                            {kind, mozgasnem, napja})
                            .toInt();
        // Each line gets the full ertek; it is not shared out among the quantities.
        for (const QString& m : mennyisegek)
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                                 "cel_raktar_kod, netto_osszeg_huf) VALUES ($1::integer, $2::integer, $3::numeric, "
                                                 "$4::integer, $5::integer, $6::numeric)"),
                                  {fej, tetel, m, forras, cel, QString::fromLatin1(ertek)});
    }
    // 100: 40 received, sold 5, 5, 3, 3, 3, 8; 101: 10 received, nothing sold.
    static void history()
    {
        doc(1, 1, 100, {QStringLiteral("40")}, 0, 1, 30, "4000");
        doc(1, 1, 101, {QStringLiteral("10")}, 0, 1, 30, "500");
        doc(1, 1, 102, {QStringLiteral("10")}, 0, 1, 30, "500");
        // Sales go from warehouse 1 to 0, receipts the other way. The two sales documents add up
        // to 13 + 14 = 27, which leaves 40 - 27 = 13 of item 100.
        doc(2, 2, 100, {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("3")}, 1, 0, 10);
        doc(2, 2, 100, {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("8")}, 1, 0, 5);
    }
    // The base request the tests then alter: warehouse 1, the last 182 days, movement types 1 to
    // 3. The history is at most 30 days old, so all of it falls within the period.
    static OptimalizaloKeres keres()
    {
        OptimalizaloKeres k;
        k.raktar = 1;
        k.datum1 = QDate::currentDate().addDays(-182);
        k.datum2 = QDate::currentDate();
        k.mozgasnemek = {1, 2, 3};
        return k;
    }
    // Reads the rows afresh from the database on each call, so a run after a write sees the new
    // levels.
    static QList<OptSor> run(const OptimalizaloKeres& k) { return optimalizaloSorok(mainConnectionOf(dm()), k, QStringLiteral("teszt.sql")); }
    // Keeps the order of the rows, so a comparison checks the sorting as well as the selection.
    static QString kodok(const QList<OptSor>& sorok)
    {
        QStringList out;
        for (const OptSor& s : sorok) out << QString::number(s.kod);
        return out.join(u' ');
    }
    // Joins the entries in key order, which puts the latest one last; the write test relies on
    // this when it looks only at the end of the text.
    static QString audit()
    {
        return one(QStringLiteral("SELECT string_agg(leiras, ' | ' ORDER BY kod) FROM _masterlog WHERE muvelet = 'TÉTEL-RAKTÁR'"));
    }
};

TEST_F(OptimizerTest, RowsOfTheWarehouseWithTheirSalesFigures)
{
    history();
    OptimalizaloKeres k = keres();
    QList<OptSor> sorok = run(k);
    // 101 sold nothing: without either parameter it is left out; 102 is a service-less type 0.
    ASSERT_EQ(kodok(sorok), QStringLiteral("100"));
    const OptSor& s = sorok.first();
    // 8 is the largest quantity sold but occurs once; 5 occurs twice and is taken. Asking for
    // three occasions below brings the figure down to 3, which occurs three times.
    EXPECT_EQ(s.maxErt->toString(), QStringLiteral("5"));
    EXPECT_EQ(s.osszErt->toString(), QStringLiteral("27"));
    EXPECT_EQ(s.szabad.toString(), QStringLiteral("13"));
    EXPECT_EQ(s.ujMinimumKeszlet.toString(), QStringLiteral("5"));
    k.alkalom = 3;
    EXPECT_EQ(run(k).first().maxErt->toString(), QStringLiteral("3"));
    // Every row with the parameter filter off; the item type entry "Áru" is type 1.
    k.parameterSzuro = false;
    EXPECT_EQ(kodok(run(k)), QStringLiteral("100 101"));
    // The entry number is one above the stored type: entry 2 finds the items with tetel_tipus 1,
    // entry 3 finds none here.
    k.tetelTipus = 3;
    EXPECT_EQ(kodok(run(k)), QString());
    k.tetelTipus = 2;
    EXPECT_EQ(kodok(run(k)), QStringLiteral("100 101"));
    // No movement type ticked: nothing listed; no warehouse: nothing either.
    k.mozgasnemek.clear();
    EXPECT_TRUE(run(k).isEmpty());
    k.mozgasnemek = {1, 2, 3};
    k.raktar = 0;
    EXPECT_TRUE(run(k).isEmpty());
    // Only the receipts' type: the sales lines do not count in the stock.
    k.raktar = 1;
    k.mozgasnemek = {1};
    // 4000 is the value of the single receipt of item 100.
    EXPECT_EQ(run(k).first().atlagarOsszeg.toString(), QStringLiteral("4000"));
}

TEST_F(OptimizerTest, NameFiltersMatchTheTypedTextLiterally)
{
    history();
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET lang_0000040e = 'O''Bánya' WHERE kod = 100"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET lang_0000040e = 'O''B%ka', sor3 = 'x_y' WHERE kod = 101"));
    OptimalizaloKeres k = keres();
    k.parameterSzuro = false;
    // Were % taken as a wildcard, both names would match; only 101 holds the character itself. The
    // lower-case text also shows that case is ignored and that a quote in the filter is harmless
    // to the query.
    k.nev = QStringLiteral("o'b%");
    EXPECT_EQ(kodok(run(k)), QStringLiteral("101"));
    k.nev = QStringLiteral("o'b");
    EXPECT_EQ(kodok(run(k)), QStringLiteral("101 100"));
    // The name filter is still set, so a row has to satisfy both.
    k.sor3 = QStringLiteral("x_");
    EXPECT_EQ(kodok(run(k)), QStringLiteral("101"));
}

TEST_F(OptimizerTest, WritesOnlyChangedLevelsWithAnAuditEntry)
{
    history();
    // Sets both levels of every item in the warehouse, so an unwanted write to either column would
    // show up.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET minimum_keszlet = 7, maximum_keszlet = 9 WHERE raktar_kod = 1"));
    OptimalizaloKeres k = keres();
    k.parameterSzuro = false;
    QList<OptSor> sorok = run(k);
    ASSERT_EQ(sorok.size(), 2);
    // 100 gets 5; 101 (nothing sold) keeps its 7 while zeros are not written.
    IrasEredmeny e = szintekIrasa(dm(), k, sorok);
    EXPECT_EQ(e.irt, 1);
    EXPECT_EQ(stockField("minimum_keszlet", 100), QStringLiteral("5"));
    EXPECT_EQ(stockField("minimum_keszlet", 101), QStringLiteral("7"));
    EXPECT_EQ(stockField("maximum_keszlet", 100), QStringLiteral("9"));
    // The level that was not the target appears as "-" in the entry, not as its stored value.
    EXPECT_EQ(audit(), QStringLiteral("Optimalizálás rögzítve: tetel_kod:100; raktar_kod: 1; Minimum készlet:5; Maximum készlet: -"));
    // Again: every level already equals its proposal, nothing is written.
    e = szintekIrasa(dm(), k, run(k));
    EXPECT_EQ(e.irt, 0);
    // Zeros written: 101's level goes to 0.
    k.nemNullaz = false;
    e = szintekIrasa(dm(), k, run(k));
    EXPECT_EQ(e.irt, 1);
    EXPECT_EQ(stockField("minimum_keszlet", 101), QStringLiteral("0"));
    // The maximum as the target: only maximum levels change.
    k.cel = Cel::Maximum;
    k.forras = Forras::Param2;
    k.nemNullaz = true;
    e = szintekIrasa(dm(), k, run(k));
    // The total of 27 replaces the 9 of item 100; item 101 has a proposal of 0 and is skipped, as
    // zeros are again held back.
    EXPECT_EQ(e.irt, 1);
    EXPECT_EQ(stockField("maximum_keszlet", 100), QStringLiteral("27"));
    EXPECT_EQ(stockField("minimum_keszlet", 100), QStringLiteral("5"));
    EXPECT_TRUE(audit().endsWith(QStringLiteral("tetel_kod:100; raktar_kod: 1; Minimum készlet: -; Maximum készlet: 27")));
}

TEST_F(OptimizerTest, StoppedRunKeepsWhatWasWrittenAndTheRightIsChecked)
{
    history();
    OptimalizaloKeres k = keres();
    k.parameterSzuro = false;
    // With zeros written, both rows have a change to make (7 to 5 and 7 to 0), so only the stop
    // can account for 101 keeping its 7.
    k.nemNullaz = false;
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET minimum_keszlet = 7 WHERE raktar_kod = 1"));
    // Stopped before the second row.
    IrasEredmeny e = szintekIrasa(dm(), k, run(k), [](int sorszam) { return sorszam < 2; });
    EXPECT_TRUE(e.megszakitva);
    EXPECT_EQ(e.irt, 1);
    EXPECT_EQ(stockField("minimum_keszlet", 100), QStringLiteral("5"));
    EXPECT_EQ(stockField("minimum_keszlet", 101), QStringLiteral("7"));

    // A user whose menu hides the optimiser writes nothing.
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) VALUES ('Bea', 'bea', 'x', 0, 1) ON CONFLICT DO NOTHING;
INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('bea', 'Kszletoptimalizlrendszer1', -1) ON CONFLICT DO NOTHING;
)SQL"));
    // UserId is global, so the admin is put back straight after the call, before any expectation.
    // CloseMenuQuery follows both changes, so that the rights are looked up for the user now set.
    IniFunct::MainTable.UserId = QStringLiteral("bea");
    CloseMenuQuery(dm());
    e = szintekIrasa(dm(), k, run(k));
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    CloseMenuQuery(dm());
    EXPECT_EQ(e.hiba, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_EQ(e.irt, 0);
    // Item 101 still had its change from 7 to 0 outstanding, so the refusal is what kept the 7.
    EXPECT_EQ(stockField("minimum_keszlet", 101), QStringLiteral("7"));
}

} // namespace
} // namespace orderstest
