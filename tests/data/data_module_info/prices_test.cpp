/*
 * Checks how a partner's unit price is worked out from quotes, group prices, category rules,
 * discounts, VAT cases and exchange rates, and how stored prices and costs are read and written.
 * PriceTest loads one shared set of rows before each of its tests; a test may then change settings
 * or rows by SQL, call the pricing code and compare exact decimals. Calls go either through the
 * object from pricesOf(dm()) or to dmprices functions that take the connection. Several tests hold
 * a transaction open around a call to prove that the call neither ends nor spoils it. The last
 * test uses the base fixture and covers reading result columns by name.
 */
#include "info_fixture.h"
#include "platform/db/db_error.h"
#include "data/arak_elore.h"
#include "data/price_lookups.h"
#include "data/dm_connection.h"
#include "data/price_service.h"
#include "data/dm_fwd.h"

using platform::Decimal;

namespace {

// Two partner groups with item prices and category rules, a third with a
// euro rule, three items on six category levels, euro rates, discounts, a
// quote, and partners for the VAT cases.
const char* const kPrices = R"SQL(
INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró');
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES
  ('EUR', '2024-01-01', 380), ('EUR', '2024-03-01', 390.456), ('EUR', '2024-06-01', 400);
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (3, 'EUR lista', 'EUR', 1);
INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) VALUES (20, 0, 'FAD projekt', 1);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e)
  SELECT 100 + n, n, 'A' || n FROM generate_series(1, 6) n
  UNION ALL SELECT 200 + n, n, 'B' || n FROM generate_series(1, 6) n;
INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, akcios, forditottan_adozhat,
                   fajta1, fajta2, fajta3, fajta4, fajta5, fajta6) VALUES
  (1, 'X', 1, 0, 0, 101, 102, 103, 104, 105, 106),
  (2, 'Y', 1, 1, 0, 201, 202, 203, 204, 205, 206),
  (3, 'Z', 1, 0, 1, 101, 202, 203, 204, 205, 206);
UPDATE tetel_egysegar SET egysegar = v.n, egysegar_brutto = v.b, afa_kulcs = 1
  FROM (VALUES (1, 1, 1000, 1270), (1, 2, 800, 1016), (1, 3, 2.5, 3.175),
               (2, 1, 500, 635), (2, 2, 400, 508),
               (3, 1, 2000, 2540), (3, 2, 1500, 1905)) AS v(t, k, n, b)
 WHERE tetel_kod = v.t AND egysegar_kod = v.k;
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'G1'), (2, 'G2'), (3, 'G3');
INSERT INTO partner_csoport_tetel_kampany (kod, nev, datum1, datum2) VALUES (5, 'Lejárt', '2019-01-01', '2020-01-01');
INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, mennyiseg1, mennyiseg2, kampany_kod)
VALUES (1, 1, 0, 1, 5, NULL), (1, 1, 700, 1, 100, NULL), (1, 3, 600, NULL, NULL, 5);
INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
SELECT 2, 2, 1.1, u1, u2, u3, u4, u5, u6 FROM u
UNION ALL SELECT 2, 2, 1, 101, 102, u3, u4, u5, u6 FROM u
UNION ALL SELECT 2, 1, 0.9, u1, u2, 103, 104, u5, u6 FROM u
UNION ALL SELECT 3, 3, 1, u1, u2, u3, u4, u5, u6 FROM u;
INSERT INTO partner (kod, nev, partner_csoport_kod, adoszam, forditott_ados_nyiltkozat,
                     afa_mentes_forgalom, afa_mentes_forgalom_eu) VALUES
  (10, 'P1', 1, '11111111-2-42', 0, 0, 0),
  (11, 'P2', 2, '', 0, 0, 0),
  (12, 'P3', 3, '', 0, 0, 0),
  (13, 'Fordított adószám nélkül', 0, '  ', 1, 0, 0),
  (14, 'Fordított adószámmal', 0, '22222222-2-42', 1, 0, 0),
  (15, 'Harmadik ország', 0, '', 0, 1, 0),
  (16, 'Közösségen belül', 0, '', 0, 0, 1),
  (17, 'Kedvezményes', 0, '', 0, 0, 0),
  (18, 'Ajánlatos', 0, '', 0, 0, 0);
INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES
  (1, 10, '10 %', 0, 0), (2, 5, '5 % készpénzre', 1, 0), (3, 3, '3 % milliótól', 0, 1000000);
INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (17, 1), (17, 2), (17, 3);
INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, datum, netto_arbevetel_vegosszeg_huf)
  VALUES (5, 17, current_date, 999999);
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, partner_kod, rendben, datum1, datum2, deviza_nev)
  VALUES (500, 10, 18, 2, '2024-01-01', '2099-12-31', 'HUF');
INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, netto_egysegar, brutto_egysegar, afakulcs)
  VALUES (500, 1, 10, 900, 1143, 1);
INSERT INTO projektek (kod, forditott_adozas, forditott_adozas_afakulcs) VALUES (7, 1, 20), (8, 1, 0);
)SQL";

// The placeholder codes as a table "u" for the rules above.
QString withPlaceholders(const QString& script)
{
    // The six codes are read from the settings at run time, so the rules in the script use the
    // same values as the pricing code even if the codes change.
    const auto& u = IniFunct::MainTable.UresFajtaKod;
    QString cte = QStringLiteral("CREATE TEMP TABLE u AS SELECT %1 u1, %2 u2, %3 u3, %4 u4, %5 u5, %6 u6;")
                      .arg(u[0]).arg(u[1]).arg(u[2]).arg(u[3]).arg(u[4]).arg(u[5]);
    // A temporary table lives as long as its session. Dropping it lets the script run again on the
    // same connection.
    return cte + script + QStringLiteral("DROP TABLE u;");
}

// This date lies between the euro rates of 2024-01-01 (380) and 2024-03-01, so a price converted
// at the document's date differs from one converted at the latest rate, 400. It also falls inside
// the validity of quote 500 and after the end of campaign 5.
const QDateTime kDocDate(QDate(2024, 2, 1), QTime(9, 30));

} // namespace

// Fixture for the pricing tests; each one starts from the rows of kPrices.
class PriceTest : public InfoTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the script below runs on what it prepares.
        InfoTest::SetUp();
        sql(withPlaceholders(QString::fromUtf8(kPrices)));
    }

    // Prices one item in a fresh record, with defaults for what a test does not vary. The order
    // here differs from GetPartnerEgysegar, which takes the project before the silent flag and the
    // quantity last.
    TEgysegar price(int item, int partner, int fizmod = 2, const char* qty = "1", const QString& currency = "HUF",
                    bool silent = true, int project = 0)
    {
        TEgysegar r;
        pricesOf(dm()).GetPartnerEgysegar(item, partner, fizmod, project, silent, kDocDate, currency, dec(qty), r);
        return r;
    }
};

// One row of the precedence table. Amounts and quantity are kept as text so that dec() gets the
// exact decimal digits and no floating-point value comes between.
struct PriceCase {
    const char* what;
    int item;
    int partner;
    int fizmod;
    const char* qty;
    const char* netto;
    const char* brutto;
    int afa;
    bool akcios;
};

// A quote comes before the group's prices, and those before the list price. Quote 500 is for 10
// pieces at 900: asking for 12 gets it, asking for 8 falls back to 1000 but keeps the akcios mark.
// In group 1 a quantity of 3 fits both the 1 to 5 band priced 0 and the 1 to 100 band priced 700;
// the zero row wins and means the list price. A quantity of 50 fits the second band alone and
// gives 700, or 889 gross.
TEST_F(PriceTest, PrecedenceOfThePartnerPrice)
{
    // Category rules are ranked by how many levels match exactly. Item 1 matches two rules of
    // group 2 on two levels each; the later one gives 1000 * 0.9 = 900, where the earlier would
    // give 800. Item 3 fails both, since one of the two levels each names differs, and is left
    // with the general rule: 1500 * 1.1 = 1650. The euro rule gives 2.5 * 400 = 1000; the rate of
    // the document's date would give 950.
    const PriceCase cases[] = {
        {"quote for 10 asked 12", 1, 18, 2, "12", "900", "1143", 1, true},
        {"quote for 10 asked 8: no quote line, still marked", 1, 18, 2, "8", "1000", "1270", 1, true},
        {"band row priced 0 hides the others", 1, 10, 2, "3", "1000", "1270", 1, true},
        {"band price of the group", 1, 10, 2, "50", "700", "889", 1, true},
        {"expired campaign: no mark, no price", 3, 10, 2, "1", "2000", "2540", 1, false},
        {"later of two rules with two exact levels", 1, 11, 2, "1", "900", "1143", 1, false},
        {"all placeholders fit with score 0", 3, 11, 2, "1", "1650", "2095.5", 1, false},
        {"cash: 10 % and 5 % compound", 1, 17, 1, "1", "855", "1085.85", 1, false},
        {"transfer: 10 % only", 1, 17, 2, "1", "900", "1143", 1, false},
        {"on-sale item: no discount", 2, 17, 1, "1", "500", "635", 1, false},
        {"third-country sale", 1, 15, 2, "1", "1000", "1000", 7, false},
        {"intra-Community supply", 1, 16, 2, "1", "1000", "1000", 6, false},
        {"reverse charge with tax number", 3, 14, 2, "1", "2000", "2000", 8, false},
        {"reverse charge without tax number keeps the rate", 3, 13, 2, "1", "2000", "2540", 1, false},
        {"euro rule on a back-dated forint document: today's rate", 1, 12, 2, "1", "1000", "1270", 1, false},
        {"partner 0: default price kind, no discount", 1, 0, 1, "1", "1000", "1270", 1, false},
    };
    // Discounts multiply instead of adding up: 1000 * 0.9 * 0.95 = 855. In the tax-free cases the
    // gross equals the net and the VAT code changes to 6, 7 or 8. Partner 13 has a tax number made
    // of blanks, which counts as none, so code 1 stays.
    for (const PriceCase& c : cases) {
        // Names the failing row in the output, since the assertions are shared by the whole table.
        SCOPED_TRACE(c.what);
        const TEgysegar r = price(c.item, c.partner, c.fizmod, c.qty);
        EXPECT_EQ(r.netto, dec(c.netto));
        EXPECT_EQ(r.brutto, dec(c.brutto));
        EXPECT_EQ(r.afa_kulcs, c.afa);
        EXPECT_EQ(r.deviza_nev, "HUF");
        EXPECT_EQ(r.akcios, c.akcios);
    }
    // The table runs with the silent flag set, so even the reverse charge case without a tax
    // number must not raise a message.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PriceTest, DiscountsOnlyInThePricingModesThatGiveThem)
{
    // In mode 3 the cash customer pays the list price; in mode 2 both discounts come back. The
    // second call also shows that a changed setting takes effect at once.
    sql(QStringLiteral("UPDATE _setup_main SET arazasimod = 3"));
    EXPECT_EQ(price(1, 17, 1).netto, Decimal(1000));
    sql(QStringLiteral("UPDATE _setup_main SET arazasimod = 2"));
    EXPECT_EQ(price(1, 17, 1).netto, Decimal(855));
}

TEST_F(PriceTest, DiscountRowsByPaymentMethodAndTurnoverLimit)
{
    // The result is one combined percentage: 100 - 100 * 0.9 * 0.95 = 14.5. Payment method 2
    // leaves out the cash row and gets 10.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 17, 1), dec("14.5"));
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 17, 2), Decimal(10));
    // Payment method 0 gives no discount at all, although rows stored with fizetesmod 0 apply to
    // methods 1 and 2.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 17, 0), Decimal(0));
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 0, 1), Decimal(0));
    // The seeded turnover is 1 short of the 1000000 limit on the third discount, which is why 14.5
    // above does not include it.
    EXPECT_EQ(dmprices::GetPartnerNettoForgalom(mainConnectionOf(dm()), 17), Decimal(999999));
    // The document of type 3 adds the missing 1, and the one dated a year ago must stay out of the
    // sum. The turnover then equals the limit exactly, which is enough: 100 - 100 * 0.9 * 0.95 *
    // 0.97 = 17.065.
    sql(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, datum, netto_arbevetel_vegosszeg_huf)"
                       " VALUES (3, 17, current_date, 1),"
                       "        (5, 17, current_date - interval '1 year', 5000000)"));
    EXPECT_EQ(dmprices::GetPartnerNettoForgalom(mainConnectionOf(dm()), 17), Decimal(1000000));
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 17, 1), dec("17.065"));
}

TEST_F(PriceTest, BothExemptionFlagsGiveTheIntraCommunityCode)
{
    // The partner table refuses both flags now; rows from before may carry them.
    sql(QStringLiteral("ALTER TABLE partner DROP CONSTRAINT partner_ch5;"
                       "UPDATE partner SET afa_mentes_forgalom_eu = 1 WHERE kod = 15;"));
    // Partner 15 alone would get code 7, as in the precedence table. With both flags set, code 6
    // wins.
    const TEgysegar r = price(1, 15);
    EXPECT_EQ(r.afa_kulcs, 6);
    EXPECT_EQ(r.brutto, r.netto);
}

TEST_F(PriceTest, ReverseChargeNoticeUnlessSilentAndTheProjectsCode)
{
    // Item 3 may be reverse charged and partner 13 has made the declaration but has no tax number.
    // The rate is kept, and with the silent flag off the user is told.
    TEgysegar r = price(3, 13, 2, "1", "HUF", false);
    EXPECT_EQ(r.afa_kulcs, 1);
    // Stops the test here if no message came, because the lines below index into the lists.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Ez a tétel fordítottan adózhat (a törzsbeli beállítása szerint)")));
    EXPECT_TRUE(captions[0].endsWith(QStringLiteral(" dialog")));
    price(3, 13, 2, "1", "HUF", true);
    EXPECT_EQ(boxes.size(), 1);

    // With project handling the project decides, and names its own code.
    sql(QStringLiteral("UPDATE _setup_main SET projektkezeles = 1"));
    EXPECT_EQ(price(3, 14, 2, "1", "HUF", true, 7).afa_kulcs, 20);
    EXPECT_EQ(price(1, 14, 2, "1", "HUF", true, 7).afa_kulcs, 20);
    EXPECT_EQ(price(1, 14, 2, "1", "HUF", true, 8).afa_kulcs, 8);
    EXPECT_EQ(price(1, 14, 2, "1", "HUF", true, 0).afa_kulcs, 1);
}

TEST_F(PriceTest, ConversionAndMissingRates)
{
    // Group 2's rule gives 900 net and 1143 gross in forint, and both are divided by the latest
    // rate, not that of the document's date.
    const TEgysegar eur = price(1, 11, 2, "1", QStringLiteral("EUR"));
    EXPECT_EQ(eur.deviza_nev, "EUR");
    EXPECT_EQ(eur.netto, dec("2.25")); // 900 HUF at 400
    EXPECT_EQ(eur.brutto, dec("2.8575"));

    // Without a currency the record comes back zeroed and no error is raised.
    const TEgysegar none = price(1, 10, 2, "1", QString());
    EXPECT_EQ(none.netto, Decimal(0));
    EXPECT_EQ(none.brutto, Decimal(0));
    EXPECT_EQ(none.deviza_nev, "");

    // Partner 12's price comes from a rule in euro, so even a forint document needs a rate. With
    // none stored, pricing has to stop instead of returning an unconverted amount.
    sql(QStringLiteral("DELETE FROM deviza_arfolyam"));
    TEgysegar r;
    EXPECT_THROW(pricesOf(dm()).GetPartnerEgysegar(1, 12, 2, 0, true, kDocDate, QStringLiteral("HUF"), Decimal(1), r),
                 platform::db::SilentAbort);
}

TEST_F(PriceTest, AFailingQuoteReadDoesNotAbortTheCallersTransaction)
{
    // A quote header that cannot be read as a date range makes the quote
    // statement fail; the pricing goes on inside the caller's transaction.
    sql(QStringLiteral("ALTER TABLE raktar_mozgas_fej RENAME COLUMN datum1 TO datum1_regi"));
    // After a failed statement PostgreSQL rejects everything else in the transaction until a
    // rollback. The quote read therefore has to contain its own failure, or the pricing call and
    // the SELECT below would fail as well.
    mainConnectionOf(dm()).begin();
    TEgysegar q;
    pricesOf(dm()).GetPartnerArajanlatAr(18, 1, QDate(2024, 2, 1), Decimal(12), q);
    // The record is still given a currency when the quote cannot be read.
    EXPECT_EQ(q.deviza_nev, "HUF");
    const TEgysegar r = price(1, 18, 2, "12");
    // The quantity of 12 would have earned the quoted 900; with the quote unreadable, the list
    // price applies.
    EXPECT_EQ(r.netto, Decimal(1000));
    EXPECT_EQ(intScalar(QStringLiteral("SELECT 1")), 1);
    mainConnectionOf(dm()).commit();
}

TEST_F(PriceTest, TheQuotesReadAheadInTheCallersTransactionFailOnlyThemselves)
{
    // The items' quote rows read ahead inside the caller's transaction: read
    // when they can be; when their statement fails, not read, and the
    // transaction goes on with what it wrote before and after.
    const struct {
        // broken renames a column that the quote statement needs; read is the result then expected
        // from tetelSor. The third case repeats the first to show that nothing of the failure
        // carries over.
        bool broken;
        bool read;
    } cases[] = {{false, true}, {true, false}, {false, true}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.broken);
        if (k.broken) sql(QStringLiteral("ALTER TABLE raktar_mozgas_fej RENAME COLUMN datum1 TO datum1_regi"));
        platform::db::Connection& c = mainConnectionOf(dm());
        c.begin();
        // The text is numbered by round, so a value left from an earlier round cannot pass for
        // this one.
        c.exec(QStringLiteral("UPDATE tetel SET sor2 = 'elotte %1' WHERE kod = 1").arg(++n));
        // The rows are read while this object is built, so it has to be created after begin() and
        // after the column is renamed.
        const dmprices::ArakElore elore(dm(), {1, 2}, 18, QDate(2024, 2, 1), QStringLiteral("HUF"), Decimal(1));
        const platform::db::Result* r = nullptr;
        int sor = -1;
        const dmprices::PartnerArOszlopok* oszlopok = nullptr;
        // This is also a statement in the same transaction after the read-ahead, so it would
        // already fail if a broken read had spoiled the transaction.
        const int csoport = intScalar(QStringLiteral("SELECT coalesce(partner_csoport_kod, 0) FROM partner WHERE kod = 18"));
        // True means that the item's row is available from the read-ahead, not that a quote
        // applies: the quantity here is 1 and the quote is for 10. The row and its columns come
        // back through the last three arguments.
        EXPECT_EQ(elore.tetelSor(1, csoport, elore.ma(), Decimal(1), 18, QDate(2024, 2, 1), r, sor, oszlopok), k.read);
        c.exec(QStringLiteral("UPDATE tetel SET sor2 = sor2 || ' utana' WHERE kod = 1"));
        c.commit();
        // Both parts of the text must be there: the write before the read-ahead was not rolled
        // back, and the one after it was accepted.
        EXPECT_EQ(c.exec(QStringLiteral("SELECT sor2 FROM tetel WHERE kod = 1")).asString(0, 0),
                  QStringLiteral("elotte %1 utana").arg(n));
        // The next round needs the original column name, both to read the quote and to be able to
        // rename it again.
        if (k.broken) sql(QStringLiteral("ALTER TABLE raktar_mozgas_fej RENAME COLUMN datum1_regi TO datum1"));
    }
}

// ---- Rates ----------------------------------------------------------------------------------------

TEST_F(PriceTest, ExchangeRatesAndTheirNotice)
{
    mainConnectionOf(dm()).disconnect(); // forint needs no statement
    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("HUF"), false, kDocDate), Decimal(1));
    // The euro calls below read the database again.
    mainConnectionOf(dm()).connect();

    // No rate is stored for 2024-03-02, so the latest earlier one is used, and 390.456 is rounded
    // to 390.46. The silent flag suppresses the notice about the substitute date.
    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("EUR"), true, QDateTime(QDate(2024, 3, 2), QTime())), dec("390.46"));
    EXPECT_TRUE(boxes.isEmpty());
    // A rate dated the same day needs no notice even with the flag off, and the time of day plays
    // no part.
    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("EUR"), false, QDateTime(QDate(2024, 3, 1), QTime(10, 0))),
              dec("390.46"));
    EXPECT_TRUE(boxes.isEmpty());

    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("EUR"), false, QDateTime(QDate(2024, 3, 2), QTime())), dec("390.46"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Hivatkozott dátum: 2024.03.02.\n"
                        "Hivatkozott deviza: EUR\n"
                        "Nincs megadva a hivatkozott dátumra árfolyam!\n"
                        "Értékelés alapjául választott (Legközelebbi megadott) árfolyam dátuma: 2024.03.01.\n"
                        "A választott árfolyam: 390.46 HUF");
    EXPECT_TRUE(captions[0].endsWith(QStringLiteral(" dialog")));

    // -1 reports that there is no usable rate. A date before the first rate gets it too: later
    // rates are not used for earlier days. Callers must test for it before multiplying.
    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("USD"), true, kDocDate), Decimal(-1));
    EXPECT_EQ(pricesOf(dm()).GetArfolyam(QStringLiteral("EUR"), true, QDateTime(QDate(2023, 12, 31), QTime())), Decimal(-1));
    EXPECT_EQ(dmprices::GetLastArfolyamDate(mainConnectionOf(dm())), QDate(2024, 6, 1));
}

TEST_F(PriceTest, ConvertingUnitPrices)
{
    TEgysegar src{dec("2.5"), dec("3.175"), 1, QStringLiteral("EUR"), true};
    TEgysegar r;
    r.akcios = false;
    const QDateTime at(QDate(2024, 3, 2), QTime(12, 0));
    // The rate is rounded before it is applied: 2.5 * 390.46 = 976.15, where the stored 390.456
    // would give 976.14.
    pricesOf(dm()).ConvertEgysegar(QStringLiteral("HUF"), src, at, r);
    EXPECT_EQ(r.netto, dec("976.15"));
    EXPECT_EQ(r.brutto, dec("1239.7105"));
    EXPECT_EQ(r.afa_kulcs, 1);
    EXPECT_EQ(r.deviza_nev, "HUF");
    EXPECT_FALSE(r.akcios); // the mark is not touched

    TEgysegar huf{Decimal(1000), Decimal(1270), 1, QStringLiteral("HUF"), false};
    // Source and result are the same object here, so the conversion must not overwrite a field
    // that it still has to read. 1000 / 390.46 is kept to four decimals.
    pricesOf(dm()).ConvertEgysegar(QStringLiteral("EUR"), huf, at, huf); // in place
    EXPECT_EQ(huf.netto, dec("2.5611"));
    EXPECT_EQ(huf.deviza_nev, "EUR");

    // An empty source currency clears the amounts and the VAT code, again in place, instead of
    // raising an error.
    TEgysegar empty{Decimal(5), Decimal(6), 1, QString(), false};
    pricesOf(dm()).ConvertEgysegar(QStringLiteral("HUF"), empty, at, empty);
    EXPECT_EQ(empty.netto, Decimal(0));
    EXPECT_EQ(empty.afa_kulcs, 0);

    // An unobtainable rate aborts the conversion, so the -1 from the rate lookup never becomes a
    // price.
    EXPECT_THROW(pricesOf(dm()).ConvertEgysegar(QStringLiteral("GBP"), src, at, r), platform::db::SilentAbort);
}

TEST_F(PriceTest, DefaultPriceKindAndItemPrices)
{
    EXPECT_EQ(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm()), QStringLiteral("EUR")), 1); // list prices in forint only
    // With this setting on, price kind 3, the default one in euro, is found. A currency without a
    // price kind of its own, or an empty one, still falls back to kind 1.
    sql(QStringLiteral("UPDATE _setup_main SET arazasimod_alap_listaar = 1"));
    EXPECT_EQ(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm()), QStringLiteral("EUR")), 3);
    EXPECT_EQ(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm()), QStringLiteral("USD")), 1);
    EXPECT_EQ(dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(dm()), QString()), 1);

    TEgysegar p;
    // Preset to show that reading an item price leaves the mark alone.
    p.akcios = true;
    dmprices::GetTetelEgysegar(mainConnectionOf(dm()), 1, 3, p);
    EXPECT_EQ(p.netto, dec("2.5"));
    EXPECT_EQ(p.deviza_nev, "EUR");
    EXPECT_TRUE(p.akcios);
    // An unknown price kind overwrites the earlier 2.5 EUR with zero in forint, so no old price
    // stays in a reused record.
    dmprices::GetTetelEgysegar(mainConnectionOf(dm()), 1, 99, p);
    EXPECT_EQ(p.netto, Decimal(0));
    EXPECT_EQ(p.deviza_nev, "HUF");

    EXPECT_EQ(dmprices::Kiskerar(mainConnectionOf(dm()), 999, QDate(2024, 1, 1)), Decimal(0));
}

// ---- Automatic price kinds and the writers ------------------------------------------------------------

namespace {

// Kinds 4 and 5 are filled by the program, from the last purchase price and from that price plus
// margin. Item 41 differs from item 40 in its tetel_tipus of 0. The closing UPDATE relies on price
// rows being there once the item and the price kind exist; the script inserts none itself.
const char* const kAutomatic = R"SQL(
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, automatikus_ertek) VALUES
  (4, 'Beszerzési', 'HUF', '1'), (5, 'Árréses', 'HUF', '2');
INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, tetel_tipus, utolsobeszerzesiar, haszonkulcs) VALUES
  (40, 'Automatikus', 1, 1, 1000, 20),
  (41, 'Szolgáltatás', 1, 0, 1000, 20),
  (42, 'Kerekítendő', 0, 1, 1234, 0),
  (43, 'Kerekítendő kicsi', 0, 1, 149, 0),
  (44, 'Drágább tárolt', 0, 1, 1000, 0);
UPDATE tetel_egysegar SET egysegar = 2000 WHERE tetel_kod = 44 AND egysegar_kod = 4;
)SQL";

} // namespace

TEST_F(PriceTest, AutomaticPriceKindsFollowTheLastPurchasePrice)
{
    sql(QString::fromUtf8(kAutomatic));
    // Reads the net and gross price straight from the table, so the checks do not depend on the
    // pricing code under test.
    auto stored = [this](int item, int kind) {
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT egysegar, egysegar_brutto FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = $2"),
            {item, kind});
        return std::make_pair(r.asDecimal(0, 0), r.asDecimal(0, 1));
    };
    EXPECT_EQ(pricesOf(dm()).RefreshEgysegAr(40, 0), 1); // mode 0 writes nothing
    EXPECT_EQ(stored(40, 4).first, Decimal(0));
    EXPECT_EQ(stored(40, 5).first, Decimal(0));

    // Mode 2 writes the kind whose automatikus_ertek is 2 and leaves kind 4 alone: 1000 plus 20 %
    // is 1200, or 1524 with 27 % VAT. Mode 1 then fills kind 4 with the plain purchase price.
    EXPECT_EQ(pricesOf(dm()).RefreshEgysegAr(40, 2), 1);
    EXPECT_EQ(stored(40, 4).first, Decimal(0));
    EXPECT_EQ(stored(40, 5), std::make_pair(Decimal(1200), Decimal(1524)));
    EXPECT_EQ(pricesOf(dm()).RefreshEgysegAr(40, 1), 1);
    EXPECT_EQ(stored(40, 4), std::make_pair(Decimal(1000), Decimal(1270)));

    EXPECT_EQ(pricesOf(dm()).RefreshEgysegAr(41, 1), 1); // a service item is never written
    EXPECT_EQ(stored(41, 4).first, Decimal(0));

    // With the automatic kinds gone the result is 0. The earlier calls that wrote nothing returned
    // 1, so the value is not a count of written prices.
    sql(QStringLiteral("DELETE FROM egysegarak WHERE kod IN (4, 5)"));
    EXPECT_EQ(pricesOf(dm()).RefreshEgysegAr(40, 1), 0);
}

TEST_F(PriceTest, OneCustomersAutomaticPricesAreBandedAndOnlyRise)
{
    sql(QString::fromUtf8(kAutomatic));
    // The rules checked below go with this tax number of the owner, so it has to be stored before
    // the first refresh.
    sql(QStringLiteral("UPDATE tulajdonos SET adoszam = '90639540-2-13'"));
    auto net = [this](int item) {
        return mainConnectionOf(dm())
            .exec(QStringLiteral("SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = 4"), {item})
            .asDecimal(0, 0);
    };
    // The rounding step grows with the price: 1234 goes to 1200, while 149 goes to 150 and not to
    // 100.
    pricesOf(dm()).RefreshEgysegAr(42, 1);
    EXPECT_EQ(net(42), Decimal(1200));
    pricesOf(dm()).RefreshEgysegAr(43, 1);
    EXPECT_EQ(net(43), Decimal(150));
    // The purchase price of 1000 is below the stored 2000, and the refresh does not lower it.
    pricesOf(dm()).RefreshEgysegAr(44, 1);
    EXPECT_EQ(net(44), Decimal(2000));
}

TEST_F(PriceTest, LastPurchasePriceAndDirectPriceWritesJoinTheCallersTransaction)
{
    sql(QString::fromUtf8(kAutomatic));
    // An unknown item is reported as 0 and raises no error.
    EXPECT_EQ(pricesOf(dm()).SetTetelUtolsoBeszerzesiAr(999, QStringLiteral("EUR"), Decimal(1), QDate(2024, 2, 1), Decimal(1),
                                                        Decimal(1), Decimal(1)),
              0);
    mainConnectionOf(dm()).begin();
    // The four amounts are the forint price, the euro price, the forint base price and the euro
    // base price, in that order. The distinct values let the checks below catch a swapped pair.
    EXPECT_EQ(pricesOf(dm()).SetTetelUtolsoBeszerzesiAr(40, QStringLiteral("EUR"), Decimal(1100), QDate(2024, 2, 1),
                                                        dec("2.75"), Decimal(1050), dec("2.625")),
              1);
    EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
    mainConnectionOf(dm()).commit();
    const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT utolsobeszerzesiar, utolsobeszerzesiar_alap, utolsobeszerzesiardatuma, utolsobeszerzesiar_eur,"
        " utolsobeszerzesiar_eur_alap, utolsobeszerzesiardatuma_eur, utolsobeszerzesiar_usd FROM tetel WHERE kod = 40"));
    EXPECT_EQ(r.asDecimal(0, 0), Decimal(1100));
    EXPECT_EQ(r.asDecimal(0, 1), Decimal(1050));
    EXPECT_EQ(r.asDate(0, 2), QDate(2024, 2, 1));
    EXPECT_EQ(r.asDecimal(0, 3), dec("2.75"));
    EXPECT_EQ(r.asDecimal(0, 4), dec("2.625"));
    EXPECT_EQ(r.asDate(0, 5), QDate(2024, 2, 1));
    // A purchase in euro fills the forint and euro columns and leaves the dollar price at 0.
    EXPECT_EQ(r.asDecimal(0, 6), Decimal(0));
    // The same call also refreshed the automatic price of kind 4, so that price follows the
    // purchase without a separate step.
    EXPECT_EQ(intScalar(QStringLiteral("SELECT egysegar::int FROM tetel_egysegar WHERE tetel_kod = 40 AND egysegar_kod = 4")),
              1100);

    mainConnectionOf(dm()).begin();
    // The result of 1 reports the update, not its permanence: the caller's rollback undoes it and
    // the price reads 0 again.
    EXPECT_EQ(dmprices::SetNewEgysegar(mainConnectionOf(dm()), 40, 1, Decimal(10), dec("12.7")), 1);
    mainConnectionOf(dm()).rollback();
    EXPECT_EQ(intScalar(QStringLiteral("SELECT egysegar::int FROM tetel_egysegar WHERE tetel_kod = 40 AND egysegar_kod = 1")),
              0);
    EXPECT_EQ(dmprices::SetNewEgysegar(mainConnectionOf(dm()), 40, 1, Decimal(10), dec("12.7")), 1);
    // An unknown price kind changes nothing and returns 0; the price just written for kind 1 stays
    // at 10.
    EXPECT_EQ(dmprices::SetNewEgysegar(mainConnectionOf(dm()), 40, 99, Decimal(10), dec("12.7")), 0);
    EXPECT_EQ(intScalar(QStringLiteral("SELECT egysegar::int FROM tetel_egysegar WHERE tetel_kod = 40 AND egysegar_kod = 1")),
              10);
}

TEST_F(PriceTest, AverageCostAfterTheLatestMovement)
{
    // Movement 601 is the latest by date and then time. 602 has the highest code and the latest
    // clock time but an earlier date, so ordering by either of those alone would give 90 for
    // warehouse 1.
    sql(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, datum, ido) VALUES"
        "  (600, 0, '2024-01-10', '10:00'), (601, 0, '2024-01-10', '11:00'), (602, 0, '2024-01-05', '12:00');"
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod,"
        "                           forras_raktar_atlagar, cel_raktar_atlagar) VALUES"
        "  (600, 1, 1, 0, 1, NULL, 100), (601, 1, 1, 1, 2, 110, 120), (602, 1, 1, 0, 1, NULL, 90);"));
    // In movement 601 warehouse 1 is the source and warehouse 2 the target, so each takes its cost
    // from a different column of one row. Warehouse 3 has no movement and gets 0.
    EXPECT_EQ(dmprices::GetUtolsoAtlagar(mainConnectionOf(dm()), 1, 1), Decimal(110));
    EXPECT_EQ(dmprices::GetUtolsoAtlagar(mainConnectionOf(dm()), 1, 2), Decimal(120));
    EXPECT_EQ(dmprices::GetUtolsoAtlagar(mainConnectionOf(dm()), 1, 3), Decimal(0));
}

TEST_F(InfoTest, ReadsByColumnNameFollowEachResultsOwnColumns)
{
    // One name read from results that hold it at other places in turn, more
    // shapes than a name keeps columns for, twice over; then from one that
    // lacks it.
    platform::db::Connection& c = mainConnectionOf(dm());
    // The quoted aliases keep their capitals in PostgreSQL, so they show that names match
    // regardless of case. The alias arak shows that a name which merely begins with the wanted one
    // is not taken.
    const struct {
        const char* select;
        int value;
    } cases[] = {
        {"SELECT 1 AS ar, 2 AS b", 1},
        {"SELECT 3 AS b, 4 AS ar", 4},
        {"SELECT 5 AS a, 6 AS b, 7 AS \"Ar\"", 7},
        {"SELECT 8 AS arak, 9 AS ar", 9},
        {"SELECT 10 AS a, 11 AS b, 12 AS c, 13 AS ar", 13},
        {"SELECT 14 AS \"AR\", 15 AS b", 14},
        // a join naming two columns alike: the first is read, also right
        // after a result that has the name where this one's second is
        {"SELECT 16 AS a, 17 AS b, 18 AS ar", 18},
        {"SELECT 19 AS b, 20 AS ar, 21 AS ar", 20},
    };
    // The second round meets the shapes again after others have been read in between, so a
    // remembered position that no longer fits would return a wrong value.
    for (int round = 0; round < 2; ++round)
        for (const auto& k : cases) {
            const platform::db::Result r = c.exec(QString::fromLatin1(k.select));
            EXPECT_EQ(dmsupport::intAt(r, 0, "ar"), k.value) << k.select;
            EXPECT_EQ(dmsupport::decAt(r, 0, "ar"), Decimal(k.value)) << k.select;
        }
    // Here arak stands first, yet it must not be accepted for ar: a name that is not in the result
    // raises an error and gives no default value.
    const platform::db::Result nincs = c.exec(QStringLiteral("SELECT 1 AS arak, 2 AS a"));
    EXPECT_THROW(dmsupport::intAt(nincs, 0, "ar"), platform::db::DbError);
}
