// The SQL functions the program and its lists call.

#include <gtest/gtest.h>

#include "stock_db.h"

using stocktest::StockDb;

namespace {

// One database serves all the tests of the suite, so rows and settings outlive the test that made
// them. The tests keep apart by using their own item codes, such as 9100 and 9200, and by clearing
// the settings they change.
class SqlFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new StockDb("schema_stock_functions"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    StockDb& db() { return *s_db; }

    int item(const std::string& name)
    {
        return std::stoi(db().scalar("INSERT INTO tetel (lang_0000040e) VALUES ($1) RETURNING kod", {name}));
    }
    int partner(const std::string& name)
    {
        return std::stoi(db().scalar("INSERT INTO partner (nev) VALUES ($1) RETURNING kod", {name}));
    }
    // A header of a partner with issue and due dates.
    int document(int kind, int partner, const std::string& issued, const std::string& due, int source = 1)
    {
        // Two dates fill four columns: the issue date is also the movement date, and the due date
        // is also written to telj_datum. A test that needs these to differ has to update the
        // header afterwards.
        return std::stoi(db().scalar(
            "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte, fiz_hatarido, telj_datum, datum,"
            " forras_raktar_kod, mozgasnem_kod) VALUES ($1, $2, $3, $4, $4, $3, $5, 0) RETURNING kod",
            {std::to_string(kind), std::to_string(partner), issued, due, std::to_string(source)}));
    }

    static StockDb* s_db;
};

StockDb* SqlFunctions::s_db = nullptr;

TEST_F(SqlFunctions, NullToZeroAndIif)
{
    // The sum over no rows is null in SQL, which is the case the third expression stands for. A
    // null condition takes the second branch of iif, and mixing 1 with 2.5 must give 2.5, not a
    // value cut to an integer.
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"null_to_zero(NULL::numeric)", "0"},
        {"null_to_zero(2.5::numeric)", "2.5"},
        {"null_to_zero((SELECT sum(kod) FROM raktar_mozgas WHERE false))", "0"},
        {"null_to_zero(NULL::integer)", "0"},
        {"iif(1 < 2, 'igen', 'nem')", "igen"},
        {"iif(NULL, 'igen', 'nem')", "nem"},
        {"iif(false, 1, 2.5)", "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(db().scalar(std::string("SELECT ") + c.expression + "::text"), c.expected);
    }
}

TEST_F(SqlFunctions, SerialRemarkOfALine)
{
    const int header = db().header(1, 1, 0, 1);
    const int line = db().line(header, 9001, "3.5", 0, 1);
    const int bare = db().line(header, 9001, "1", 0, 1);
    const int sn = db().unit("SN-0001"), lot = db().unit("LOT-77");
    // The two quantities, 1 and 2.5, add up to the 3.5 of the line. They also cover both forms of
    // the remark: a quantity of 1 is left out, another is shown in brackets after the identifier.
    db().scalar("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, 1), ($1, $3, 2.5)",
                {std::to_string(line), std::to_string(sn), std::to_string(lot)});
    EXPECT_EQ(db().scalar("SELECT get_egyedi_megjegyzes($1, 0)", {std::to_string(line)}), "[SN-0001, LOT-77 (2.5)]");
    // A line without identifiers gives an empty text, not an empty pair of brackets.
    EXPECT_EQ(db().scalar("SELECT get_egyedi_megjegyzes($1, 0)", {std::to_string(bare)}), "");

    // The second argument of the function picks the tables: 0 reads the live ones, 1 the _prev_
    // copies. The same line code is asked both ways below, and only the copy has an identifier for
    // it.
    const int prevHeader = db().header(5, 6, 1, 0, "_prev_raktar_mozgas_fej");
    const int prevLine = db().line(prevHeader, 9001, "1", 1, 0, "0", 0, "_prev_raktar_mozgas");
    db().scalar("INSERT INTO _prev_raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, 1)",
                {std::to_string(prevLine), std::to_string(sn)});
    EXPECT_EQ(db().scalar("SELECT get_egyedi_megjegyzes($1, 1)", {std::to_string(prevLine)}), "[SN-0001]");
    EXPECT_EQ(db().scalar("SELECT get_egyedi_megjegyzes($1, 0)", {std::to_string(prevLine)}), "");
}

TEST_F(SqlFunctions, RetailPriceValidOnADay)
{
    const int t = item("Kiskeráras tétel");
    const std::string code = std::to_string(t);
    // price kind 1 is the default forint kind of the reference data
    db().scalar("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto) VALUES ($1, 1, 1500, 1905)"
                " ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE SET egysegar = 1500, egysegar_brutto = 1905",
                {code});
    // The entry of price kind 2 lies between the two of kind 1. If the function did not filter by
    // kind, a question for 15 February would find 1143 instead of 1270.
    db().scalar("INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, datum, egysegar, egysegar_brutto)"
                " VALUES ($1, 1, '2024-01-10 09:00', 1000, 1270), ($1, 1, '2024-03-01 15:30', 1200, 1524),"
                "        ($1, 2, '2024-02-01 08:00', 900, 1143)",
                {code});
    // The latest log entry up to the day asked decides. An entry made at 15:30 on 1 March already
    // counts for that whole day, giving 1524. Before the first entry the current price, 1905, is
    // used. Text that is not a date and a negative item code give null. The casts reach the
    // variants taking the item as text or integer and the day as a date.
    const struct {
        const char* call;
        const char* expected;
    } cases[] = {
        {"get_kiskerar('2024.02.15.', $1::text)", "1270.0000"},
        {"get_kiskerar('2024-03-01', $1::text)", "1524.0000"},
        {"get_kiskerar('2024.03.01.', $1::integer)", "1524.0000"},
        {"get_kiskerar('2024-06-30'::date, $1::integer)", "1524.0000"},
        {"get_kiskerar_netto('2024.02.15.', $1::text)", "1000.0000"},
        {"get_kiskerar_netto('2024.02.15.', $1::integer)", "1000.0000"},
        {"get_kiskerar('2023.12.31.', $1::text)", "1905.0000"},
        {"get_kiskerar('nem dátum', $1::text)", "<null>"},
        {"get_kiskerar('2024.02.15.', '-' || $1::text)", "<null>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(db().scalar(std::string("SELECT ") + c.call, {code}), c.expected);
    }
}

TEST_F(SqlFunctions, PartnerDebtSummary)
{
    const int p = partner("Adós Kft.");
    const std::string ps = std::to_string(p);
    // Due on 31 January, so on the day asked, 15 February, what is left unpaid of this invoice is
    // overdue.
    const int first = document(5, p, "2024-01-01", "2024-01-31");
    db().scalar("UPDATE raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = 10000, brutto_arbevetel_vegosszeg_huf = 10000"
                " WHERE kod = $1", {std::to_string(first)});
    // Due only on 31 March, so it adds to the total debt but not to the overdue part.
    const int euro = document(18, p, "2024-02-01", "2024-03-31");
    db().scalar("UPDATE raktar_mozgas_fej SET deviza_nev = 'EUR', brutto_arbevetel_vegosszeg = 100,"
                " brutto_arbevetel_vegosszeg_huf = 40000 WHERE kod = $1", {std::to_string(euro)});
    const int later = document(5, p, "2024-05-01", "2024-05-10"); // after the date asked
    db().scalar("UPDATE raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = 2000, brutto_arbevetel_vegosszeg_huf = 2000"
                " WHERE kod = $1", {std::to_string(later)});
    const int delivery = document(4, p, "2024-02-10", "2024-02-10");
    // Of 3 pieces delivered 1 is invoiced, at 50 gross each, so (3 - 1) * 50 = 100 is delivered
    // but not yet invoiced. That is the fifth field of the results below.
    const int dl = db().line(delivery, 9002, "3", 1, 0, "0", 1);
    db().scalar("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 1, brutto_egysegar_huf = 50 WHERE kod = $1",
                {std::to_string(dl)});
    // The cash journal table may be absent from this schema. Without it there are no payments to
    // subtract, so each expectation comes in two forms.
    const bool cashJournal = db().scalar("SELECT to_regclass('penzeszkoz_iktato') IS NOT NULL") == "t";
    if (cashJournal)
        db().scalar("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, partner_kod, osszeg, datum)"
                    " VALUES ($1, $2, 4000, '2024-01-20'), ($3, $2, 25, '2024-02-05'), ($1, $2, 1000, '2024-03-01')",
                    {std::to_string(first), ps, std::to_string(euro)});

    // 25 EUR of 100 paid on the export invoice: a quarter of its forint total
    const std::string expected = cashJournal ? "(" + ps + ",2024-02-15,36000.00,6000.00,100.00,0)"
                                             : "(" + ps + ",2024-02-15,50000.00,10000.00,100.00,0)";
    // With the journal, 10000 - 4000 leaves 6000 overdue, and 40000 less a quarter leaves 30000,
    // together 36000. The payment of 1 March and the invoice of May lie after the day asked and
    // are ignored.
    EXPECT_EQ(db().scalar("SELECT getpartner_tartozas(" + ps + ", '2024-02-15', True)::text"), expected);
    // Without the date limit every invoice and every payment counts.
    const std::string all = cashJournal ? "(" + ps + ",2024-02-15,37000.00,5000.00,100.00,0)"
                                        : "(" + ps + ",2024-02-15,52000.00,10000.00,100.00,0)";
    // Now the March payment counts, leaving 5000 of the first invoice, and so does the May
    // invoice: 5000 + 30000 + 2000 = 37000. The overdue part is still judged by 15 February, so
    // the May invoice does not enter it.
    EXPECT_EQ(db().scalar("SELECT getpartner_tartozas(" + ps + ", '2024-02-15', False)::text"), all);
    EXPECT_EQ(db().scalar("SELECT (getpartner_tartozas(0, '2024-02-15', True)).osszes_tartozas::text"), "0");

    // automatic quota: overdue debt above the partner's limit sets the status of the settings
    db().scalar("UPDATE partner SET lejart_tartozas = 1000, osszes_tartozas = 1000000 WHERE kod = $1", {ps});
    db().scalar("DELETE FROM _setup_main");
    // The overdue debt, 6000 or 10000, exceeds the partner's limit of 1000 while the total stays
    // far below 1000000, so it is the overdue limit that brings the status 2.
    db().scalar("INSERT INTO _setup_main (kvota_engedely_rendszer, kvota_engedely_statusz_10) VALUES (1, 2)");
    EXPECT_EQ(db().scalar("SELECT (getpartner_tartozas(" + ps + ", '2024-02-15', True)).kvota_statusz::text"), "2");
    // a manual status stays
    db().scalar("UPDATE partner SET kvota_engedely = 11 WHERE kod = $1", {ps});
    EXPECT_EQ(db().scalar("SELECT (getpartner_tartozas(" + ps + ", '2024-02-15', True)).kvota_statusz::text"), "11");
    // The database is shared by the suite, so the quota settings are removed before another test
    // asks for them.
    db().scalar("DELETE FROM _setup_main");
}

TEST_F(SqlFunctions, AverageCostReplay)
{
    const int t = 9100;
    const std::string ts = std::to_string(t);
    // Receipts of 10 for 1000 and 10 for 3000 average 4000 / 20 = 200, and the issue of 5 leaves
    // 15. The replay has to arrive at these figures again.
    const int receipt = db().line(db().header(1, 1, 0, 1), t, "10", 0, 1, "1000");
    db().line(db().header(1, 1, 0, 1), t, "10", 0, 1, "3000");
    const int issue = db().line(db().header(7, 2, 1, 0), t, "5", 1, 0);
    // spoil the figures, then replay
    db().scalar("UPDATE tetel_raktar SET atl_atlagar = 1, atl_mennyiseg = 99, keszlet = 16 WHERE tetel_kod = $1", {ts});
    db().scalar("UPDATE raktar_mozgas SET forras_raktar_atlagar = 0 WHERE kod = $1", {std::to_string(issue)});
    // the first receipt is back-dated behind the others
    db().scalar("UPDATE raktar_mozgas_fej SET datum = current_date - 1 WHERE kod = (SELECT fej_kod FROM raktar_mozgas WHERE kod = $1)",
                {std::to_string(receipt)});
    EXPECT_EQ(db().scalar("SELECT atlagar_tetel($1)", {ts}), "3");
    // The average and its quantity are recomputed from 1 and 99 to 200 and 15, while keszlet keeps
    // the spoiled 16: the replay does not correct that column.
    EXPECT_EQ(db().scalar("SELECT trim_scale(atl_atlagar) || '/' || trim_scale(atl_mennyiseg) || '/' || trim_scale(keszlet)"
                          " FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 1", {ts}),
              "200/15/16");
    EXPECT_EQ(db().scalar("SELECT trim_scale(forras_raktar_atlagar) || '/' || trim_scale(forras_raktar_ujkeszlet)"
                          " FROM raktar_mozgas WHERE kod = $1", {std::to_string(issue)}),
              "200/15");
}

TEST_F(SqlFunctions, ReservationsAndOrdersAreRebuilt)
{
    const int t = 9200;
    const std::string ts = std::to_string(t);
    const int customer = partner("Vevő Bt."), supplier = partner("Szállító Zrt.");
    db().line(db().header(1, 1, 0, 1), t, "5", 0, 1, "500");

    const int order = document(12, customer, "2024-04-01", "2024-04-10");
    // The last argument sets the kind of line: the item reserved here uses 2, the service line
    // below uses 1.
    const int ol = db().line(order, t, "3", 1, 0, "0", 2);
    const int service = db().line(order, t + 1, "7", 1, 0, "0", 1);
    (void)service;
    const int cancelled = document(12, customer, "2024-04-02", "2024-04-10");
    db().line(cancelled, t, "4", 1, 0, "0", 2);
    // A header that names a cancelling document no longer reserves; if it did, its 4 pieces would
    // make the reservation 7 instead of 3.
    db().scalar("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = 1 WHERE kod = $1", {std::to_string(cancelled)});

    db().scalar("SELECT foglalas_rendezes($1)", {ts});
    EXPECT_EQ(db().scalar("SELECT partner_kod || '/' || raktar_kod || '/' || trim_scale(foglalt) FROM tetel_foglalas"
                          " WHERE tetel_kod = $1", {ts}),
              std::to_string(customer) + "/1/3");
    // Free stock is the stock less the reservations: 5 - 3 = 2.
    EXPECT_EQ(db().freeStock(t, 1), "2");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tetel_foglalas WHERE tetel_kod = $1", {std::to_string(t + 1)}), "0");

    // the reserving customer takes all five: reservations do not block the delivery
    db().line(document(4, customer, "2024-04-05", "2024-04-05"), t, "5", 1, 0);
    EXPECT_EQ(db().stock(t, 1), "0");
    // The delivery does not settle the order by itself, so the 3 reserved pieces are still
    // subtracted from a stock of 0.
    EXPECT_EQ(db().freeStock(t, 1), "-3");
    // The order line counts as fulfilled once mennyiseg_szamlazva reaches its quantity. The next
    // call passes 0 instead of an item code, which rebuilds the reservations without naming an
    // item, and the used-up row is removed rather than left at 0.
    db().scalar("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 3 WHERE kod = $1", {std::to_string(ol)});
    db().scalar("SELECT foglalas_rendezes(0)");
    EXPECT_EQ(db().freeStock(t, 1), "0");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tetel_foglalas WHERE tetel_kod = $1", {ts}), "0");

    // supplier orders: goods on order per supplier and warehouse ordered into
    const int po = document(11, supplier, "2024-04-03", "2024-04-20", 2);
    const int pl = db().line(po, t, "8", 2, 0, "0", 3);
    db().scalar("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 2 WHERE kod = $1", {std::to_string(pl)});
    db().line(document(11, supplier, "2024-04-04", "2024-04-25", 2), t, "1", 2, 0, "0", 3);
    db().scalar("SELECT rendeles_rendezes($1)", {ts});
    // The two orders merge into one row per supplier and warehouse: 8 - 2 still to come from the
    // first and 1 from the second make 7. The stock row of warehouse 2 carries the same sum.
    EXPECT_EQ(db().scalar("SELECT partner_kod || '/' || raktar_kod || '/' || trim_scale(rendelt) FROM tetel_rendeles"
                          " WHERE tetel_kod = $1", {ts}),
              std::to_string(supplier) + "/2/7");
    EXPECT_EQ(db().scalar("SELECT trim_scale(rendelt) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 2", {ts}), "7");

    // The function returns the number of its run, which marks the rows it wrote. Here the orders
    // stay separate, each with its due date and open quantity. A later call must get another
    // number, so that two lists in the table do not mix.
    const std::string run = db().scalar("SELECT fill_temp_tetel_rendeles($1, 2)", {ts});
    const auto pending = db().rows("SELECT partner_kod, datum, trim_scale(mennyiseg) FROM _temp_tetel_rendeles"
                                   " WHERE lekerdezes = $1 ORDER BY datum", {run});
    // ASSERT ends the test on a wrong row count, because the lines below index into the result.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], (std::vector<std::string>{std::to_string(supplier), "2024-04-20", "6"}));
    EXPECT_EQ(pending[1], (std::vector<std::string>{std::to_string(supplier), "2024-04-25", "1"}));
    EXPECT_NE(db().scalar("SELECT fill_temp_tetel_rendeles($1, 2)", {ts}), run);
}

TEST_F(SqlFunctions, SequencesFollowTheirColumns)
{
    // A database of its own is used because the test expects exact next keys, which rows from the
    // other tests would shift.
    StockDb own("schema_stock_sequences");
    // Giving kod explicitly does not advance the sequence, so the sequences lag behind their
    // columns until the refresh.
    own.scalar("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta) VALUES (500, 10)");
    own.scalar("INSERT INTO _prev_raktar_mozgas_fej (kod, bizonylat_fajta) VALUES (700, 10)");
    own.scalar("INSERT INTO raktar_mozgas (kod, fej_kod) VALUES (40, 500)");
    EXPECT_NE(own.scalar("SELECT sys_refresh_sequences()"), "0");
    // a document and its preview copy draw from one sequence
    EXPECT_EQ(own.scalar("SELECT nextval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'))"), "701");
    // The highest key in the table is 40, so the next is 41. For the header above, the higher of
    // 500 and 700 decides.
    EXPECT_EQ(own.scalar("SELECT nextval(pg_get_serial_sequence('raktar_mozgas', 'kod'))"), "41");
    // An empty table starts at 1; the refresh must not use up the first key.
    EXPECT_EQ(own.scalar("SELECT nextval(pg_get_serial_sequence('tetel_foglalas', 'kod'))"), "1");
}

} // namespace
