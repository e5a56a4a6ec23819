// The purchase-ticket import files: the rows of a month, the values a
// template can use, the files byte for byte and where they may go.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include "data/dm_connection.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"
#include "tax/purchase_tickets.h"
#include "tax/window/abev_felvasarlasi_jegyek_form.h"

namespace {

using tax::PurchaseTicketPeriod;

// A file that cannot be opened gives an empty array, so a missing file shows up as a difference
// from the expected bytes and not as an error of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text rules the templates and file names rest on. Number fields keep digits alone, while name
// texts lose digits, quotes and apostrophes. A country is looked up by name, an empty one counts
// as HU, a two-letter code is put in upper case, and an unknown name falls back to its first two
// letters, as "Kanada" gives "KA".
TEST(PurchaseTicketTexts, FiltersSplitsCountriesAndFunds)
{
    const std::pair<const char*, const char*> digits[] = {
        {"12345678-1-12", "12345678112"}, {"-", ""}, {"1./2", "12"}, {"", ""}};
    for (const auto& [in, out] : digits) EXPECT_EQ(tax::NumFilteredText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(tax::FilteredText(QStringLiteral("Minta2 \"Bt\" O'Hara")), "Minta Bt OHara");
    EXPECT_EQ(tax::FilteredText(QStringLiteral("-")), "");
    const auto split = tax::SplitAtLastBlank(QStringLiteral("Minta Anna Mária"));
    EXPECT_EQ(split.first, "Minta Anna");
    EXPECT_EQ(split.second, "Mária");
    // Without a blank the whole name goes into the second part and the first stays empty.
    EXPECT_EQ(tax::SplitAtLastBlank(QStringLiteral("Egyszó")), (std::pair<QString, QString>{QString(), "Egyszó"}));
    const std::pair<const char*, const char*> countries[] = {
        {"Magyarország", "HU"}, {"", "HU"}, {"Ausztria", "AT"}, {"AT", "AT"}, {"de", "DE"}, {"Németország", "DE"},
        {"Kanada", "KA"}};
    for (const auto& [in, out] : countries) EXPECT_EQ(tax::CountryCode(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(tax::PensionFundCode(QStringLiteral("OTP Magánnyugdíjpénztár")), "0002");
    EXPECT_EQ(tax::PensionFundCode(QStringLiteral("Honvéd")), "0014");
    // An unknown fund gives an empty code, unlike an unknown country, which still gets two
    // letters.
    EXPECT_EQ(tax::PensionFundCode(QStringLiteral("Ismeretlen pénztár")), "");
}

// A template is filled line by line, and output lines end in CR LF whatever the template used. One
// placeholder is filled in a line, so the second in "A={KedvOsszeg};B={KedvAFA}" stays as it
// stands. Names match regardless of case. The first line that is empty, before or after filling,
// ends the output, and the result closes with an empty line even if the template has none.
TEST(PurchaseTicketTexts, TemplateFillingStopsAtTheFirstEmptyLine)
{
    tax::PurchaseTicketRow row{{QStringLiteral("kedvosszeg"), QStringLiteral("100,5")},
                               {QStringLiteral("kedvafa"), QStringLiteral("27")},
                               {QStringLiteral("ures"), QString()}};
    struct Case {
        const char* what;
        QByteArray templ;
        QByteArray out;
    };
    // "filled empty stops" turns {ures} into nothing, so that line itself becomes the end and B is
    // not written. "nothing read past the stop" has an unknown name after the empty line, which
    // raises no error because it is not reached.
    const Case cases[] = {
        {"two placeholders", "A={KedvOsszeg};B={KedvAFA}\r\n", "A=100,5;B={KedvAFA}\r\n\r\n"},
        {"no final empty line", "X={kedvafa}", "X=27\r\n\r\n"},
        {"empty line inside", "A\r\n\r\nB\r\n", "A\r\n\r\n"},
        {"accent in cp1250", "\xE1={KEDVAFA}\n", "\xE1=27\r\n\r\n"},
        {"filled empty stops", "{ures}\r\nB\r\n", "\r\n"},
        {"closing brace first", "}{kedvafa}\r\n", "}{kedvafa}\r\n\r\n"},
        {"nothing read past the stop", "A\r\n\r\n{Nincs}\r\n", "A\r\n\r\n"},
        {"empty template", "", "\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(tax::FillTemplate(c.templ, row), c.out) << c.what;
    // The same unknown name before the stop is an error, and its text has to name the placeholder
    // so that the user can find it in the template.
    try {
        tax::FillTemplate("A={Nincs}\r\n", row);
        ADD_FAILURE() << "unknown placeholder accepted";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("{Nincs}")));
    }
}

// The seller's name becomes part of a path, so slashes and backslashes are dropped: "../x" turns
// into "..x", which can no longer lead out of the folder. Dots stay, and digits go as in other
// name texts, so "Kft 2000" keeps just its trailing blank.
TEST(PurchaseTicketTexts, FileNamesStayInsideTheFolder)
{
    tax::PurchaseTicketRow row{{QStringLiteral("datum1"), QStringLiteral("20240801")},
                               {QStringLiteral("datum2"), QStringLiteral("20240831")},
                               {QStringLiteral("afakulcs"), QStringLiteral("3")}};
    const std::pair<const char*, const char*> cases[] = {
        {"Minta Bt.", "ABEV_IMPORT_20240801-20240831_Minta Bt..imp"},
        {"../x", "ABEV_IMPORT_20240801-20240831_..x.imp"},
        {"a/b\\c", "ABEV_IMPORT_20240801-20240831_abc.imp"},
        {"Kft 2000", "ABEV_IMPORT_20240801-20240831_Kft .imp"},
    };
    for (const auto& [name, file] : cases) {
        // insert() replaces the name left by the previous case, so the same row serves all four.
        row.insert(QStringLiteral("partnernev"), QString::fromUtf8(name));
        EXPECT_EQ(tax::PurchaseTicketFileName(row, false), QString::fromUtf8(file)) << name;
    }
    // With the second argument true the value of afakulcs is appended, which keeps files of one
    // seller apart when there are several keys.
    EXPECT_TRUE(tax::PurchaseTicketFileName(row, true).endsWith(QStringLiteral("_3.imp")));
}

// Gives the tests one owner, two sellers and two VAT keys, and points the program directory at the
// tests' own folder, where the templates are looked up. ticket() adds the documents; the tests
// then take rows from PurchaseTicketRows() and pass them to WritePurchaseTicketFiles(), or drive
// the window.
class PurchaseTickets : public testsupport::FirmTest {
protected:
    PurchaseTickets() : FirmTest("tax_purchase") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        IniFunct::SetExeDir(QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/purchase_tickets"));
        // The fixture's owner is replaced so that the taxpayer's name and number in the expected
        // file are known values.
        exec(QStringLiteral("DELETE FROM tulajdonos"));
        exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, adoszam) VALUES (1, 'Felvásárló Kft.', '11111111-2-41')"));
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (501, 'Minta Anna Mária'), (502, 'Kovács Béla')"));
        exec(QStringLiteral("INSERT INTO afa_kulcs (kod, afakulcs) VALUES (911, 27), (912, 5)"));
    }

    void TearDown() override
    {
        // The program directory outlives the fixture, so it is cleared here for the tests that
        // come after.
        IniFunct::SetExeDir({});
        FirmTest::TearDown();
    }

    // A purchase ticket of `partner` with one line; `extra` sets header columns.
    void ticket(int kod, int partner, const QString& kelte, const QString& telj, int key, const QString& net,
                const QString& gross, const QString& snapshot = {})
    {
        // A ticket needs three records: the header with both dates, the partner's data as copied
        // to the document, and one line with the amounts. `key` is the kod of the VAT key, 911 for
        // 27 percent or 912 for 5, and not the percentage.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, partner_kod, kelte, "
                            "telj_datum, c_userid) VALUES ($1, 14, 'F' || $1, $2, $3::date, $4::date, 'admin')"),
             {kod, partner, kelte, telj});
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_adoszam, "
                            "partner_orszag) SELECT $1, kod, nev, '12345678-1-12', 'Magyarország' FROM partner "
                            "WHERE kod = $2"),
             {kod, partner});
        // `snapshot` is a piece of SQL for the SET clause and changes the document's copy of the
        // partner data; the partner record itself stays as it is.
        if (!snapshot.isEmpty())
            exec(QStringLiteral("UPDATE bizonylatszoveg_fej SET %1 WHERE fej_kod = %2").arg(snapshot).arg(kod));
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, afakulcs, mennyiseg, netto_osszeg_huf, brutto_osszeg_huf) "
                            "VALUES ($1, $2, 1, $3::numeric, $4::numeric)"),
             {kod, key, net, gross});
    }

    PurchaseTicketPeriod august(bool byFulfilment = false) { return {2024, 8, byFulfilment}; }
};

// Two tickets on the first and last day of August add up to one row, and the one of 1 September
// stays out. Net is 1000.50 + 10 = 1010,5 and gross 1270.64 + 12.7 = 1283.34, written as 1283. The
// VAT of 272,84 comes from the unrounded gross, since 1283 - 1010.5 would give 272,5. Fund and
// birth date stand on the first ticket alone and still do not split the row.
TEST_F(PurchaseTickets, OnePartnerOneKeyGivesOneFileByteForByte)
{
    ticket(1, 501, QStringLiteral("2024-08-01"), QStringLiteral("2024-08-01"), 911, QStringLiteral("1000.50"),
           QStringLiteral("1270.64"),
           QStringLiteral("partner_magannyugdijp_tag = 1, partner_magannyugdijp = 'OTP Magánnyugdíjpénztár', "
                          "partner_szuletesi_datum = '1970-05-06'"));
    ticket(2, 501, QStringLiteral("2024-08-31"), QStringLiteral("2024-08-31"), 911, QStringLiteral("10"),
           QStringLiteral("12.7"));
    ticket(3, 501, QStringLiteral("2024-09-01"), QStringLiteral("2024-09-01"), 911, QStringLiteral("99"),
           QStringLiteral("99"));
    const auto rows = tax::PurchaseTicketRows(mainConnectionOf(dm()), august());
    ASSERT_EQ(rows.size(), 1u);
    QTemporaryDir dir;
    const tax::PurchaseTicketRun run = tax::WritePurchaseTicketFiles(rows, 2024, dir.path());
    ASSERT_EQ(run.files.size(), 1);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), "ABEV_IMPORT_20240801-20240831_Minta Anna Mária.imp");
    EXPECT_EQ(run.message, "Import fájlok létrejöttek. 1 db.");
    // The expected bytes are in cp1250, written as hex escapes. Such an escape runs on for as long
    // as hex digits follow, so the next character after one must not be 0-9 or a-f; a changed text
    // may need the literal split there.
    const QByteArray want = "[ABEV]\r\nADOZO=Felv\xE1s\xE1rl\xF3 Kft.\r\nADOZO_SZAM=11111111241\r\nNEV1=Minta Anna\r\n"
                            "NEV2=M\xE1ria\r\nADOSZAM=12345678112\r\nIDO1=20240801\r\nIDO2=20240831\r\n"
                            "OSSZEG=1010,5\r\nAFA=272,84\r\nBRUTTO=1283\r\nORSZAG=HU\r\nTAG=I\r\nPENZTAR=0002\r\n"
                            "SZULETETT=19700506\r\nV\xC9GE=\xE1\r\n\r\n";
    EXPECT_EQ(readAll(run.files[0]), want);
    EXPECT_EQ(QFile::permissions(run.files[0]) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

// Each ticket has its own net amount, so the first row's value tells which one was selected. By
// fulfilment, tickets 1 and 3 fall in August and key 911 shows 10; by issue date, tickets 2 and 3
// do and it shows 20.
TEST_F(PurchaseTickets, FulfilmentDateBasisAndTwoKeysGiveTwoFiles)
{
    ticket(1, 502, QStringLiteral("2024-07-30"), QStringLiteral("2024-08-02"), 911, QStringLiteral("10"), QStringLiteral("12.7"));
    ticket(2, 502, QStringLiteral("2024-08-10"), QStringLiteral("2024-09-01"), 911, QStringLiteral("20"), QStringLiteral("25.4"));
    ticket(3, 502, QStringLiteral("2024-08-10"), QStringLiteral("2024-08-10"), 912, QStringLiteral("30"), QStringLiteral("31.5"));
    auto rows = tax::PurchaseTicketRows(mainConnectionOf(dm()), august(true));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(QStringLiteral("kedvosszeg")), "10");
    QTemporaryDir dir;
    const auto run = tax::WritePurchaseTicketFiles(rows, 2024, dir.path());
    EXPECT_EQ(run.files.size(), 2);
    // Counted on disk as well as in the result: both files belong to the same seller and month, so
    // a shared name would leave one file where two are reported.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(run.message, "Import fájlok létrejöttek. 2 db.");
    // By issue date the July ticket is out and the September fulfilment in.
    rows = tax::PurchaseTicketRows(mainConnectionOf(dm()), august(false));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(QStringLiteral("kedvosszeg")), "20");
}

// Names that differ only in digits meet after the name filter: each seller
// keeps a file of its own and the count says what is on disk.
TEST_F(PurchaseTickets, SellersWhoseNamesDifferOnlyInDigitsKeepTheirFiles)
{
    // Both names lose their digit and become "Kovács  Béla" with two blanks, so the plain file
    // name is the same for both.
    exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (503, 'Kovács 1 Béla'), (504, 'Kovács 2 Béla')"));
    ticket(1, 503, QStringLiteral("2024-08-05"), QStringLiteral("2024-08-05"), 911, QStringLiteral("10"), QStringLiteral("12.7"));
    ticket(2, 504, QStringLiteral("2024-08-06"), QStringLiteral("2024-08-06"), 911, QStringLiteral("20"), QStringLiteral("25.4"));
    const auto rows = tax::PurchaseTicketRows(mainConnectionOf(dm()), august());
    ASSERT_EQ(rows.size(), 2u);
    QTemporaryDir dir;
    const auto run = tax::WritePurchaseTicketFiles(rows, 2024, dir.path());
    ASSERT_EQ(run.files.size(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QFileInfo(run.files[0]).fileName(), "ABEV_IMPORT_20240801-20240831_Kovács  Béla.imp");
    // The first seller keeps the plain name, and the second gets its partner kod, 504, appended.
    EXPECT_EQ(QFileInfo(run.files[1]).fileName(), "ABEV_IMPORT_20240801-20240831_Kovács  Béla_504.imp");
    EXPECT_EQ(run.message, "Import fájlok létrejöttek. 2 db.");
    EXPECT_NE(readAll(run.files[0]), readAll(run.files[1]));
}

// Walks the Create action through its ways of stopping: no folder chosen, no template for the
// year, and no ticket in the month. None of them may leave a file behind. The May ticket is needed
// because without one the folder would not be asked for.
TEST_F(PurchaseTickets, WindowMissingTemplateAndCancel)
{
    ticket(1, 501, QStringLiteral("2023-05-10"), QStringLiteral("2023-05-10"), 911, QStringLiteral("10"), QStringLiteral("12.7"));
    tax::TAbev_felvasarlasi_jegyekForm form(dm(), mainConnectionOf(dm()));
    form.clock = [] { return QDateTime(QDate(2023, 6, 8), QTime(9, 0)); };
    QTemporaryDir dir;
    QString folder;
    int asked = 0;
    // Returns `folder` as it stands at the moment of the call, so the test switches from
    // cancelling to choosing by assigning it. An empty string means the user cancelled.
    form.chooseFolder = [&] {
        ++asked;
        return folder;
    };
    form.show();
    // The window offers the month before the clock's date: on 8 June 2023 that is May 2023. The
    // clock is set before show() for this reason.
    EXPECT_EQ(form.RxSpinEdit_ev->value(), 2023);
    EXPECT_EQ(form.RxSpinEdit_ho->value(), 5);
    form.Create->trigger();  // cancelled
    EXPECT_EQ(asked, 1);
    folder = dir.path();
    dialogs->expect(tax::MissingTemplateMessage());
    form.Create->trigger();  // no template for 2023
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A month without tickets asks nothing.
    form.RxSpinEdit_ho->setValue(4);
    form.Create->trigger();
    // Still two from the earlier attempts, so the check for tickets comes before the folder
    // question.
    EXPECT_EQ(asked, 2);
    form.close();
}

} // namespace
