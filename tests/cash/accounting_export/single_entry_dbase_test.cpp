// The single-entry files and the dBase table of customer invoices, read back
// byte by byte and through shapelib.

#include <sys/stat.h>

#include "export_fixture.h"

#include <shapefil.h>

#include "platform/core/user_error.h"

namespace {

using exporttest::at;
using exporttest::readAll;
using exporttest::records;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

// Two invoices that differ in payment method, sign, partner code length and dates, so that a value
// put in the wrong column or taken from the wrong document shows up.
class SingleEntry : public exporttest::ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        if (HasFatalFailure()) return;
        // Issued on the 15th, outside the one-day range of settings(), yet expected in the file:
        // the selection goes by telj_datum, which stays on the 14th.
        document(101, 5, QStringLiteral("K-1"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("1270"),
                 QStringLiteral("kelte = '2024-03-15'"));
        // A negative amount, a partner code too long for its column and a due date other than the
        // usual eight days later.
        document(102, 5, QStringLiteral("A-2"), 123456, 2, QStringLiteral("2024-03-14"), QStringLiteral("-50.5"),
                 QStringLiteral("fiz_hatarido = '2024-04-13'"));
    }
};

TEST_F(SingleEntry, InvoicesAndCustomers)
{
    // The code column has four places, so 123456 is cut to its last four digits and an interactive
    // run warns of it. The answer must be queued before the run, which asks while it is working.
    dialogs->expect(QStringLiteral("123456 → 3456"), DialogButton::Ok, Match::Contains);
    runner(true).RunSingleEntry(settings(), out(QStringLiteral("nap.zip")));
    // Starts as true so that the false expected below can only come from records(). The customer
    // file is the opposite case: it does end with the mark.
    bool eof = true;
    const QList<QByteArray> inv = records(readAll(file(cash::kSzamlaTxt)), &eof);
    EXPECT_FALSE(eof);
    // Fatal, because the two records are taken by index next.
    ASSERT_EQ(inv.size(), 2);
    for (const QByteArray& r : inv) EXPECT_EQ(r.size(), 141);
    const QByteArray transfer = inv[0], cash = inv[1]; // A-2 before K-1
    // Holds a reference to the record and a bare pointer to the wanted text, so both must outlive
    // the table.
    struct Field {
        const QByteArray& rec;
        int pos;
        int width;
        const char* want;
    };
    // Columns 62 to 128. It is a named local because the table keeps only a pointer into it.
    const QByteArray blanks(67, ' ');
    // The cash invoice fills columns 14 to 17 and leaves the two dates from 42 blank; the transfer
    // does the reverse. Amounts are right-aligned with a decimal comma and two decimals, so -50.5
    // becomes seven spaces and -50,50. The last field starts at 129 and is 13 wide, which ends at
    // 141, the record length checked above.
    const Field fields[] = {
        {cash, 1, 1, "F"},            {cash, 2, 11, "12345678241"}, {cash, 13, 1, "F"},  {cash, 14, 2, " 1"},
        {cash, 16, 2, "03"},          {cash, 18, 16, "             K-1"}, {cash, 34, 8, "20240315"},
        {cash, 42, 16, "                "}, {cash, 58, 4, "   1"}, {cash, 62, 67, blanks.constData()},
        {cash, 129, 13, "      1270,00"},
        {transfer, 13, 1, "M"},       {transfer, 14, 4, "    "},     {transfer, 42, 8, "20240314"},
        {transfer, 50, 8, "20240413"}, {transfer, 58, 4, "3456"},    {transfer, 129, 13, "       -50,50"},
    };
    for (const Field& f : fields) EXPECT_EQ(at(f.rec, f.pos, f.width), QByteArray(f.want)) << f.pos;

    const QList<QByteArray> customers = records(readAll(file(cash::kVevoTxt)), &eof);
    EXPECT_TRUE(eof);
    // 0, 1, 3, 5, 6, 7, 123456: customers and partners of both kinds only.
    ASSERT_EQ(customers.size(), 7);
    for (const QByteArray& r : customers) EXPECT_EQ(r.size(), 404);
    // Records follow the order of the partner codes listed above, so index 1 is partner 1, index 4
    // is partner 6 and index 6 is partner 123456.
    const QByteArray v = customers[1];
    EXPECT_EQ(at(v, 1, 11), "12345678241");
    EXPECT_EQ(at(v, 22, 4), "   1");
    // The ő is the single byte 8B, as in the DOS code page 852. The dBase table holds the same
    // letter as F5, so the two exports encode text differently.
    EXPECT_EQ(at(v, 26, 10), QByteArray("Vev\x8B Kft. "));
    // The hyphens are dropped: 11111111-2-42 becomes eleven digits, exactly the width of the
    // field.
    EXPECT_EQ(at(v, 168, 11), "11111111242");
    EXPECT_EQ(at(v, 179, 3), "OTP");
    EXPECT_EQ(at(v, 333, 1), "B");
    // Partner 6 has ATU12345678, which is no eleven-digit number; the field stays blank, and the
    // letter at 333 is E instead of B.
    EXPECT_EQ(at(customers[4], 168, 11), "           "); // EU partner
    EXPECT_EQ(at(customers[4], 333, 1), "E");
    EXPECT_EQ(at(customers[6], 22, 4), "3456");

    // The listing names the compression method of each entry. defX stands for deflate at maximum
    // compression, so two matches mean that both files are packed that way.
    const QStringList listing = zipListing(out(QStringLiteral("nap.zip")));
    EXPECT_EQ(listing.filter(QStringLiteral("defX")).size(), 2);
    // Partners' data: the archive and every file of the folder are the owner's only.
    for (const QString& f : {out(QStringLiteral("nap.zip")), file(cash::kSzamlaTxt), file(cash::kVevoTxt)}) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        // The mask drops the file-type bits that st_mode also carries and leaves the permissions
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
}

// The cases share one folder and their order matters. The first leaves a customer file, and the
// second, with nothing ticked, expects none, so a run has to remove what an earlier one wrote even
// when it writes nothing itself.
TEST_F(SingleEntry, BoxesDecideWhichFilesAreWritten)
{
    struct Case {
        const char* what;
        bool invoices, suppliers, customers;
        bool szamla;
        QByteArray vevo; // empty: no file
        bool archive;
    };
    // The supplier box alone still produces a customer file, holding just the end-of-file mark,
    // and an archive. An empty `vevo` means that the file must not exist, not that it is empty.
    const Case cases[] = {
        {"only the supplier box", false, true, false, false, "\x1A", true},
        {"nothing ticked", false, false, false, false, {}, false},
        {"invoices only", true, false, false, true, {}, true},
    };
    for (const Case& c : cases) {
        cash::ExportSettings s = settings();
        s.vevoiSzamlak = c.invoices;
        s.szallitoiPartnerek = c.suppliers;
        s.vevoiPartnerek = c.customers;
        // Each case gets its own archive name, such as only_the_supplier_box.zip, so an archive
        // left by an earlier case cannot satisfy or spoil the check.
        const QString archive = out(QStringLiteral("%1.zip").arg(QString::fromLatin1(c.what).replace(u' ', u'_')));
        // The invoice of partner 123456 brings the warning of the shortened code.
        if (c.invoices) dialogs->expect(QStringLiteral("123456 → 3456"), DialogButton::Ok, Match::Contains);
        runner(true).RunSingleEntry(s, archive);
        EXPECT_EQ(QFile::exists(file(cash::kSzamlaTxt)), c.szamla) << c.what;
        EXPECT_EQ(QFile::exists(file(cash::kVevoTxt)), !c.vevo.isEmpty()) << c.what;
        if (!c.vevo.isEmpty()) {
            EXPECT_EQ(readAll(file(cash::kVevoTxt)), c.vevo) << c.what;
        }
        EXPECT_EQ(QFile::exists(archive), c.archive) << c.what;
    }
}

// The refusal has to come before any output, so neither the text file nor the archive may exist
// afterwards. The runner is not interactive: the error arrives as an exception, not as a dialog.
TEST_F(SingleEntry, OwnerTaxNumberOfOtherThanElevenDigitsIsRefused)
{
    exec(QStringLiteral("UPDATE tulajdonos SET adoszam = '1234567-2-4'"));
    try {
        runner().RunSingleEntry(settings(), out(QStringLiteral("nap.zip")));
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << "ten digits accepted";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("nem 11 számjegyű"))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file(cash::kSzamlaTxt)));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("nap.zip"))));
}

// ---- the dBase table ----

class Dbase : public exporttest::ExportTest {
protected:
    QString build(const cash::ExportSettings& s = settings())
    {
        // The date is passed in rather than taken from the clock, which lets a test compare the
        // table's header bytes. It differs from the documents' date, so the two cannot be mixed
        // up.
        return runner().BuildDbase(s, QDate(2024, 3, 20));
    }
    // The table's rows: field name → text as shapelib reads it.
    static std::vector<QHash<QString, QString>> rows(const QString& path)
    {
        // Every field is read as text whatever its type. Latin-1 maps each byte to one character,
        // so the tests can compare the stored code page bytes one by one.
        std::vector<QHash<QString, QString>> out;
        DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
        EXPECT_NE(h, nullptr);
        // The check above does not stop the function, and the calls below need a valid handle.
        if (!h) return out;
        for (int r = 0; r < DBFGetRecordCount(h); ++r) {
            QHash<QString, QString> row;
            for (int f = 0; f < DBFGetFieldCount(h); ++f) {
                // Room for a field name of eleven characters and the closing zero, the size
                // shapelib asks for.
                char name[12] = {};
                DBFGetFieldInfo(h, f, name, nullptr, nullptr);
                row.insert(QString::fromLatin1(name),
                           QString::fromLatin1(DBFReadStringAttribute(h, r, f)).trimmed());
            }
            out.push_back(row);
        }
        DBFClose(h);
        return out;
    }
};

TEST_F(Dbase, FieldsInOrderWithTheirTypesAndTheHeaderDate)
{
    document(101, 5, QStringLiteral("R-1"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("1270"));
    line(101, 1, QStringLiteral("1000"), QStringLiteral("1270"));
    const QString table = build();
    EXPECT_EQ(table, file(cash::kRlbTable));
    const QByteArray bytes = readAll(table);
    ASSERT_GT(bytes.size(), 4);
    // The header stores the date as year less 1900, month and day: 2024 - 1900 = 124, which is 7C,
    // then 03, then 20, which is 14 in hexadecimal.
    EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x7C\x03\x14")); // 2024-03-20
    DBFHandle h = DBFOpen(QFile::encodeName(table).constData(), "rb");
    ASSERT_NE(h, nullptr);
    struct Want {
        const char* name;
        char type;
        int width;
        int decimals;
    };
    // The order counts as well as the content, since the loop below compares by position.
    const Want want[] = {
        {"KONYVEL", 'L', 1, 0},  {"KELT", 'D', 8, 0},      {"DATUM", 'D', 8, 0},    {"FIZHAT", 'D', 8, 0},
        {"BIZSZAM", 'C', 30, 0}, {"CEGNEV", 'C', 25, 0},   {"PARTKOD", 'F', 20, 4}, {"IRSZAM", 'C', 6, 0},
        {"VAROS", 'C', 30, 0},   {"CIM", 'C', 50, 0},      {"SZOVEG", 'C', 25, 0},  {"KIEGY", 'L', 1, 0},
        {"PENZKOD", 'C', 1, 0},  {"KIEGYBIZ", 'C', 30, 0}, {"KIEGYDAT", 'D', 8, 0}, {"AFADAT", 'D', 8, 0},
        {"ADOSZAM", 'C', 13, 0}, {"AFAKOD1", 'N', 11, 0},  {"AFAKOD2", 'N', 11, 0}, {"AFAKOD3", 'N', 11, 0},
        {"AFAKOD4", 'N', 11, 0}, {"NETTO1", 'N', 15, 2},   {"NETTO2", 'N', 15, 2},  {"NETTO3", 'N', 15, 2},
        {"NETTO4", 'N', 15, 2},  {"AFA1", 'N', 15, 2},     {"AFA2", 'N', 15, 2},    {"AFA3", 'N', 15, 2},
        {"AFA4", 'N', 15, 2},    {"FIZMOD", 'N', 11, 0},
    };
    // Fatal, so that the loop never asks for a field beyond the end of the table.
    ASSERT_EQ(DBFGetFieldCount(h), int(std::size(want)));
    for (int i = 0; i < int(std::size(want)); ++i) {
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h, i, name, &width, &decimals);
        EXPECT_STREQ(name, want[i].name);
        // The native letter is compared because shapelib's own field types do not tell F from N,
        // and PARTKOD is F while the amounts are N.
        EXPECT_EQ(DBFGetNativeFieldType(h, i), want[i].type) << want[i].name;
        EXPECT_EQ(width, want[i].width) << want[i].name;
        EXPECT_EQ(decimals, want[i].decimals) << want[i].name;
    }
    DBFClose(h);
    const auto r = rows(table);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].value("KELT"), "20240314");
    // document() sets the due date eight days on: 14 March gives 22 March.
    EXPECT_EQ(r[0].value("FIZHAT"), "20240322");
    EXPECT_EQ(r[0].value("BIZSZAM"), "R-1");
    EXPECT_EQ(r[0].value("PARTKOD"), "1.0000");
    EXPECT_EQ(r[0].value("CEGNEV"), QString::fromLatin1("Vev\xF5 Kft.")); // CP1250 bytes read as Latin-1
    EXPECT_EQ(r[0].value("ADOSZAM"), "11111111-2-42");
    EXPECT_EQ(r[0].value("SZOVEG"), QString::fromLatin1("\xC9rt\xE9kes\xEDt\xE9s \xE1rbev\xE9tele"));
    // The line's VAT key 1 appears here as code 11, and the tax is gross less net: 1270 - 1000 =
    // 270.
    EXPECT_EQ(r[0].value("AFAKOD1"), "11");
    EXPECT_EQ(r[0].value("NETTO1"), "1000.00");
    EXPECT_EQ(r[0].value("AFA1"), "270.00");
    // A slot without a VAT group stays empty; it is not filled with a zero.
    EXPECT_EQ(r[0].value("AFAKOD2"), "");
    EXPECT_EQ(r[0].value("KIEGY"), "F");
    EXPECT_EQ(r[0].value("FIZMOD"), "0");
}

TEST_F(Dbase, VatSlotsPaymentsAndMethods)
{
    // exempt + 27 %; zero amounts only; paid in part; refund only; a reversed pair
    document(101, 5, QStringLiteral("R-1"), 1, 2, QStringLiteral("2024-03-14"), QStringLiteral("1320"));
    // The exempt line takes a slot of its own with zero tax: 50 - 50 = 0.00 in AFA1, while the 27
    // % line goes to the second slot with 1270 - 1000 = 270.00.
    line(101, 5, QStringLiteral("50"), QStringLiteral("50"));
    line(101, 1, QStringLiteral("1000"), QStringLiteral("1270"));
    document(102, 5, QStringLiteral("R-2"), 1, 3, QStringLiteral("2024-03-14"), QStringLiteral("0"));
    // A group whose amounts are all zero takes no slot, so AFAKOD1 of this row is expected to be
    // empty.
    line(102, 1, QStringLiteral("0"), QStringLiteral("0"));
    document(103, 5, QStringLiteral("R-3"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
    document(104, 5, QStringLiteral("R-4"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
    document(105, 5, QStringLiteral("R-5"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
    // The payments add up to 500 of 1320 for R-1, -50 for R-3 and 0 for R-4, while R-5 has none.
    // Only R-1 counts as paid, although in part, and it shows the voucher and date of the later of
    // its two payments.
    exec(QStringLiteral(
        "INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, osszeg, penztar_bizonylat, datum) VALUES "
        "(101, 300, 'PB-1', '2024-03-15'), (101, 200, 'PB-2', '2024-03-16'), (103, -50, 'PB-3', '2024-03-15'), "
        "(104, 127, 'PB-4', '2024-03-15'), (104, -127, 'PB-5', '2024-03-16')"));
    // Exactly 30 characters, five more than CEGNEV holds. The ú sits before the cut, so cutting
    // UTF-8 bytes instead of characters would lose the final n of the expected text.
    exec(QStringLiteral("UPDATE partner SET nev = 'Harminc karakter hosszú név 1' || 'x' WHERE kod = 1"));
    cash::ExportSettings s = settings();
    // Method 3 has to be added, or R-2 would be left out and the row numbers below would shift.
    // The methods 1, 2 and 3 come out in FIZMOD as 0, 1 and 4, so the code is mapped and not just
    // lowered by one.
    s.fizetesmodok = {1, 2, 3};
    const auto r = rows(build(s));
    ASSERT_EQ(r.size(), 5u);
    struct Case {
        int row;
        const char* field;
        const char* want;
    };
    const Case cases[] = {
        {0, "AFAKOD1", "4"},  {0, "NETTO1", "50.00"}, {0, "AFA1", "0.00"},     {0, "AFAKOD2", "11"},
        {0, "NETTO2", "1000.00"}, {0, "AFA2", "270.00"}, {0, "AFAKOD3", ""},
        {0, "KIEGY", "T"},    {0, "PENZKOD", "P"},   {0, "KIEGYBIZ", "PB-2"}, {0, "KIEGYDAT", "20240316"},
        {0, "FIZMOD", "1"},
        {1, "AFAKOD1", ""},   {1, "FIZMOD", "4"},    {1, "KIEGY", "F"},
        {2, "KIEGY", "F"},    {2, "PENZKOD", ""},    {2, "KIEGYBIZ", ""},
        {3, "KIEGY", "F"},    {4, "KIEGY", "F"},
    };
    // QHash::value gives empty text for a name the table does not have, so a case that wants an
    // empty field depends on the name being spelt right.
    for (const Case& c : cases)
        EXPECT_EQ(r[size_t(c.row)].value(QString::fromLatin1(c.field)), QString::fromUtf8(c.want)) << c.row << ' ' << c.field;
    // A name of 30 characters keeps its first 25 (CP1250 bytes read as Latin-1 here).
    EXPECT_EQ(r[0].value("CEGNEV"), QString::fromLatin1("Harminc karakter hossz\xFA n"));
}

TEST_F(Dbase, FiveVatGroupsAreRefusedNamingTheInvoice)
{
    document(101, 5, QStringLiteral("R-5CSOP"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("500"));
    // Five different keys with non-zero amounts, one more than the four slots AFAKOD1 to AFAKOD4
    // can take. Zero amounts would not do, as they use no slot.
    for (int key : {5, 3, 2, 913, 1}) line(101, key, QStringLiteral("10"), QStringLiteral("11"));
    try {
        build();
        ADD_FAILURE() << "five groups written";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("„R-5CSOP”"))) << e.what();
    }
    // The refusal must leave no half-written table behind.
    EXPECT_FALSE(QFile::exists(file(cash::kRlbTable)));
}

TEST_F(Dbase, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo)
{
    document(101, 5, QStringLiteral("R-1"), 1, 1, QStringLiteral("2024-03-14"), QStringLiteral("127"));
    const QString table = build();
    const QString target = out(QStringLiteral("KONYV.DBF"));
    {
        // The inner block closes the file, so its content is on disk before the copy looks at it.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("regi");
    }
    // Matched as a whole, path included, unlike the partner code warnings, which are matched by a
    // part of their text.
    const QString question = QStringLiteral("A(z) „%1” fájl már létezik. Lecseréli?").arg(target);
    dialogs->expect(question, DialogButton::No);
    // False means that nothing was copied. The old content is compared as well, to show that the
    // file was not emptied before the question was answered.
    EXPECT_FALSE(runner(true).CopyDbase(table, target));
    EXPECT_EQ(readAll(target), "regi");
    dialogs->expect(question, DialogButton::Yes);
    EXPECT_TRUE(runner(true).CopyDbase(table, target));
    EXPECT_EQ(readAll(target), readAll(table));
    // The table and its copy, the copy replacing a file others could read.
    for (const QString& f : {table, target}) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
    // Headless, an existing file is left as it is.
    EXPECT_FALSE(runner(false).CopyDbase(table, target));
    // A target that cannot be written is reported.
    EXPECT_THROW(runner().CopyDbase(table, out(QStringLiteral("nincs/KONYV.DBF"))), platform::UserError);
}

} // namespace
