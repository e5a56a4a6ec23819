// The Pelsor 2000 migration: the dBase files written here, the run's rows
// in the database, the full delete that keeps the firm's own rows, and one
// transaction per run (a refused run writes nothing).

#include "importexport/migrations/pelsor2000_import.h"
#include "migration_fixture.h"
#include "platform/core/user_error.h"

namespace {

using importexport::migrations::Pelsor2000Import;
using importexport::migrations::PelsorOptions;
using migrationtest::writeDbf;

// The order is tied to cikk(), which returns its 25 values by position, and to the tests that
// overwrite cells 10 and 11, listaar and listaar_b. A column inserted here has to be inserted
// there too.
const QStringList kCikkCols{
    "cikkod:C10", "NEV:C40", "TIPUS:C20", "ITJ:C10", "vonalkod:C20", "TTIPUS:C1", "LEGUEGYSAR:N12.2", "afa:N5.0",
    "mee:N5.0", "vevokod:N6.0", "listaar:N12.2", "listaar_b:N12.2", "egysar:N12.2", "egysar_b:N12.2",
    "egysar2:N12.2", "egysar2_b:N12.2", "egysar3:N12.2", "egysar3_b:N12.2", "egysar4:N12.2", "egysar4_b:N12.2",
    "egysar5:N12.2", "egysar5_b:N12.2", "nyitme1:N12.3", "mebe1:N12.3", "meki1:N12.3"};

// An item row of cikk_i.DBF with its opening quantity in warehouse 1.
QStringList cikk(const QString& kod, const QString& nev, const QString& afa, const QString& mee,
                 const QString& vevokod = {}, const QString& nyit = QStringLiteral("0"),
                 const QString& ttipus = QStringLiteral("T"))
{
    // Each gross price is its net price plus 27 %, such as 900 and 1143, whatever VAT rate is
    // passed in. The last three cells are opening, received and issued quantity, so the stock
    // comes to nyit + 2 - 1.
    return {kod, nev, "típus", "8471", "599000" + kod, ttipus, "100", afa, mee, vevokod, "1000", "1270",
            "900", "1143", "800", "1016", "700", "889", "600", "762", "500", "635", nyit, "2", "1"};
}

// Writes a complete small source before each test. A test that needs other data overwrites single
// files afterwards, and the run reads what is in the folder at that time.
class PelsorTest : public migrationtest::MigrationTest {
protected:
    void SetUp() override
    {
        MigrationTest::SetUp();
        writeDbf(src("mee.dbf"), {"mee:N3.0", "rov:C10"}, {{"1", "db"}, {"3", "kg"}});
        // KP marks cash: "I" is expected as a cash method, "N" as one with deferred payment.
        writeDbf(src("FIZMOD.DBF"), {"fizmod:N3.0", "NEVE:C30", "KP:C1"},
                 {{"1", "Készpénz", "I"}, {"2", "Átutalás", "N"}});
        writeDbf(src("afa.dbf"), {"afa:N3.0", "neve:C20"}, {{"27", "27 %"}, {"5", "5 %"}});
        // Each row has its purpose: 15 fills every column but the fax, 16 has an apostrophe in its
        // name and blanks in optional cells, and the last repeats code 15 to be skipped and
        // logged.
        writeDbf(src("partner.DBF"),
                 {"vevokod:N6.0", "NEV:C40", "iszam:C4", "varos:C30", "cim:C40", "tel:C20", "adoszam:C13", "fax:C20",
                  "kesedkam:N5.2", "fizmod:N3.0", "fizhatnap:N3.0", "uzletk:C3", "uzletksz:N5.2", "bankneve:C30",
                  "bankszamla:C30", "piszam:C4", "pvaros:C30", "pcim:C40"},
                 {{"15", "Őrző Kft", "9021", "Győr", "Fő u. 1", "96/111", "12345678-2-08", "", "12", "2", "8", "3", "5",
                   "OTP", "11773000-1", "9001", "Győr", "Pf. 5"},
                  {"16", "O'Brien űrkutató", "1011", "Budapest", "Ő utca 2", "", "", "", "", "1", "0", "", "", "", "",
                   "", "", ""},
                  {"15", "Kétszer", "", "", "", "", "", "", "", "1", "0", "", "", "", "", "", "", ""}});
        writeDbf(src("uzletk.dbf"), {"kod:C3", "nev:C30"}, {{"3", "Kovács Ödön"}});
        // ABC001 has a supplier and opening stock and ABC002 has neither. X01 is a service: type
        // S, VAT 0 and unit 0, expected with item type 0.
        writeDbf(src("cikk_i.DBF"), kCikkCols,
                 {cikk("ABC001", "Alma", "27", "3", "15", "5"), cikk("ABC002", "Körte", "27", "1"),
                  cikk("X01", "Szerviz", "0", "0", "", "0", "S")});
        // Covers ABC only, so the category of X01 has to fall back on the three characters of the
        // code as its name.
        writeDbf(src("cikkcsop.dbf"), {"ccs:C3", "csoportnev:C30"}, {{"ABC", "Gyümölcs"}});
        // S/1 is the one invoice expected to move. S/2 is paid slightly above its total, 127.3
        // against 127, S/3 carries the cancel mark, and S/4 names customer 99, who is not in
        // partner.DBF.
        writeDbf(src("szamla.DBF"),
                 {"szeszam:C20", "vevokod:N6.0", "datum:D", "teljdat:D", "fizhat:D", "fizmod:C3", "netto:N12.2",
                  "afa:N12.2", "brutto:N12.2", "fizetve:N12.2", "storno:C1"},
                 {{"S/1", "15", "20240110", "20240110", "20240125", "2", "1000", "270", "1270.40", "500", ""},
                  {"S/2", "15", "20240111", "20240111", "20240126", "1", "100", "27", "127", "127.3", ""},
                  {"S/3", "16", "20240112", "20240112", "20240127", "1", "100", "27", "127", "0", "*"},
                  {"S/4", "99", "20240112", "20240112", "20240127", "1", "100", "27", "127", "0", ""}});
        // The letter in bizfaj decides the place of the money: B goes to bank account 2, P to cash
        // desk 1. The payment of S/2 must stay out along with its invoice.
        writeDbf(src("fizetve.DBF"),
                 {"szeszam2:C20", "vevokod:N6.0", "datum:D", "fizetve:N12.2", "bizonylat:C20", "bizfaj:C1"},
                 {{"S/1", "15", "20240115", "500", "B-1", "B"},
                  {"S/1", "15", "20240116", "100", "P-1", "P"},
                  {"S/2", "15", "20240116", "127", "P-2", "P"}});
    }

    // Everything except opening stock, later prices and the full delete. Each of those is switched
    // on by the test that is about it.
    PelsorOptions all()
    {
        PelsorOptions o;
        o.folder = folder();
        o.alaptorzsek = o.partnerek = o.tetelek = o.cikkcsoport = o.szamlak = o.befiz = true;
        return o;
    }

    void run(const PelsorOptions& o) { Pelsor2000Import(dm()).run(o, hooks); }
};

// Follows one full run through the tables in turn. Codes are shifted to keep clear of the firm's
// own: partners by 10000, and agents, units, payment methods and VAT keys by 100.
TEST_F(PelsorTest, MovesMasterDataInvoicesAndPaymentsWithTheirOffsets)
{
    run(all());

    // Customer 15 becomes 10015; the second row with code 15 is a duplicate.
    EXPECT_EQ(rows("SELECT kod, nev, szoveges_kod, telepules, fizetesmod, fizetesi_hat_ido, uzletkoto_kod, c_userid "
                   "FROM partner WHERE kod >= 10000 ORDER BY kod"),
              QStringList({"10015|Őrző Kft|15|Győr|102|8|103|Imported",
                           "10016|O'Brien űrkutató|16|Budapest|101|0|0|Imported"}));
    EXPECT_TRUE(log.contains("Ismétlődő partnerkód: 15"));
    EXPECT_EQ(rows("SELECT kod, nev, c_userid FROM uzletkoto WHERE kod >= 100"), QStringList({"103|Kovács Ödön|Imported"}));
    // The log tells that agent 103 was supplied during the run, yet the row checked above carries
    // the name from uzletk.dbf, so the supplied row must not be the final one.
    EXPECT_TRUE(log.contains("üzletkötő pótlása: 103"));
    // Only customer 15 has bank data, and only 15 has a postal address; the blank cells of 16 must
    // produce no row in either table.
    EXPECT_EQ(rows("SELECT partner_kod, bank_neve, bankszamla, alapertelmezetett FROM partner_bank"),
              QStringList({"10015|OTP|11773000-1|1"}));
    EXPECT_EQ(rows("SELECT partner_kod, cim_tipus, iszam, telepules, cim FROM partner_cimtar"),
              QStringList({"10015|1|9001|Győr|Pf. 5"}));

    // Units, payment methods and VAT keys at +100, stamped.
    EXPECT_EQ(rows("SELECT kod, lang_0000040e, c_userid FROM mennyisegi_egyseg WHERE kod >= 100 ORDER BY kod"),
              QStringList({"100|???|Imported", "101|db|Imported", "103|kg|Imported"}));
    EXPECT_EQ(rows("SELECT kod, keszpenzes, halasztott_fizetesu FROM fizetesmod WHERE kod >= 100 ORDER BY kod"),
              QStringList({"101|1|0", "102|0|1"}));
    // The key is the rate plus 100, so 27 % becomes 127 and 5 % becomes 105.
    EXPECT_EQ(rows("SELECT kod, afakulcs FROM afa_kulcs WHERE kod >= 100 ORDER BY kod"),
              QStringList({"105|5", "127|27"}));

    // Items: VAT 27 and unit 3 give 127 and 103; VAT 0 the key 0; the
    // supplier 15 is partner 10015; the category by the code's first three
    // characters, named by the group file.
    EXPECT_EQ(rows("SELECT t.kod, t.szoveges_kod, t.afa_kulcs, t.mennyisegi_egyseg, t.jellemzo_beszallito, t.tetel_tipus, "
                   "coalesce(f.lang_0000040e, '') FROM tetel t LEFT JOIN tetel_fajtak f ON f.kod = t.fajta1 "
                   "WHERE t.kod >= 10000 ORDER BY t.kod"),
              QStringList({"10000|ABC001|127|103|10015|1|Gyümölcs", "10001|ABC002|127|101|0|1|Gyümölcs",
                           "10002|X01|0|0|0|0|X01"}));
    // Price code 101 is the list price, and 102 to 106 are the five sale prices in column order.
    // Each takes over the net and gross values of the file.
    EXPECT_EQ(rows("SELECT egysegar_kod, egysegar, egysegar_brutto, afa_kulcs FROM tetel_egysegar "
                   "WHERE tetel_kod = 10000 AND egysegar_kod >= 101 ORDER BY egysegar_kod"),
              QStringList({"101|1000|1270|127", "102|900|1143|127", "103|800|1016|127", "104|700|889|127",
                           "105|600|762|127", "106|500|635|127"}));

    // Open invoice S/1 only (S/2 paid, S/3 cancelled, S/4 of no partner),
    // kept out of the online-invoice queue; its two payments by place.
    EXPECT_EQ(rows("SELECT bizonylatszam, partner_kod, fizetesmod_kod, penzeszkoz_kod, brutto_arbevetel_vegosszeg, "
                   "nav_kuldendo, c_userid FROM raktar_mozgas_fej ORDER BY kod"),
              QStringList({"S/1|10015|102|2|1270|0|Imported"}));
    // Both payments belong to S/1. The document number of each payment is kept in the remark.
    EXPECT_EQ(rows("SELECT p.bizonylatszam, p.partner_kod, p.osszeg, p.cel_penzeszkoz, p.megjegyzes, p.c_userid "
                   "FROM penzeszkoz_iktato p ORDER BY p.kod"),
              QStringList({"S/1|10015|500|2|B-1|Imported", "S/1|10015|100|1|P-1|Imported"}));
    EXPECT_EQ(log.last(), "A Pelsor 2000 adatainak betöltése befejeződött.");
}

// The stock lines are split into receipts of 500, and the number of items is chosen so that the
// last receipt is only partly filled.
TEST_F(PelsorTest, OpeningStockGoesIntoReceiptsOfFiveHundredLines)
{
    QList<QStringList> items;
    // The first three items open at -1, which 2 received and 1 issued bring to 0, so they need no
    // line: 1203 - 3 = 1200. The others open between 1 and 7; item 4 opens at 4 % 7 + 1 = 5 and
    // ends at 6.
    for (int i = 1; i <= 1203; ++i)
        items << cikk(QStringLiteral("K%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("Tétel %1").arg(i), "27", "1", {},
                      i <= 3 ? "-1" : QString::number(i % 7 + 1));
    // Replaces the three items written by SetUp; the remaining source files stay as they were.
    writeDbf(src("cikk_i.DBF"), kCikkCols, items);
    PelsorOptions o;
    o.folder = folder();
    o.alaptorzsek = o.tetelek = o.keszlet = true;
    run(o);

    EXPECT_EQ(rows("SELECT count(*) FROM raktar_mozgas GROUP BY fej_kod ORDER BY fej_kod"),
              QStringList({"500", "500", "200"}))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains("KÉSZ. 1 - 500"));
    EXPECT_TRUE(log.contains("KÉSZ. 501 - 1000"));
    // The message names the bounds of the block, not the lines in it: this one ends at 1500
    // although only 200 lines were left.
    EXPECT_TRUE(log.contains("KÉSZ. 1001 - 1500"));
    // DISTINCT reduces the receipts to one row, which shows that they share the owner as partner,
    // warehouse 1 and the remark.
    EXPECT_EQ(rows("SELECT DISTINCT partner_kod, cel_raktar_kod, megjegyzes FROM raktar_mozgas_fej"),
              QStringList({"5|1|NYitókészlet importból"}));
    // Stock equal to opening + received - issued of each item.
    EXPECT_EQ(scalar("SELECT count(*) FROM tetel t JOIN tetel_raktar r ON r.tetel_kod = t.kod AND r.raktar_kod = 1 "
                     "WHERE t.kod >= 10000 AND r.keszlet = ((t.kod - 10000 + 1) % 7 + 1) + 1"),
              "1200");
    // The lines at the last purchase price.
    EXPECT_EQ(scalar("SELECT count(*) FROM raktar_mozgas WHERE netto_osszeg = 100 * mennyiseg"), "1200");
}

// Two runs with different options. The first creates the items, the second may only change prices,
// looking the items up by their text code since it has no other link to them.
TEST_F(PelsorTest, PricesAfterwardsFindTheItemsByCode)
{
    PelsorOptions o;
    o.folder = folder();
    o.alaptorzsek = o.tetelek = true;
    run(o);
    // The old program's list price changed; an item this firm lacks is passed over.
    QStringList alma = cikk("ABC001", "Alma", "27", "3");
    // Cells 10 and 11 are net and gross list price; 2540 is 2000 plus 27 %.
    alma[10] = "2000";
    alma[11] = "2540";
    // The new file leaves out ABC002 and X01, whose prices must stay at 1000, and adds NINCS1,
    // which must not become an item.
    writeDbf(src("cikk_i.DBF"), kCikkCols, {alma, cikk("NINCS1", "Nincs", "27", "1")});
    PelsorOptions later;
    // A fresh options object, so that only the later price load is switched on and no master data
    // is loaded twice.
    later.folder = folder();
    later.arakUtolag = true;
    run(later);
    EXPECT_EQ(rows("SELECT tetel_kod, egysegar, egysegar_brutto FROM tetel_egysegar WHERE egysegar_kod = 101 "
                   "AND tetel_kod >= 10000 ORDER BY tetel_kod"),
              QStringList({"10000|2000|2540", "10001|1000|1270", "10002|1000|1270"}));
    EXPECT_EQ(log.last(), "A Pelsor 2000 adatainak betöltése befejeződött.");
}

// Runs the delete twice, refused and then confirmed, over a database that holds imported rows and
// the firm's own side by side.
TEST_F(PelsorTest, FullDeleteRemovesOnlyImportedRowsAfterYes)
{
    run(all());
    // Rows of the firm's own in tables the delete also touches. Partner 5 is tied to group 7, so
    // losing the group or clearing the link would show in the check further down.
    conn().execScript("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (7, 'Nagyker');"
         "INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar) VALUES (7, 1);"
         "UPDATE partner SET partner_csoport_kod = 7 WHERE kod = 5;"
         "INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (1, 'Kézzel');");
    const QStringList before = snapshot();

    PelsorOptions o;
    o.folder = folder();
    o.teljesTorles = true;
    // The first run is answered with no: it must ask once, state the numbers at stake and leave
    // the database as it was.
    answer = false;
    run(o);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("2 partner, 3 tétel")) << questions[0].toStdString();

    // The same options again; the callback reads answer at the time of the question, so this run
    // proceeds.
    answer = true;
    run(o);
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod >= 10000"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM raktar_mozgas_fej"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE kod >= 100"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE kod >= 100"), 0);
    // Categories are told apart by the user stamp, not by a code range: the one entered by hand
    // has no 'Imported' stamp.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE c_userid = 'Imported'"), 0);
    // The firm's own partner, group, group price and category stay.
    EXPECT_EQ(scalar("SELECT nev || '|' || partner_csoport_kod FROM partner WHERE kod = 5"), "Saját Kft|7");
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_egysegarak"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE lang_0000040e = 'Kézzel'"), 1);

    // After the delete the same migration runs again.
    run(all());
    // The shifted keys are free again, so the run ends without the duplicate key that stops a
    // rerun made without the delete.
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 2);
}

// Starts from a migrated database, so each refusal has imported rows to leave alone as well as
// nothing new to write.
TEST_F(PelsorTest, ARefusedRunWritesNothing)
{
    run(all());
    const QStringList before = snapshot();

    // A rerun without the full delete stops at its first duplicate key.
    try {
        // Unit 1 would become key 101, which the first run has already stored, so the very first
        // row of mee.dbf is refused.
        run(all());
        FAIL() << "no refusal";
    } catch (const platform::UserError& e) {
        // The message has to give the file and row, the violated key, and the statement that
        // nothing was stored.
        EXPECT_TRUE(e.text().contains("mee.dbf 1. sor")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("mennyisegi_egyseg_pk")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Semmi sem került az adatbázisba.")) << e.text().toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // One refusal: prepare breaks the source or the database and switches on the part that should
    // notice it, and message is a piece of the expected text.
    struct Case {
        const char* name;
        std::function<void(PelsorOptions&)> prepare;
        const char* message;
    };
    // The cases share one fixture and run in this order, each on top of the changes the earlier
    // ones left. The third has to restore owner 5, which the second replaced.
    const Case cases[] = {
        {"non-numeric unit code",
         [this](PelsorOptions& o) {
             writeDbf(src("mee.dbf"), {"mee:C3", "rov:C10"}, {{"A1", "db"}});
             o.alaptorzsek = true;
         },
         "Mennyiségi egység kódolás nem numerikus a Pelsor 2000 programban: A1"},
        {"no owner partner",
         [this](PelsorOptions& o) {
             // There is no partner 99. The opening stock is entered with the owner as partner, so
             // it cannot start.
             exec("UPDATE tulajdonos SET partner_kod = 99");
             o.keszlet = true;
         },
         "Nemlétező tulajdonos partner: 99 ***********"},
        {"refused stock line",
         [this](PelsorOptions& o) {
             // The owner as a customer only: a goods receipt refuses it.
             exec("UPDATE tulajdonos SET partner_kod = 5");
             exec("UPDATE partner SET partner_tipus = 1 WHERE kod = 5");
             o.keszlet = true;
         },
         "nyitókészlet 1 - 500"},
        {"missing source file",
         [this](PelsorOptions& o) {
             // The ASSERT_ leaves only the lambda, not the test.
             ASSERT_TRUE(QFile::remove(importexport::migrations::findSourceFile(folder(), "szamla.DBF")));
             o.szamlak = true;
         },
         "Hiányzó forrásfájl: szamla.DBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelsorOptions o;
        o.folder = folder();
        c.prepare(o);
        // Taken after prepare, whose own changes to the database are meant to remain and must not
        // count against the run.
        const QStringList prepared = snapshot();
        try {
            run(o);
            // ADD_FAILURE records the error and goes on, so the remaining cases still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << "no refusal";
        } catch (const platform::UserError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
        EXPECT_EQ(snapshot(), prepared);
    }
}

// Both values below are exact ties at half a cent. Only 0.525 tells the rules apart, as rounding
// ties upwards would give 0.53; 0.735 becomes 0.74 under either.
TEST(MigrationGross, ToCentsHalvesToEven)
{
    using importexport::migrations::grossOf;
    using platform::Decimal;
    EXPECT_EQ(grossOf(Decimal(100), Decimal(27)).toString(2), "127.00");
    // 0.50 × 1.05 = 0.525 → 0.52; 0.70 × 1.05 = 0.735 → 0.74
    EXPECT_EQ(grossOf(*Decimal::parse(QStringLiteral("0.50")), Decimal(5)).toString(2), "0.52");
    EXPECT_EQ(grossOf(*Decimal::parse(QStringLiteral("0.70")), Decimal(5)).toString(2), "0.74");
}

// Uses complete, valid sources with all() switched on, so that nothing except the missing right
// can cause the refusal.
TEST_F(PelsorTest, OnlyASuperuserRunsIt)
{
    // Undoes the right that the fixture's SetUp granted; the next test's SetUp grants it anew.
    IniFunct::MainTable.UserSuperuser = 0;
    try {
        run(all());
        FAIL() << "no refusal";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), "Csak adminisztrátori joggal indítható!");
    }
    // SetUp leaves only partner 5, so any partner from 10000 upwards would have come from this
    // run.
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 0);
}

} // namespace
