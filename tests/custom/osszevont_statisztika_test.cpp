// The combined statistics: stock figures counted once whatever the number of
// sales lines, profit and its percentage in both modes with zero divisors,
// the category, agent and postal-code filters as bound values, and the
// valuation fixed on FIFO without the purchase-price right.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "custom/statistics/osszevont_statisztika.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "platform/decimal/decimal.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;
using platform::Decimal;

// Checks the combined statistics against figures that can be worked out by hand from the seeded
// rows. The fixture makes three items with their suppliers, categories and stock, sales() adds
// documents where a test needs them, and szuro() gives a filter for the whole of 2024 that drops
// no item. A test adjusts that filter, passes it to run() and reads TetelekZReadOnlyQuery(), which
// holds the rows of the latest run. uzletkotoValasztas() writes into the filter and so comes
// before run(), while ertekelesValasztas() answers from the setup tables alone.
class OsszevontTest : public testsupport::FirmTest {
protected:
    OsszevontTest() : FirmTest("custom_osszevont") {}

    void SetUp() override
    {
        // Has to come before the base SetUp, so that temp files land in the test's own directory;
        // one test reads the SQL text of a run back from the temp folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (5, 'Öt', 1), "
             "(2, 'Bolt', 1)");
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (102, 'Száztkettő'), (106, 'Százhat'), (7, 'Hetes')");
        // The doubled quote is SQL escaping: the stored postal code is 1111 followed by one quote,
        // which the filter test searches for. Each supplier has a different agent, so an agent
        // leads to one supplier.
        exec("INSERT INTO partner (kod, nev, iszam, telepules, cim, uzletkoto_kod) VALUES "
             "(300, 'Szállító A', '1111''', 'Budapest', 'Fő u. 1', 102), (301, 'Szállító B', '2000', 'Szentendre', "
             "'Kő u. 2', 106), (302, 'Szállító C', '3000', 'Eger', 'Vár u. 3', 7), (400, 'Vevő', '1011', 'Budapest', 'Út 1', 0)");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) VALUES "
             "(901, 1, 'Szerszám', 0, 0), (902, 1, 'Festék', 0, 0)");
        // Each item has its own usual supplier (200 has 300, 201 has 301, 202 has 302), so a
        // condition on supplier, postal code or agent picks out a single item. The quoted words in
        // the first name are there for the test that hides them.
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
             "jellemzo_beszallito, utolsobeszerzesiar, utolsobeszerzesiar_eur) VALUES "
             "(200, 'Kalapács \"Torvek For Cut\"', 'K', 1, 1, 1, 1, 300, 100, 0.25), "
             "(201, 'Fogó', 'F', 1, 1, 1, 1, 301, 50, 0), (202, 'Ecset', 'E', 1, 1, 1, 1, 302, 10, 0)");
        exec("UPDATE tetel SET fajta1 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 1 AND ures = 1), "
             "fajta2 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 2 AND ures = 1), "
             "fajta3 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 3 AND ures = 1), "
             "fajta4 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 4 AND ures = 1), "
             "fajta5 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 5 AND ures = 1), "
             "fajta6 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 6 AND ures = 1) WHERE kod IN (200, 201, 202)");
        // Follows the placeholder fill, which would overwrite it. Items 200 and 201 share category
        // 901, and 202 is alone in 902.
        exec("UPDATE tetel SET fajta1 = 901 WHERE kod IN (200, 201)");
        exec("UPDATE tetel SET fajta1 = 902 WHERE kod = 202");
        // Stock of the group: 1 and 5 count, 2 does not.
        exec("DELETE FROM tetel_raktar WHERE tetel_kod IN (200, 201, 202)");
        // For item 200 the counted warehouses give a stock of 7 + 3 = 10, 2 reserved, 3 + 1 = 4
        // ordered, and limits of 1 + 1 = 2 and 10 + 5 = 15. Warehouse 2 holds 100, so counting it
        // by mistake would give 110.
        exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt, rendelt, minimum_keszlet, "
             "maximum_keszlet) VALUES (200, 1, 7, 7, 2, 3, 1, 10), (200, 5, 3, 3, 0, 1, 1, 5), (200, 2, 100, 100, 0, 0, 0, 0)");
    }

    // The due date is set 30 days after the issue date while the other dates equal it, so a test
    // can tell which date a period was applied to.
    void doc(int kod, int fajta, const char* kelte)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, c_userid) "
                            "VALUES ($1, $2, 'B' || $1, $3::date, $3::date, $3::date + 30, $3::date, 400, 6, 'HUF', 'teszt')"),
             {kod, fajta, QString::fromLatin1(kelte)});
    }
    // A sold line with its cost per unit at average and FIFO.
    void line(int fej, int tetel, const char* menny, const char* netto, const char* atlag, const char* fifo)
    {
        // The net amount goes into both revenue columns, since the documents are in HUF.
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                            "cel_raktar_kod, afakulcs, netto_arbevetel_huf, netto_arbevetel) "
                            "VALUES ($1, $2, 1, $3::numeric, 0, 0, 1, $4::numeric, $4::numeric)"),
             {fej, tetel, QString::fromLatin1(menny), QString::fromLatin1(netto)});
        // The costs are found again by document and item, so a second line of the same item in one
        // document would overwrite the first line's costs. Use an item once per document.
        exec(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = $3::numeric, forras_raktar_fifo_ar = $4::numeric "
                            "WHERE fej_kod = $1 AND tetel_kod = $2"),
             {fej, tetel, QString::fromLatin1(atlag), QString::fromLatin1(fifo)});
    }
    // MindenSor keeps items with neither sales nor stock in the result; tests of the other
    // settings change it themselves.
    OsszevontSzuro szuro()
    {
        OsszevontSzuro sz;
        sz.datum1 = QDate(2024, 1, 1);
        sz.datum2 = QDate(2024, 12, 31);
        sz.fajtaNev.fill(QStringLiteral("< üres >"));
        sz.teljesseg = Teljesseg::MindenSor;
        return sz;
    }
    // Formats to a fixed number of places, so figures are compared as text and 10 must be written
    // "10.00".
    static QString dec(TZReadOnlyQuery& q, const char* mezo, int tizedes = 2)
    {
        return q.fieldByName(QString::fromLatin1(mezo)).asDecimal().toString(tizedes);
    }
    // Reads from the first row to the last in query order, so the expected lists also fix the
    // sorting.
    static QStringList kodok(TZReadOnlyQuery& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("kod")).asString();
        return out;
    }
    // For item 200 only the first three documents count, of kinds 5, 3 and 18: 2 + 3 + 1 = 6
    // pieces and 1000 + 1500 + 500 = 3000 of revenue. The two that must stay out carry 9 pieces
    // and 9000 each, so letting either in changes the totals plainly.
    void sales()
    {
        doc(1, 5, "2024-03-01");
        line(1, 200, "2", "1000", "300", "350");
        doc(2, 3, "2024-04-01");
        line(2, 200, "3", "1500", "300", "350");
        doc(3, 18, "2024-05-01");
        line(3, 200, "1", "500", "300", "350");
        doc(4, 4, "2024-05-01"); // a delivery note is no sale
        line(4, 200, "9", "9000", "1", "1");
        doc(5, 5, "2023-12-31"); // before the period
        line(5, 200, "9", "9000", "1", "1");
        doc(6, 5, "2024-06-01");
        line(6, 201, "0", "0", "0", "0"); // sold nothing worth anything
    }
};

TEST_F(OsszevontTest, SalesLinesDoNotMultiplyStockAndProfitInBothModes)
{
    sales();
    OsszevontStatisztika s(&conn());
    OsszevontSzuro sz = szuro();
    sz.ertekeles = Ertekeles::Fifo;
    sz.haszonSzazalek = HaszonSzazalek::BeszerzesreRakott;
    s.run(sz);
    TZReadOnlyQuery& q = s.TetelekZReadOnlyQuery();
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 200));
    // Three sales lines, the stock of warehouses 1 and 5 once.
    EXPECT_EQ(dec(q, "keszlet"), "10.00");
    // Stock rows repeated for each of the three sales lines would give 6 here.
    EXPECT_EQ(dec(q, "foglalt"), "2.00");
    EXPECT_EQ(dec(q, "rendelt"), "4.00");
    EXPECT_EQ(dec(q, "minimum_keszlet"), "2.00");
    EXPECT_EQ(dec(q, "maximum_keszlet"), "15.00");
    // The opposite mistake, sales repeated for each of the two counted stock rows, would give
    // 6000.
    EXPECT_EQ(dec(q, "eladas_13"), "3000.00");
    EXPECT_EQ(dec(q, "eladas_db_13"), "6.00");
    EXPECT_EQ(dec(q, "osszeg_nyilvantartasi"), "2100.00"); // FIFO 6 x 350
    EXPECT_EQ(dec(q, "haszon"), "900.00");
    // The profit is spread over the pieces sold: 900 / 6.
    EXPECT_EQ(dec(q, "haszon_egyegysegre"), "150.00");
    EXPECT_EQ(dec(q, "haszon_szazalek", 4), "42.8571"); // 900 / 2100
    // These two multiply the stock and not the pieces sold: 10 x 100 = 1000 and 10 x 0.25 = 2.50,
    // where the 6 sold would give 600 and 1.50.
    EXPECT_EQ(dec(q, "eladas_ertek_utolsobeszar"), "1000.00");
    EXPECT_EQ(dec(q, "eladas_ertek_utolsobeszar_eur"), "2.50");
    EXPECT_EQ(q.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Kalapács \"Torvek For Cut\""));

    sz.ertekeles = Ertekeles::Atlagar;
    sz.haszonSzazalek = HaszonSzazalek::ArbevetelTartalma;
    sz.torvekForCutRejtve = true;
    // q still refers to the same query, which this run fills anew, so the row has to be located
    // again before it is read.
    s.run(sz);
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 200));
    EXPECT_EQ(dec(q, "haszon"), "1200.00");                // 3000 - 6 x 300
    EXPECT_EQ(dec(q, "haszon_szazalek"), "40.00");         // 1200 / 3000
    // Only the words are taken out; the quotes around them stay.
    EXPECT_EQ(q.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Kalapács \"\""));

    // Zero divisors give 0: no sales at all, and a sale of nothing.
    for (int kod : {201, 202}) {
        // Item 201 has a sales line of 0 pieces and 0 revenue, and 202 has no line at all, so the
        // zero and the absent sum are both covered.
        ASSERT_TRUE(q.locate(QStringLiteral("kod"), kod));
        EXPECT_EQ(dec(q, "haszon"), "0.00") << kod;
        EXPECT_EQ(dec(q, "haszon_egyegysegre"), "0.00") << kod;
        EXPECT_EQ(dec(q, "haszon_szazalek"), "0.00") << kod;
    }
    // The loop above ran with revenue as the divisor. Here the cost is the divisor, and for 201
    // that is 0 as well.
    sz.haszonSzazalek = HaszonSzazalek::BeszerzesreRakott;
    s.run(sz);
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 201));
    EXPECT_EQ(dec(q, "haszon_szazalek"), "0.00");
}

// Every calculated figure is the Decimal arithmetic of the row's own figures,
// in every mode: quotients that come out even and those that do not,
// returns, fractions, no sales, stock with and without prices.
TEST_F(OsszevontTest, CalculatedFiguresAreTheDecimalArithmeticOfTheRow)
{
    // The four items differ in what they multiply: 210 has prices with four decimals, 211 has
    // stock but no price, 212 a high price with a negative stock, and 213 prices but a stock of 0.
    exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
         "jellemzo_beszallito, utolsobeszerzesiar, utolsobeszerzesiar_eur, utolsobeszerzesiar_usd) VALUES "
         "(210, 'Tíz', 'T', 1, 1, 1, 1, 300, 12.3456, 0.0001, 7), (211, 'Tizenegy', 'T', 1, 1, 1, 1, 300, 0, 0, 0), "
         "(212, 'Tizenkettő', 'T', 1, 1, 1, 1, 300, 99999.9999, 0, 0), (213, 'Tizenhárom', 'T', 1, 1, 1, 1, 300, 1, 1, 1)");
    // Copies all six category levels from item 200, which the base SetUp has already filled.
    exec("UPDATE tetel t SET fajta1 = s.fajta1, fajta2 = s.fajta2, fajta3 = s.fajta3, fajta4 = s.fajta4, fajta5 = s.fajta5, "
         "fajta6 = s.fajta6 FROM tetel s WHERE s.kod = 200 AND t.kod IN (210, 211, 212, 213)");
    exec("DELETE FROM tetel_raktar WHERE tetel_kod IN (210, 211, 212, 213)");
    exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) VALUES (210, 1, 3.5, 3.5), (211, 1, 2, 2), "
         "(212, 5, -1.25, 0), (213, 1, 0, 0)");
    sales();
    doc(10, 5, "2024-07-01");
    line(10, 210, "3", "1000", "123.4567", "111.1111");   // per unit and % do not come out even
    line(10, 211, "4", "1000", "200", "250");              // even: 0 per unit, -100 / 1000 * 100
    line(10, 212, "7", "70", "10", "10");                  // no profit
    doc(11, 5, "2024-07-02");
    // Nets against the other line of 210, leaving 3 - 1 = 2 pieces and 1000 - 300 = 700 of
    // revenue.
    line(11, 210, "-1", "-300", "123.4567", "111.1111");  // a return
    line(11, 213, "0.5", "0.01", "0.004", "0.003");
    OsszevontStatisztika s(&conn());
    using Mod = std::pair<Ertekeles, HaszonSzazalek>;
    // Runs all four pairs of valuation and percentage base, since the cost column and the divisor
    // are chosen independently.
    for (const Mod& mod : {Mod{Ertekeles::Fifo, HaszonSzazalek::BeszerzesreRakott}, Mod{Ertekeles::Atlagar, HaszonSzazalek::ArbevetelTartalma},
                           Mod{Ertekeles::Fifo, HaszonSzazalek::ArbevetelTartalma}, Mod{Ertekeles::Atlagar, HaszonSzazalek::BeszerzesreRakott}}) {
        OsszevontSzuro sz = szuro();
        sz.ertekeles = mod.first;
        sz.haszonSzazalek = mod.second;
        s.run(sz);
        TZReadOnlyQuery& q = s.TetelekZReadOnlyQuery();
        // Three items from the fixture and four from this test. Without this check an empty result
        // would skip the loop and pass.
        ASSERT_EQ(q.recordCount(), 7);
        for (q.first(); !q.eof(); q.next()) {
            // Reads the row the cursor stands on, so the expected values must be built before
            // q.next().
            const auto d = [&q](const char* mezo) { return q.fieldByName(QString::fromLatin1(mezo)).asDecimal(); };
            const QString kod = q.fieldByName(QStringLiteral("kod")).asString() + QStringLiteral(" mode ")
                + QString::number(int(mod.first)) + QString::number(int(mod.second));
            // The expected figures start from the row's own sums, so they hold whatever amounts
            // are seeded above; only the column of the chosen valuation is used.
            const Decimal koltseg = mod.first == Ertekeles::Atlagar ? d("osszeg_atlagar_13") : d("osszeg_fifo_13");
            const Decimal haszon = d("eladas_13") - koltseg;
            const Decimal oszto = mod.second == HaszonSzazalek::ArbevetelTartalma ? d("eladas_13") : koltseg;
            // The percentage is 0 when the cost is 0 even if revenue is the divisor, so a sale
            // without a cost shows 0 and not 100. The division comes before the multiplication by
            // 100, an order that can matter once a quotient is rounded.
            const struct {
                const char* mezo;
                Decimal vart;
            } cases[] = {
                {"osszeg_nyilvantartasi", koltseg},
                {"haszon", haszon},
                {"haszon_egyegysegre", d("eladas_db_13").isZero() ? Decimal() : haszon / d("eladas_db_13")},
                {"haszon_szazalek", oszto.isZero() || koltseg.isZero() ? Decimal() : haszon / oszto * Decimal(100)},
                {"eladas_ertek_utolsobeszar", d("keszlet") * d("utolsobeszerzesiar")},
                {"eladas_ertek_utolsobeszar_eur", d("keszlet") * d("utolsobeszerzesiar_eur")},
                {"eladas_ertek_utolsobeszar_usd", d("keszlet") * d("utolsobeszerzesiar_usd")},
                {"eladas_ertek_utolsobeszar_cny", d("keszlet") * d("utolsobeszerzesiar_cny")},
            };
            for (const auto& c : cases) {
                // The raw value is checked first, because the field has to deliver something that
                // converts to Decimal and not merely a number that looks right.
                const QVariant v = q.fieldByName(QString::fromLatin1(c.mezo)).value();
                ASSERT_TRUE(v.canConvert<Decimal>()) << kod.toStdString() << " " << c.mezo;
                // Compares the full text and not two places as dec() does, so a difference in a
                // later decimal is noticed.
                EXPECT_EQ(v.value<Decimal>().toStdString(), c.vart.toStdString()) << kod.toStdString() << " " << c.mezo;
            }
        }
    }
}

TEST_F(OsszevontTest, CompletenessDateBasisAndOrder)
{
    sales();
    OsszevontStatisztika s(&conn());
    OsszevontSzuro sz = szuro();
    // The codes run 202, 201, 200 because the names sort as Ecset, Fogó, Kalapács. Item 201 drops
    // out of the valued rows as it has no stock and its only sale is 0. The one-day period finds
    // the sale of March 1, so both ends of a period belong to it.
    const struct {
        const char* name;
        Teljesseg t;
        analyses::DatumFajta alap;
        QDate d1, d2;
        QStringList expected;
    } cases[] = {
        {"every row, by name", Teljesseg::MindenSor, analyses::DatumFajta::Kelte, sz.datum1, sz.datum2, {"202", "201", "200"}},
        {"valued rows", Teljesseg::CsakErtekes, analyses::DatumFajta::Kelte, sz.datum1, sz.datum2, {"200"}},
        {"sold in the period", Teljesseg::CsakEladott, analyses::DatumFajta::Kelte, QDate(2024, 3, 1), QDate(2024, 3, 1), {"200"}},
        // Due dates are 30 days later: the March sale falls due on the 31st.
        {"by due date", Teljesseg::CsakEladott, analyses::DatumFajta::FizHatarido, QDate(2024, 3, 1), QDate(2024, 3, 30), {}},
    };
    for (const auto& c : cases) {
        sz.teljesseg = c.t;
        // In the last case the period ends on March 30, one day before that sale falls due, so
        // nothing is found; a condition still on the issue date would return 200.
        sz.datumFajta = c.alap;
        sz.datum1 = c.d1;
        sz.datum2 = c.d2;
        s.run(sz);
        EXPECT_EQ(kodok(s.TetelekZReadOnlyQuery()), c.expected) << c.name;
    }
    // Read after the loop, whose last case goes by due date. Finding the column followed by a $
    // parameter shows that the date was bound and not written into the statement.
    QFile f(IniFunct::GetTempDir() + QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm.SQL"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("AND fiz_hatarido >= $"));
}

TEST_F(OsszevontTest, FiltersAreBoundValues)
{
    OsszevontStatisztika s(&conn());
    // A category counts only with the box ticked and a real name at that level. The third case
    // keeps code 902 but carries the placeholder name, so all three items remain.
    const struct {
        const char* name;
        bool fajtaSzuro;
        int fajta1;
        const char* fajta1Nev;
        QString iszam;
        int szallito;
        QStringList expected;
    } cases[] = {
        {"box unticked: no category condition", false, 902, "Festék", {}, 0, {"202", "201", "200"}},
        {"level 1 chosen", true, 902, "Festék", {}, 0, {"202"}},
        {"placeholder adds nothing", true, 902, "< üres >", {}, 0, {"202", "201", "200"}},
        {"postal code with a quote", false, 0, "", QStringLiteral("1111'"), 0, {"200"}},
        {"supplier", false, 0, "", {}, 301, {"201"}},
    };
    for (const auto& c : cases) {
        // Each case starts from a new filter, so a condition from the case before cannot narrow
        // the next one.
        OsszevontSzuro sz = szuro();
        sz.fajtaSzuro = c.fajtaSzuro;
        sz.fajta[0] = c.fajta1;
        sz.fajtaNev[0] = c.fajtaSzuro ? QString::fromUtf8(c.fajta1Nev) : QStringLiteral("< üres >");
        // Pasted into the statement, the quote in this value would close the SQL string early; as
        // a bound value it simply matches supplier 300, whose item is 200.
        sz.iranyitoszam = c.iszam;
        // 0 stands for no supplier chosen.
        sz.szallitoKod = c.szallito;
        s.run(sz);
        EXPECT_EQ(kodok(s.TetelekZReadOnlyQuery()), c.expected) << c.name;
    }
}

TEST_F(OsszevontTest, AgentOfOwnerCountsBothAgents)
{
    OsszevontStatisztika s(&conn());
    OsszevontSzuro sz = szuro();
    // Fills both the agent codes and the name shown, so it must come before run(). Agent 102 leads
    // to supplier 300 and through it to item 200.
    uzletkotoValasztas(conn(), 102, sz);
    s.run(sz);
    EXPECT_EQ(kodok(s.TetelekZReadOnlyQuery()), QStringList{"200"});
    EXPECT_EQ(sz.uzletkotoNev, QStringLiteral("Száztkettő"));

    // With this value in the owner's row, choosing 102 brings 106 along. The choice has to be made
    // again afterwards, as the filter filled earlier does not change by itself.
    exec("UPDATE tulajdonos SET adoszam = '90528433-2-13'");
    sz = szuro();
    uzletkotoValasztas(conn(), 102, sz);
    s.run(sz);
    // Named as both, filtered as both.
    EXPECT_EQ(sz.uzletkotoNev, QStringLiteral("Száztkettő + Százhat"));
    // Agent 106 adds supplier 301 and with it item 201, which comes first by name.
    EXPECT_EQ(kodok(s.TetelekZReadOnlyQuery()), (QStringList{"201", "200"}));
    EXPECT_TRUE(osszevontSzuroSor(sz).contains(QStringLiteral("Üzletkötő: Száztkettő + Százhat")));
    // Another agent stays alone.
    sz = szuro();
    // The pairing works one way: under the same owner, 106 does not bring 102.
    uzletkotoValasztas(conn(), 106, sz);
    EXPECT_EQ(sz.uzletkotoKodok, QList<int>{106});
}

TEST_F(OsszevontTest, ValuationFixedOnFifoWithoutPurchasePriceRight)
{
    // The setup is put on average price on purpose. With FIFO stored here, the check below could
    // not tell a forced FIFO from a configured one.
    exec("UPDATE _setup_main SET arnyilvantartas_modja = 0");
    exec("UPDATE _setup SET beszerzesiar_lathato = 0");
    ErtekelesValasztas v = ertekelesValasztas(conn());
    EXPECT_FALSE(v.valaszthato);
    EXPECT_EQ(v.ertekeles, Ertekeles::Fifo);
    // Only the right changes, so the stored average price shows through again and the choice
    // opens.
    exec("UPDATE _setup SET beszerzesiar_lathato = 1");
    v = ertekelesValasztas(conn());
    EXPECT_TRUE(v.valaszthato);
    EXPECT_EQ(v.ertekeles, Ertekeles::Atlagar);
}

} // namespace
