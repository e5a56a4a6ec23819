// The double-entry files: FELADAS.TXT's documents of each pass, UGYFEL.TXT's
// partners, what the window's choices select, and the archive.

#include "export_fixture.h"

#include "cash/accounting_export/export_records.h"
#include "platform/core/user_error.h"

namespace {

using exporttest::at;
using exporttest::feladasOf;
using exporttest::readAll;
using exporttest::records;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

// SetUp fills the database with one document of each kind, and each test varies the settings, runs
// the export through feladas, picks records by document number with feladasOf and compares fixed
// columns with at. Positions count from 1, so {1, 2} is the first two characters of a record.
class DoubleEntry : public exporttest::ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the inserts would go on against a half-prepared database.
        if (HasFatalFailure()) return;
        // A forint invoice at 27 %, an EUR one, a continuous supply, one with
        // an advance-type line, an advance invoice, a cancelled one and its
        // cancelling document, an imported one, one paid by card, a purchase
        // ticket and a supplier invoice.
        document(101, 5, QStringLiteral("SZ,1/2024"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("1270"),
                 QStringLiteral("kelte = '2024-03-12', penzeszkoz_kod = 1"));
        // The arguments are document, VAT key, net and gross. The tax is their difference: 1270 -
        // 1000 gives the 270,00 expected at position 387.
        line(101, 1, QStringLiteral("1000"), QStringLiteral("1270"));
        // The rate has four decimals so that its rounding to 385,46 can be seen in the file.
        document(102, 5, QStringLiteral("SZ/2"), 3, 2, QStringLiteral("2024-03-14"), QStringLiteral("127"),
                 QStringLiteral("deviza_nev = 'EUR', deviza_arfolyam = 385.4567, penzeszkoz_kod = 2"));
        line(102, 1, QStringLiteral("100"), QStringLiteral("127"));
        document(103, 5, QStringLiteral("SZ/3"), 1, 2, QStringLiteral("2024-03-14"), QStringLiteral("127"),
                 QStringLiteral("folyamatos = 1, kelte = '2024-03-10', fiz_hatarido = '2024-03-30'"));
        line(103, 1, QStringLiteral("100"), QStringLiteral("127"));
        document(104, 5, QStringLiteral("SZ/4"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
        // The trailing 10 is the line type that makes this ordinary invoice carry the "V" mark;
        // document 105 has the same line but is itself an advance invoice.
        line(104, 1, QStringLiteral("100"), QStringLiteral("127"), 10);
        document(105, 16, QStringLiteral("E/5"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
        line(105, 1, QStringLiteral("100"), QStringLiteral("127"), 10);
        document(106, 5, QStringLiteral("SZ/6"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"),
                 QStringLiteral("sztornozo_bizonylat_kod = 107"));
        // The pair points at each other: 106 names 107 as its canceller and 107 names 106 as the
        // cancelled one. The two storno settings tell them apart by these columns.
        document(107, 5, QStringLiteral("SZ/7"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("-127"),
                 QStringLiteral("sztornozott_bizonylat_kod = 106"));
        document(108, 5, QStringLiteral("SZ/8"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"),
                 QStringLiteral("c_userid = 'imported1'"));
        // Payment method 3 is used by this document alone, so it can be selected or left out by
        // method.
        document(109, 5, QStringLiteral("SZ/9"), 1, 3, QStringLiteral("2024-03-14"), QStringLiteral("127"));
        document(110, 14, QStringLiteral("F/10"), 5, 1, QStringLiteral("2024-03-14"), QStringLiteral("219"),
                 QStringLiteral("kelte = '2024-03-13'"));
        // Two keys with equal nets but different taxes, 7 and 12, so that the file's columns show
        // which line went where.
        line(110, 911, QStringLiteral("100"), QStringLiteral("107"));
        line(110, 912, QStringLiteral("100"), QStringLiteral("112"));
        exec(QStringLiteral("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, partner_kod, kelte, telj_datum, "
                            "fiz_hatarido, fizetesmod_kod, brutto_vegosszeg, deviza_nev, deviza_arfolyam) VALUES "
                            "(201, 'B-201', 2, '2024-03-11', '2024-03-14', '2024-03-20', 2, 635, 'EUR', 390)"));
        // Net 500 and tax 135 add up to the 635 in the header.
        exec(QStringLiteral("INSERT INTO szallitoi_szamlak_tetel (fej_kod, afakulcs_kod, netto_vegosszeg, "
                            "afa_vegosszeg) VALUES (201, 1, 500, 135)"));
    }

    // Runs the complete export and then reads the text file, not the archive. Every call writes
    // FELADAS.TXT anew, so a test may call it repeatedly with other settings. eof is handed on to
    // records and tells whether the closing mark was found.
    QList<QByteArray> feladas(const cash::ExportSettings& s, bool* eof = nullptr)
    {
        runner().RunDoubleEntry(s, out(QStringLiteral("ke.zip")));
        return records(readAll(file(cash::kFeladasTxt)), eof);
    }
    // Switches off both partner selections, so these tests depend on documents only.
    static cash::ExportSettings documentsOnly()
    {
        cash::ExportSettings s = settings();
        s.szallitoiPartnerek = s.vevoiPartnerek = false;
        return s;
    }
};

TEST_F(DoubleEntry, ForintInvoiceAt27Percent)
{
    bool eof = false;
    const QList<QByteArray> recs = feladas(documentsOnly(), &eof);
    EXPECT_TRUE(eof);
    // The rest drop out for different reasons: 105 is an advance invoice, 106 and 107 are a storno
    // pair, 108 is imported, 109 is paid by card, and 110 and 201 belong to kinds that are not
    // ticked.
    ASSERT_EQ(recs.size(), 4); // 101, 102, 103, 104 by number
    for (const QByteArray& r : recs) EXPECT_EQ(r.size(), 2243);
    const QByteArray r = feladasOf(recs, "SZ,1/2024");
    ASSERT_FALSE(r.isEmpty());
    struct Field {
        int pos;
        int width;
        const char* want;
    };
    // Positions 109, 117 and 125 hold the performance, issue and due dates. A forint document
    // leaves the currency at 301 and the rates at 304 and 363 blank instead of writing HUF or 1.
    const Field fields[] = {
        {1, 2, "00"},           {3, 1, "V"},            {4, 5, "    1"},        {109, 8, "20240314"},
        {117, 8, "20240312"},   {125, 8, "20240322"},   {133, 13, "      1270,00"}, {146, 13, "         0,00"},
        {247, 1, " "},          {301, 3, "   "},        {304, 11, "           "}, {354, 1, "N"},
        {355, 8, "20240314"},   {363, 11, "           "}, {374, 13, "      1000,00"}, {387, 13, "       270,00"},
        {491, 8, "20240314"},   {590, 1, " "},          {1571, 13, "         0,00"}, {1584, 1, "N"},
        {1678, 1, "P"},         {1679, 20, "                    "},
    };
    for (const Field& f : fields) EXPECT_EQ(at(r, f.pos, f.width), QByteArray(f.want)) << "position " << f.pos;
    // Position 1678 follows penzeszkoz_kod: 1 gives "P", 2 gives "B", and SZ/3, where it was not
    // set, stays blank.
    EXPECT_EQ(at(feladasOf(recs, "SZ/2"), 1678, 1), "B");
    EXPECT_EQ(at(feladasOf(recs, "SZ/3"), 1678, 1), " ");
}

TEST_F(DoubleEntry, CurrencyContinuousSupplyAndTheOwnersDateSetting)
{
    const QList<QByteArray> recs = feladas(documentsOnly());
    const QByteArray eur = feladasOf(recs, "SZ/2");
    EXPECT_EQ(at(eur, 301, 3), "EUR");
    // The rate is first rounded to two decimals and then padded to six: 385.4567 becomes 385.46,
    // written as 385,460000.
    EXPECT_EQ(at(eur, 304, 11), " 385,460000");
    EXPECT_EQ(at(eur, 363, 11), " 385,460000");
    const QByteArray cont = feladasOf(recs, "SZ/3");
    // For a continuous supply position 355 takes the due date, 30 March, and 491 the issue date,
    // 10 March; neither is the performance date of 14 March.
    EXPECT_EQ(at(cont, 354, 1), "I");
    EXPECT_EQ(at(cont, 355, 8), "20240330");
    EXPECT_EQ(at(cont, 491, 8), "20240310");

    cash::ExportSettings s = documentsOnly();
    // With this setting position 491 takes the issue date for ordinary documents too: 12 March
    // instead of 14 for SZ,1/2024, and 11 March for the supplier invoice.
    s.szvtTvSzerintiTelj = 1;
    s.szallitoiSzamlak = true;
    const QList<QByteArray> byIssue = feladas(s);
    EXPECT_EQ(at(feladasOf(byIssue, "SZ,1/2024"), 491, 8), "20240312");
    EXPECT_EQ(at(feladasOf(byIssue, "B-201"), 491, 8), "20240311");
}

TEST_F(DoubleEntry, DocumentMarks)
{
    cash::ExportSettings s = documentsOnly();
    // Without these two boxes E/5 and SZ/6 would not be in the file, and their lookups below would
    // find no record.
    s.elolegszamlak = true;
    s.sztornozo = true;
    const QList<QByteArray> recs = feladas(s);
    const std::pair<const char*, const char*> marks[] = {
        {"SZ/4", "V"}, {"E/5", "E"}, {"SZ/6", "S"}, {"SZ,1/2024", " "}};
    for (const auto& [number, mark] : marks) EXPECT_EQ(at(feladasOf(recs, number), 590, 1), mark) << number;
    // Cancelled, an advance invoice with an advance-type line is marked "S" too.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = 999 WHERE kod = 105"));
    // The storno mark wins over "E". Document 999 is not among those set up here, so a filled
    // reference is enough for the mark.
    EXPECT_EQ(at(feladasOf(feladas(s), "E/5"), 590, 1), "S");
}

TEST_F(DoubleEntry, PurchaseTicketAndSupplierInvoice)
{
    cash::ExportSettings s = documentsOnly();
    s.vevoiSzamlak = false;
    s.felvasarlasiJegyek = true;
    s.szallitoiSzamlak = true;
    const QList<QByteArray> recs = feladas(s);
    // The ticket is read as record 0 and the supplier invoice as record 1, so the count has to be
    // right before indexing.
    ASSERT_EQ(recs.size(), 2);
    const QByteArray p = recs[0];
    struct Field {
        int pos;
        int width;
        const char* want;
    };
    // The ticket's two lines land in separate columns: 100 and 7 at 185 and 198, 100 and 12 at 374
    // and 387. All its date fields checked here carry the issue date, 13 March, not the
    // performance date of the 14th.
    const Field ticket[] = {
        {3, 1, "S"},   {109, 8, "20240313"}, {185, 13, "       100,00"}, {198, 13, "         7,00"},
        {247, 1, "3"}, {355, 8, "20240313"}, {374, 13, "       100,00"}, {387, 13, "        12,00"},
        {491, 8, "20240313"},
    };
    for (const Field& f : ticket) EXPECT_EQ(at(p, f.pos, f.width), QByteArray(f.want)) << "ticket " << f.pos;
    const QByteArray sup = recs[1];
    // The currency is written but the rate at 304 stays blank although 390 is stored, unlike on
    // the customer invoice in EUR.
    const Field supplier[] = {
        {3, 1, "S"},     {4, 5, "    2"},  {133, 13, "       635,00"}, {301, 3, "EUR"}, {304, 11, "           "},
        {354, 1, "N"},   {355, 8, "20240314"}, {374, 13, "       500,00"}, {387, 13, "       135,00"},
        {1678, 1, " "},
    };
    for (const Field& f : supplier) EXPECT_EQ(at(sup, f.pos, f.width), QByteArray(f.want)) << "supplier " << f.pos;
}

TEST_F(DoubleEntry, ExportInvoiceAndTheZeroRateColumns)
{
    // One line of each zero-rate key: outside the scope, exempt (counted as
    // zero-rated), intra-Community, third country, reverse charge.
    document(120, 18, QStringLiteral("EX/1"), 6, 2, QStringLiteral("2024-03-14"), QStringLiteral("150"));
    // The nets are chosen so that each sum shows its parts: 70,00 at position 248 can only be 20 +
    // 50, while 10, 30, 40 and 50 identify their own columns.
    const std::pair<int, const char*> keyLines[] = {{5, "10"}, {4, "20"}, {6, "30"}, {7, "40"}, {8, "50"}};
    // Net and gross are the same amount because these keys carry no tax.
    for (const auto& [key, net] : keyLines) line(120, key, QString::fromLatin1(net), QString::fromLatin1(net));
    cash::ExportSettings s = documentsOnly();
    s.vevoiSzamlak = false;
    s.exportSzamlak = true;
    const QList<QByteArray> recs = feladas(s);
    ASSERT_EQ(recs.size(), 1);
    const QByteArray& r = recs[0];
    struct Field {
        int pos;
        const char* want;
    };
    // netto_, the reverse-charge mark, netto0 (exempt and reverse charge),
    // third country, EU, reverse charge
    const Field fields[] = {{146, "        10,00"}, {247, "O"},  {248, "        70,00"}, {287, "        40,00"},
                            {341, "        30,00"}, {1571, "        50,00"}};
    // Position 247 is a one-character mark; the other fields are amounts 13 wide.
    for (const Field& f : fields) EXPECT_EQ(at(r, f.pos, f.pos == 247 ? 1 : 13), QByteArray(f.want)) << f.pos;
    EXPECT_EQ(at(r, 3, 1), "V");
}

TEST_F(DoubleEntry, SelectionByStornoBoxesMethodsAndImport)
{
    struct Case {
        bool sztorno, sztornozo;
        QList<QByteArray> in, out;
    };
    // sztorno lets in the cancelling document SZ/7 and sztornozo the cancelled SZ/6; neither box
    // brings in the other's document.
    const Case cases[] = {
        {false, false, {}, {"SZ/6", "SZ/7"}},
        {true, false, {"SZ/7"}, {"SZ/6"}},
        {false, true, {"SZ/6"}, {"SZ/7"}},
        {true, true, {"SZ/6", "SZ/7"}, {}},
    };
    for (const Case& c : cases) {
        cash::ExportSettings s = documentsOnly();
        s.sztorno = c.sztorno;
        s.sztornozo = c.sztornozo;
        const QList<QByteArray> recs = feladas(s);
        for (const QByteArray& n : c.in) EXPECT_FALSE(feladasOf(recs, n).isEmpty()) << n.constData() << c.sztorno << c.sztornozo;
        for (const QByteArray& n : c.out) EXPECT_TRUE(feladasOf(recs, n).isEmpty()) << n.constData() << c.sztorno << c.sztornozo;
        // Checked in every combination, since the storno boxes must not let in documents left out
        // for another reason.
        EXPECT_TRUE(feladasOf(recs, "SZ/8").isEmpty()) << "imported";
        EXPECT_TRUE(feladasOf(recs, "SZ/9").isEmpty()) << "card not ticked";
    }
    cash::ExportSettings card = documentsOnly();
    // Replaces the ticked methods instead of adding to them, so SZ/9 remains alone.
    card.fizetesmodok = {3};
    const QList<QByteArray> recs = feladas(card);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_FALSE(feladasOf(recs, "SZ/9").isEmpty());
}

TEST_F(DoubleEntry, ReversedPeriodWritesOnlyTheMarkAndAllPartners)
{
    cash::ExportSettings s = settings();
    s.datum1 = QDate(2024, 3, 15);
    s.datum2 = QDate(2024, 3, 14);
    runner().RunDoubleEntry(s, out(QStringLiteral("ke.zip")));
    // No document fits a period that ends before it starts, yet the file is still written, with
    // just the end mark 0x1A.
    EXPECT_EQ(readAll(file(cash::kFeladasTxt)), QByteArray("\x1A"));
    bool eof = false;
    const QList<QByteArray> partners = records(readAll(file(cash::kUgyfelTxt)), &eof);
    EXPECT_TRUE(eof);
    // The partner list does not depend on the period. Partners 3 and 7 give two records each, one
    // as supplier and one as customer.
    EXPECT_EQ(partners.size(), 10); // 0, 1, 2, 3 twice, 5, 6, 7 twice, 123456
}

TEST_F(DoubleEntry, PartnerRecords)
{
    cash::ExportSettings s = settings();
    s.vevoiSzamlak = false;
    // A five-character field holds only the last digits of 123456, and the user is told about the
    // shortened code. The dialog must be announced before the run.
    dialogs->expect(QStringLiteral("123456 → 23456"), DialogButton::Ok, Match::Contains);
    runner(true).RunDoubleEntry(s, out(QStringLiteral("ke.zip")));
    const QList<QByteArray> recs = records(readAll(file(cash::kUgyfelTxt)));
    // The checks below index up to record 9, so a wrong count has to stop the test here.
    ASSERT_EQ(recs.size(), 10);
    // Code order, the supplier line of a partner of both kinds first.
    const char* kinds[] = {"V", "V", "S", "S", "V", "V", "V", "S", "V", "V"};
    const char* codes[] = {"    0", "    1", "    2", "    3", "    3", "    5", "    6", "    7", "    7", "23456"};
    for (int i = 0; i < recs.size() && i < 10; ++i) {
        EXPECT_EQ(at(recs[i], 3, 1), kinds[i]) << i;
        EXPECT_EQ(at(recs[i], 4, 5), codes[i]) << i;
        // Supplier records are eight characters longer than customer ones, so later positions are
        // not the same in both kinds.
        EXPECT_EQ(recs[i].size(), at(recs[i], 3, 1) == "S" ? 679 : 671) << i;
    }
    // CP852: "Kőműves Űr Zrt."
    EXPECT_EQ(at(recs[3], 9, 15), QByteArray("K\x8Bm\xFBves \xEBr Zrt."));
    struct Field {
        int rec;
        int pos;
        int width;
        const char* want;
    };
    // rec is the index in the file, not the partner code: 5 and 6 happen to match their codes, but
    // 8 is the customer record of partner 7. In record 1 the tax number loses its hyphens, and its
    // first eight digits after "HU" give the EU number.
    const Field fields[] = {
        // domestic: tax number without hyphens, EU number, ledger account, cash-accounting VAT
        {1, 140, 11, "11111111242"}, {1, 207, 10, "311       "}, {1, 266, 1, "B"}, {1, 295, 14, "HU11111111    "},
        {1, 629, 1, "I"},            {1, 630, 1, " "},          {1, 641, 1, " "},
        // supplier: account, FELIR, the supplier-only space
        {2, 207, 10, "4541      "},  {2, 273, 1, "B"},          {2, 636, 1, " "}, {2, 637, 1, "N"},
        {2, 640, 9, "FE1234567"},
        // private person
        {5, 140, 11, "           "}, {5, 630, 1, "I"},
        // EU partner: its tax number as the EU number
        {6, 266, 1, "E"},            {6, 140, 11, "           "}, {6, 295, 14, "ATU12345678   "}, {6, 641, 1, " "},
        // other foreign partner
        {8, 266, 1, "K"},            {8, 295, 14, "              "}, {8, 641, 1, "I"},
        {8, 642, 30, "AU-777                        "},
    };
    for (const Field& f : fields)
        EXPECT_EQ(at(recs[f.rec], f.pos, f.width), QByteArray(f.want)) << "record " << f.rec << " position " << f.pos;

    // No dialog is expected this time, because nothing is cut: the short field is left blank and
    // the full code goes right-aligned into a field 20 wide, at 604 for customers and 611 for
    // suppliers.
    s.hosszuPartnerkod = true;
    runner(true).RunDoubleEntry(s, out(QStringLiteral("ke.zip")));
    const QList<QByteArray> longCodes = records(readAll(file(cash::kUgyfelTxt)));
    ASSERT_EQ(longCodes.size(), 10);
    EXPECT_EQ(at(longCodes[9], 4, 5), "     ");
    EXPECT_EQ(at(longCodes[9], 604, 20), "              123456");
    EXPECT_EQ(at(longCodes[2], 611, 20), "                   2");
}

TEST_F(DoubleEntry, FirmCodeDecimalPointAndTheStoredCode)
{
    cash::ExportSettings s = documentsOnly();
    // The apostrophe has to survive being stored in SQL, as the read-back below checks. The file
    // itself gets only the last two characters, "t.".
    s.tensoftKod = QStringLiteral("O'Brien Kft.");
    s.decimalPoint = true;
    const QList<QByteArray> recs = feladas(s);
    // The point option changes commas in the document number as well, so the record must be looked
    // up as SZ.1/2024.
    const QByteArray r = feladasOf(recs, "SZ.1/2024");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(at(r, 1, 2), "t.");
    EXPECT_EQ(at(r, 59, 50).trimmed(), "SZ.1/2024");
    EXPECT_EQ(at(r, 133, 13), "      1270.00");
    EXPECT_EQ(at(feladasOf(recs, "SZ/2"), 304, 11), " 385.460000");
    EXPECT_EQ(scalar(QStringLiteral("SELECT tensoft_kod FROM tulajdonos")), QStringLiteral("O'Brien Kft."));
    // Longer codes keep their last two characters, shorter ones are filled with zeros in front,
    // and an empty one gives "00".
    const std::pair<const char*, const char*> codes[] = {{"5", "05"}, {"123", "23"}, {"", "00"}};
    for (const auto& [in, want] : codes) EXPECT_EQ(cash::FirmCode(QString::fromLatin1(in)), QString::fromLatin1(want));
}

TEST_F(DoubleEntry, RefusalsWriteNothing)
{
    cash::ExportSettings none = settings();
    none.fizetesmodok.clear();
    try {
        runner().RunDoubleEntry(none, out(QStringLiteral("ke.zip")));
        // Reached only if nothing was thrown; without it a missing refusal would pass unnoticed.
        ADD_FAILURE() << "no payment method accepted";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Legalább egy fizetésmódot ki kell jelölni a feladáshoz!"));
    }
    // An amount too wide for its field stops the run, naming document and field.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = 12345678901 WHERE kod = 103"));
    // 12345678901,00 takes 14 characters and the field has 13. The message has to name both the
    // document and the field number.
    try {
        runner().RunDoubleEntry(settings(), out(QStringLiteral("ke.zip")));
        ADD_FAILURE() << "overflow written";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("„SZ/3”"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("FELADAS.TXT 9. mezőjébe"))) << e.what();
    }
    // Documents 101 and 102 come before the failing 103 and are valid, but not even a partial file
    // may remain from them.
    EXPECT_FALSE(QFile::exists(file(cash::kFeladasTxt)));
    EXPECT_FALSE(QFile::exists(file(cash::kUgyfelTxt)));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("ke.zip"))));
}

TEST_F(DoubleEntry, ArchiveHoldsBothFilesDeflatedUnderBareNames)
{
    const QString archive = out(QStringLiteral("ke.zip"));
    // An older archive with another entry is replaced whole.
    cash::AccountingExport::PackArchive({file(QStringLiteral("nincs.txt"))}, archive);
    {
        // The inner block closes the file at its end, so its content is on disk before PackArchive
        // reads it.
        QFile old(file(QStringLiteral("REGI.TXT")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("x");
    }
    cash::AccountingExport::PackArchive({file(QStringLiteral("REGI.TXT"))}, archive);
    runner().RunDoubleEntry(settings(), archive);
    const QStringList listing = zipListing(archive);
    QStringList entries;
    for (const QString& l : listing)
        if (l.contains(QStringLiteral(".TXT"))) {
            // The entry name is the last word of a listing line; a stored folder path would appear
            // here and break the comparison below.
            entries << l.section(u' ', -1);
            // In a zipinfo listing, defX stands for deflate at maximum compression.
            EXPECT_TRUE(l.contains(QStringLiteral("defX"))) << l.toStdString();
        }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("FELADAS.TXT"), QStringLiteral("UGYFEL.TXT")}));
    EXPECT_EQ(zipEntry(archive, cash::kFeladasTxt), readAll(file(cash::kFeladasTxt)));
    EXPECT_EQ(zipEntry(archive, cash::kUgyfelTxt), readAll(file(cash::kUgyfelTxt)));

    // An archive that cannot be written: the message, the text files stay.
    const QString blocked = out(QStringLiteral("nincs_ilyen_mappa/ke.zip"));
    // A failed archive is reported in a dialog and the run returns normally, unlike the refusals
    // above, which throw UserError.
    dialogs->expect(QStringLiteral("A ZIP tömörítés nem ment végbe: "), DialogButton::Ok, Match::Contains);
    runner().RunDoubleEntry(settings(), blocked);
    EXPECT_TRUE(QFile::exists(file(cash::kFeladasTxt)));
    EXPECT_FALSE(QFile::exists(blocked));
}

} // namespace
