// The form filler's data-sheet file, the monthly cash-invoice sheet built
// into it, and the hand-over to the form filler through its start file.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "data/tax_forms.h"
#include "data/temp_folder.h"
#include "support/firm_fixture.h"
#include "tax/abev_fields.h"
#include "tax/anyk_sheet.h"

namespace {

// A file that can't be opened reads as empty, so a missing file shows up as a failed comparison in
// the calling test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AnykSheetFile, HeaderLinesCountAndName)
{
    // Zero pages and no data lines leave just the five header lines, and the second of them counts
    // itself and its neighbours: 5 here, then 5 + 40 = 45 once forty lines are added.
    tax::AnykSheet s{QStringLiteral("ESZIG"), 0, {}};
    // \xE1 is the single byte for "á" in code page 1250, so the sheet is compared as bytes and not
    // as UTF-8. The escape ends at the "m", which is no hex digit.
    EXPECT_EQ(tax::AnykSheetBytes(s), "$ny_azon=ESZIG\r\n$sorok_sz\xE1ma=5\r\n$d_lapok_sz\xE1ma=1\r\n$d_lap1=\r\n$info=\r\n");
    s.pages = 3;
    for (int i = 0; i < 40; ++i) s.lines << QStringLiteral("1=%1").arg(i);
    const QByteArray bytes = tax::AnykSheetBytes(s);
    EXPECT_TRUE(bytes.contains("$sorok_sz\xE1ma=45\r\n"));
    // The page numbers are listed one by one, so 3 pages give "1,2,3"; with 0 pages the value
    // stays empty.
    EXPECT_TRUE(bytes.contains("$d_lap1=1,2,3\r\n"));
    // The name is built from the form, the time with two-digit parts (14:05:09 gives 14_05_09) and
    // the program version passed in.
    EXPECT_EQ(tax::AnykSheetFileName(QStringLiteral("PTGSZLAH"), QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)),
                                     QStringLiteral("1.2.3")),
              "PTGSZLAH_2024_03_15_14_05_09 (VR2020 - V1.2.3).imp");
}

// Fixture for the monthly sheet: a test database with one stored set of form values, an import
// folder below the test's root, and the field definitions read from the CSV next to this test.
// Eszig builds on it for the quarterly sheet.
class Ptgszlah : public testsupport::FirmTest {
protected:
    Ptgszlah() : FirmTest("tax_anyk_sheet") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before dm() or m_root is used.
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        IniFunct::SetExeDir(QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/anyk_sheet"));
        // The folder name holds a semicolon and a space, so the tests that write there also cover
        // a path with both.
        IniFunct::MainTable.abev_import_konyvtar = m_root.path() + QStringLiteral("/import; ide");
        QDir().mkpath(IniFunct::MainTable.abev_import_konyvtar);
        // C++ leaves \r\n as text and the E'' literal turns it into real line ends, giving one
        // name=value per line. These values come back in the sheets: the tax number without
        // hyphens as field 1, "Pult" as field 7 of each page.
        exec(QStringLiteral("INSERT INTO _abev (nev, mezok) VALUES ('PTGSZLAH', "
                            "E'adószám=12345678-2-41\\r\\nnév=Minta Kft.\\r\\nszékhely_település=\\r\\n"
                            "pénzátvétel_neve=Pult')"));
        // The definitions have to be loaded before the refill, which gets nothing but the form's
        // name.
        TaxFormsService forms = taxFormsOf(dm());
        ASSERT_TRUE(forms.ANYK_ReadData(forms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/PTGSZLAH.csv")));
        forms.RefillANYKMezok(QStringLiteral("PTGSZLAH"));
    }

    void TearDown() override
    {
        // Cleared before the base class tears down, so that the next fixture doesn't start with
        // this test's program folder.
        IniFunct::SetExeDir({});
        FirmTest::TearDown();
    }

    // Day, number and cancelled code vary; the rest is fixed, which lets the tests write out whole
    // rows as literals. storno 0 means the invoice cancels nothing, and any other value is the kod
    // of the cancelled document.
    tax::PtgszlahInvoice invoice(const QDate& day, const QString& number, int storno = 0)
    {
        tax::PtgszlahInvoice i;
        i.kelte = day;
        i.bizonylatszam = number;
        i.sztornozottKod = storno;
        i.nev = QStringLiteral("Vevő");
        i.telepules = QStringLiteral("Pécs");
        i.cim = QStringLiteral("Fő u. 1.");
        i.deviza = QStringLiteral("HUF");
        i.brutto = *platform::Decimal::parse(QStringLiteral("1270.5"));
        return i;
    }
};

// A page holds one day and at most twenty invoices, so a new page starts when either limit is
// reached. Three days with one invoice each give 3 pages, and 45 invoices on one day give 20 + 20
// + 5, also 3 pages.
TEST_F(Ptgszlah, PagesByDayAndTwentyRows)
{
    std::vector<tax::PtgszlahInvoice> invoices{invoice(QDate(2024, 3, 1), "A1"), invoice(QDate(2024, 3, 2), "A2"),
                                               invoice(QDate(2024, 3, 3), "A3")};
    auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), invoices);
    EXPECT_EQ(sheet.pages, 3);
    // The first four lines belong to the whole sheet. Any day of the month will do as the date
    // argument: 10 March becomes the period from 1 to 31 March.
    const QStringList head = sheet.lines.mid(0, 4);
    EXPECT_EQ(head, (QStringList{"1=12345678241", "2=Minta Kft.", "4=20240301", "5=20240331"}));
    // Fields 6 and 7 appear once per page, then come the row's cells from 8 on. Cell 10 has no
    // line because nothing was cancelled, and the ninth line here already opens page 2.
    EXPECT_EQ(sheet.lines.mid(4, 9),
              (QStringList{"6[1]=20240301", "7[1]=Pult", "8[1]=A1", "9[1]=NOR", "11[1]=Vevő",
                           "12[1]=Pécs, Fő u. 1.", "13[1]=HUF", "14[1]=1270,5", "6[2]=20240302"}));

    invoices.clear();
    for (int i = 1; i <= 45; ++i) invoices.push_back(invoice(QDate(2024, 3, 5), QStringLiteral("B%1").arg(i)));
    sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), invoices);
    EXPECT_EQ(sheet.pages, 3);
    // Page 3 has its 2 page fields and the 5 left-over invoices with 6 lines each: cells 8, 9, 11,
    // 12, 13 and 14.
    EXPECT_EQ(sheet.lines.filter(QStringLiteral("[3]=")).size(), 2 + 5 * 6);
    // A row takes seven codes starting at 8, so row 20 begins at 8 + 19 * 7 = 141. Page 2 carries
    // B21 to B40, which puts B40 in that row.
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("141[2]=B40")));  // row 20, column 1 of page 2
}

TEST_F(Ptgszlah, CancellingInvoiceNamesTheCancelledOne)
{
    // The cancelled document has to exist in the database: the invoice carries its kod, 77, and
    // the sheet shows the number found under that kod. The cancelling invoice is marked SZN where
    // an ordinary one has NOR.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte) "
                        "VALUES (77, 5, 'A/2024/0000007', '2024-03-01')"));
    const auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), {invoice(QDate(2024, 3, 2), "S1", 77)});
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("9[1]=SZN")));
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("10[1]=A/2024/0000007")));
}

TEST_F(Ptgszlah, WrittenIntoTheImportFolderAndHandedOver)
{
    const auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), {invoice(QDate(2024, 3, 2), "A1")});
    // The time and version go into the file name; the folder comes from the abev_import_konyvtar
    // setting made in SetUp.
    const QString path = tax::WriteAnykSheet(sheet, QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)), QStringLiteral("9"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(IniFunct::MainTable.abev_import_konyvtar).absolutePath());
    EXPECT_TRUE(readAll(path).startsWith("$ny_azon=PTGSZLAH\r\n$sorok_sz\xE1ma="));

    // A start script that records its arguments and ends with a code.
    const QString script = m_root.path() + QStringLiteral("/abev start.sh");
    // The script's name has a space in it, and its record shows both how many arguments arrived
    // and what the first one was.
    const QString record = m_root.path() + QStringLiteral("/args.txt");
    // Both a zero and a non-zero code are tried, because HandOverToAnyk has to return the script's
    // own exit code.
    for (int code : {0, 3}) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "$#" is written before "$1", so a command split at its space would be recorded as 2
        // arguments and fail the comparison below.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\nexit %2\n").arg(record).arg(code).toUtf8());
        // The script has to be closed before it runs, so that its buffered text is on disk and no
        // writer still holds the file open.
        f.close();
        // Without the owner's execute bit the script could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        IniFunct::MainTable.abev_inditofajl = script;
        EXPECT_EQ(tax::HandOverToAnyk(path), code);
        // The sheet isn't passed directly: the start file receives the command with the path of
        // this list, and the list contains the path of the sheet.
        const QString list = IniFunct::GetTempDir() + QStringLiteral("abev_import_lista.txt");
        EXPECT_EQ(QString::fromUtf8(readAll(record)),
                  QStringLiteral("1\ncmd:file.import ") + list + u'\n');
        EXPECT_EQ(QString::fromUtf8(readAll(list)).trimmed(), path);
    }
}

TEST_F(Ptgszlah, InvoicesOfTheMonthByPaymentMethod)
{
    // Two rows must stay out whatever the payment method: E1 for its document kind 16, and A4
    // because it is dated 1 April.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, fizetesmod_kod) VALUES "
                        "(1, 5, 'A1', '2024-03-02', 1), (2, 5, 'A2', '2024-03-01', 2), (3, 16, 'E1', '2024-03-01', 1), "
                        "(4, 5, 'A4', '2024-04-01', 1)"));
    // Payment method 0 takes in every method. A2, dated 1 March, comes before A1, dated 2 March,
    // although its kod and number are higher.
    const auto all = tax::PtgszlahInvoices(dm(), QDate(2024, 3, 20), 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bizonylatszam, "A2");
    const auto cash = tax::PtgszlahInvoices(dm(), QDate(2024, 3, 20), 1);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].bizonylatszam, "A1");
}

} // namespace

namespace {

// The quarterly strict-accountability sheet.
class Eszig : public Ptgszlah {
protected:
    void SetUp() override
    {
        // The base SetUp fills the definitions table with PTGSZLAH; the ESZIG definitions are read
        // into that same table below and so have to come second.
        Ptgszlah::SetUp();
        if (HasFatalFailure()) return;
        // Emptied first, so that the owner inserted next is the sole one and the expected
        // "1=11111111241" can come from no other row.
        exec(QStringLiteral("DELETE FROM tulajdonos"));
        exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, iszam, telepules, utca, adoszam) "
                            "VALUES (1, 'Nyomda Kft.', '1111', 'Budapest', 'Fő u. 1.', '11111111-2-41')"));
        TaxFormsService forms = taxFormsOf(dm());
        ASSERT_TRUE(forms.ANYK_ReadData(forms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/ESZIG.csv")));
    }

    // One line of strict-accountability forms. The remark carries the serial range and, after
    // semicolons, a person's name and number, which end up in columns 7 and 6; a remark with the
    // range alone is accepted too. The quantity is passed as text so that fractions and very large
    // values reach Decimal unchanged.
    tax::EszigLine pad(const QString& remark, const char* qty, const QString& name = QStringLiteral("Vevő Bt."))
    {
        tax::EszigLine l;
        l.kelte = QDate(2024, 2, 3);
        l.bizonylatszam = QStringLiteral("A1");
        l.adoszam = QStringLiteral("12345678-2-42");
        l.nev = name;
        l.telepules = QStringLiteral("Pécs");
        l.cim = QStringLiteral("Fő u. 2.");
        l.megjegyzes = remark;
        l.mennyiseg = *platform::Decimal::parse(QString::fromLatin1(qty));
        return l;
    }

    // The value of table cell (row, column) on `page`.
    static QString cell(const QStringList& lines, int page, int row, int column)
    {
        // The table starts at code 14 with twelve codes to a row: row 1, column 11 is 14 + 10 =
        // 24, and row 2, column 1 is 14 + 12 = 26.
        const QString code = QString::number(14 + (row - 1) * 12 + (column - 1));
        // The prefix runs up to the equals sign and is matched at the start of the line, so code
        // 14 can't be mistaken for 114, nor page 1 for page 11.
        const QString prefix = code + QStringLiteral("[%1]=").arg(page);
        for (const QString& l : lines)
            if (l.startsWith(prefix)) return l.mid(prefix.size());
        // Tells a cell with no line at all from one that is present but empty, which gives "".
        return QStringLiteral("<none>");
    }

    // First quarter of 2024, with buy-backs and cancellations both left out. That filter matters
    // for EszigLines; the BuildEszig tests hand over their lines themselves.
    tax::EszigSelection q1() { return {2024, 1, true, true}; }
};

TEST_F(Eszig, EmptyQuarterHasTheHeaderOnly)
{
    // With no lines the sheet still gets its owner data and a page count of 0 in field 9, and the
    // page list in the file header stays empty.
    const tax::EszigBuild b = tax::BuildEszig(dm(), q1(), {});
    EXPECT_EQ(b.sheet.pages, 0);
    EXPECT_TRUE(b.sheet.lines.contains(QStringLiteral("9=0")));
    EXPECT_TRUE(b.sheet.lines.contains(QStringLiteral("1=11111111241")));
    EXPECT_TRUE(tax::AnykSheetBytes(b.sheet).contains("$d_lap1=\r\n"));
}

TEST_F(Eszig, PagesOfFifteenSwapsAndSheetsPerPad)
{
    std::vector<tax::EszigLine> lines;
    // Sixteen lines are one more than a page of fifteen, so the last one goes alone to page 2. The
    // next three assignments replace single lines with special cases.
    for (int i = 0; i < 16; ++i) lines.push_back(pad(QStringLiteral("AB X001-X050;Kiss Péter;8123456789"), "1"));
    // The range is written backwards; its ends are swapped before counting, and 50 sheets over 2
    // pads give 25.
    lines[1] = pad(QStringLiteral("AB X050-X001;Kiss Péter;8123456789"), "2");
    // The name is 41 characters long and is cut to 40. The range holds 30 sheets, an unusual size
    // that is reported but still written.
    lines[2] = pad(QStringLiteral("AB X001-X030;;"), "1", QString(41, u'N'));
    lines[3] = pad(QStringLiteral("AB X001-X050"), "0");
    const tax::EszigBuild b = tax::BuildEszig(dm(), q1(), lines);
    EXPECT_EQ(b.sheet.pages, 2);
    // Page 2 has 4 lines of its own plus the 12 cells of its single row.
    EXPECT_EQ(b.sheet.lines.filter(QStringLiteral("[2]=")).size(), 4 + 12);
    EXPECT_EQ(cell(b.sheet.lines, 1, 1, 11), "50");
    EXPECT_EQ(cell(b.sheet.lines, 1, 1, 1), "20240203");
    EXPECT_EQ(cell(b.sheet.lines, 1, 1, 3), "12345678242");
    EXPECT_EQ(cell(b.sheet.lines, 1, 1, 6), "8123456789");
    EXPECT_EQ(cell(b.sheet.lines, 1, 1, 7), "Kiss Péter");
    EXPECT_EQ(cell(b.sheet.lines, 1, 2, 9), "X001");   // swapped
    EXPECT_EQ(cell(b.sheet.lines, 1, 2, 10), "X050");
    EXPECT_EQ(cell(b.sheet.lines, 1, 2, 11), "25");
    EXPECT_EQ(cell(b.sheet.lines, 1, 3, 4), QString(40, u'N'));
    EXPECT_EQ(cell(b.sheet.lines, 1, 3, 11), "30");
    EXPECT_EQ(cell(b.sheet.lines, 1, 4, 11), "0");
    EXPECT_EQ(cell(b.sheet.lines, 2, 1, 2), "A1");
    // Sizes other than 1, 25 and 50 are warned about in line order: 30 from the third line and 0
    // from the fourth, whose quantity is 0. The swapped line gives 25 and raises nothing.
    EXPECT_EQ(b.warnings, (QStringList{QStringLiteral(" fajta = 30[1,25,50 től eltérő fajta] bizonylatszám: A1"),
                                       QStringLiteral(" fajta = 0[1,25,50 től eltérő fajta] bizonylatszám: A1")}));
}

// Two roundings take place, both half to even: first the quantity, then the sheet count divided by
// it. So 50 sheets over 3.5 pads become 50 / 4 = 12.5 and then 12. A quantity that rounds to 0
// gives 0 instead of a division.
TEST_F(Eszig, SheetsPerPadRoundHalfToEven)
{
    struct Case {
        const char* remark;
        const char* qty;
        const char* sheets;
    };
    // The thirteen cases share one page; beyond fifteen, the later rows would move to page 2 and
    // the loop below, which looks at page 1, would not find them. In the last case the unreadable
    // start counts as 0, so 0 to 50 is 51 sheets, and 25.5 goes to 26.
    const Case cases[] = {
        {"AB X001-X050", "1", "50"},
        {"AB X001-X050", "2.5", "25"},       // the quantity rounds to 2
        {"AB X001-X050", "0.6", "50"},       // ... to 1
        {"AB X001-X050", "0.4", "0"},        // ... to 0: no quantity
        {"AB X001-X050", "3.5", "12"},       // 4; 12.5 goes to 12
        {"AB X001-X030", "4", "8"},          // 7.5 goes to 8
        {"AB X001-X050", "100", "0"},        // 0.5 goes to 0
        {"AB X001-X150", "100", "2"},        // 1.5 goes to 2
        {"AB X001-X050", "-2", "25"},        // without sign
        {"AB X001-X050", "200", "0"},
        {"AB X001-X050", "1000000000000000", "0"},
        {"AB X001-X050", "-1000000000000000.5", "0"},
        {"AB Xabc-X050", "2", "26"},         // no number: 0
    };
    std::vector<tax::EszigLine> lines;
    for (const Case& c : cases) lines.push_back(pad(QString::fromLatin1(c.remark), c.qty));
    // The dates of two lines are changed as well: a null date has to give an empty cell, and a
    // year below 1000 has to be filled up to four digits.
    lines[1].kelte = QDate();
    lines[2].kelte = QDate(999, 1, 2);
    const tax::EszigBuild b = tax::BuildEszig(dm(), q1(), lines);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(cell(b.sheet.lines, 1, i + 1, 11), QString::fromLatin1(cases[i].sheets)) << cases[i].qty;
    EXPECT_EQ(cell(b.sheet.lines, 1, 2, 1), "");
    EXPECT_EQ(cell(b.sheet.lines, 1, 3, 1), "09990102");
    // The quantity column keeps the unrounded 2.5, written with a decimal comma; rounding affects
    // the sheet count alone.
    EXPECT_EQ(cell(b.sheet.lines, 1, 2, 12), "2,5");
}

TEST_F(Eszig, QuarterLinesAndExclusions)
{
    // A1 lies on the last day of the quarter and A3 on the first day after it. S1 is a
    // cancellation because it names kod 1; A2, which has that kod, stays listed since its own
    // sztornozo_bizonylat_kod is 0.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, datum, "
                        "sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES "
                        "(1, 5, 'A2', '2024-02-01', '2024-02-01', 0, 0), (2, 5, 'A1', '2024-03-31', '2024-03-31', 0, 0), "
                        "(3, 5, 'A3', '2024-04-01', '2024-04-01', 0, 0), (4, 5, 'S1', '2024-02-05', '2024-02-05', 1, 0), "
                        "(5, 5, 'V1', '2024-02-06', '2024-02-06', 0, 0)"));
    // V1 is a buy-back by its negative quantity without a cancelled document. The last row belongs
    // to A2 but isn't flagged as a strict-accountability form, so it is left out.
    exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, mennyiseg, megjegyzes, szigoruszamadasu_nyomtatvany) VALUES "
                        "(1, 1, 'AB X001-X050', 1), (2, 1, 'AB X051-X100', 1), (3, 1, 'AB X101-X150', 1), "
                        "(4, -1, 'AB X001-X050', 1), (5, -1, 'AB X001-X050', 1), (1, 5, 'nem nyomtatvány', 0)"));
    auto lines = tax::EszigLines(dm(), q1());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].bizonylatszam, "A2");
    tax::EszigSelection all = q1();
    all.excludeBuyBack = false;
    all.excludeStorno = false;
    // Without the exclusions S1 and V1 join A2 and A1, which makes four; A3 is still outside the
    // quarter.
    EXPECT_EQ(tax::EszigLines(dm(), all).size(), 4u);
    EXPECT_EQ(tax::EszigSelection::defaults(QDate(2024, 7, 4)).quarter, 1);  // May 30: 5 div 3
    // 35 days before 4 February is 31 December 2023, and 12 div 3 is quarter 4. The year has to
    // come from the shifted date too, as the next check shows.
    EXPECT_EQ(tax::EszigSelection::defaults(QDate(2024, 2, 4)).quarter, 4);
    EXPECT_EQ(tax::EszigSelection::defaults(QDate(2024, 2, 4)).year, 2023);
}

} // namespace

namespace {

// Fixture with a program folder of its own below the test's root, so that tests can write, replace
// and remove form definitions without touching the ones in the source tree.
class AbevFields : public testsupport::FirmTest {
protected:
    AbevFields() : FirmTest("tax_abev_fields") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        QDir().mkpath(m_root.path() + QStringLiteral("/program/abev"));
        IniFunct::SetExeDir(m_root.path() + QStringLiteral("/program"));
    }
    void TearDown() override
    {
        IniFunct::SetExeDir({});
        FirmTest::TearDown();
    }
    // Writes a form's definition file, replacing an earlier one of the same name. Field names vary
    // and are numbered from 1 in the order given; the other columns are filler. The text is stored
    // in code page 1250, so accented names go through the reader's decoding.
    void csv(const QString& form, const QStringList& names)
    {
        QFile f(m_root.path() + QStringLiteral("/program/abev/") + form + QStringLiteral(".csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString text = QStringLiteral("nyomtatvany,sorszam,mezo,tipus,hossz,lap,sor,oszlop,dinamikus,eazon\r\n");
        int n = 0;
        for (const QString& name : names) text += QStringLiteral("%1,%2,%3,A,1,A,,,,\r\n").arg(form).arg(++n).arg(name);
        f.write(IniFunct::ToCp1250(text));
    }
    QString mezok(const QString& form)
    {
        // The name is bound as a parameter, so O'Hara needs no quoting here.
        return scalar(QStringLiteral("SELECT mezok FROM _abev WHERE nev = $1"), {form});
    }
};

TEST_F(AbevFields, NamedFieldsOnlyInReverseFileOrderValuesKept)
{
    EXPECT_TRUE(tax::IsNamedField(QStringLiteral("ügyintéző")));
    EXPECT_FALSE(tax::IsNamedField(QStringLiteral("íróasztal")));
    // Three of these names survive: "Nagy" starts with a capital, "1mező" with a digit and "íz"
    // with an í, which is not accepted although ő and ü are. The kept ones are stored last to
    // first: őr, város, név.
    csv(QStringLiteral("UJ"), {QStringLiteral("név"), QStringLiteral("Nagy"), QStringLiteral("1mező"),
                               QStringLiteral("íz"), QStringLiteral("város"), QStringLiteral("őr")});
    // The apostrophe checks that the form's name gets into the SQL correctly.
    csv(QStringLiteral("O'Hara"), {QStringLiteral("a")});
    EXPECT_EQ(tax::SyncAbevForms(dm()), (QStringList{"O'Hara", "UJ"}));
    EXPECT_EQ(mezok(QStringLiteral("UJ")), "őr=\r\nváros=\r\nnév=\r\n");
    EXPECT_EQ(mezok(QStringLiteral("O'Hara")), "a=\r\n");

    // Gives név a value and takes the other fields out, so the next sync has one line to keep and
    // one to add.
    exec(QStringLiteral("UPDATE _abev SET mezok = E'név=Minta Kft.\\r\\n' WHERE nev = 'UJ'"));
    csv(QStringLiteral("UJ"), {QStringLiteral("név"), QStringLiteral("adószám")});
    QFile::remove(m_root.path() + QStringLiteral("/program/abev/O'Hara.csv"));
    tax::SyncAbevForms(dm());
    // The existing line stays in place with its value and the new field is added after it; the
    // reverse order applies among newly added fields.
    EXPECT_EQ(mezok(QStringLiteral("UJ")), "név=Minta Kft.\r\nadószám=\r\n");
    // A form whose definition file is gone keeps its row, and with it the values entered.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _abev WHERE nev = 'O''Hara'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _abev")), 2);
}

} // namespace

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include "platform/core/user_error.h"
#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"

namespace {

const QString kLoseEdits = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                          "Jóváhagyja a tranzakció megszakítását?");

class AbevWindow : public AbevFields {
protected:
    // The definitions have to be on disk before a window is opened. The tests don't call
    // SyncAbevForms themselves, yet both forms are listed once the window is shown.
    void SetUp() override
    {
        AbevFields::SetUp();
        if (HasFatalFailure()) return;
        csv(QStringLiteral("PTGSZLAH"), {QStringLiteral("név"), QStringLiteral("adószám")});
        csv(QStringLiteral("ESZIG"), {QStringLiteral("név")});
    }
    int rows(tax::Tabev_nyomtatvanyok_mezoiForm& form) { return form.DBGridMAIN->model()->rowCount(); }
    QStringList listed(tax::Tabev_nyomtatvanyok_mezoiForm& form)
    {
        QStringList out;
        for (int i = 0; i < rows(form); ++i) out << form.DBGridMAIN->model()->index(i, 0).data().toString();
        return out;
    }
};

TEST_F(AbevWindow, SavesAsksBeforeLosingEditsAndDeletesOnlyForASuperuser)
{
    tax::Tabev_nyomtatvanyok_mezoiForm form(dm());
    form.show();
    EXPECT_EQ(listed(form), (QStringList{"ESZIG", "PTGSZLAH"}));
    ASSERT_TRUE(form.SelectForm(QStringLiteral("PTGSZLAH")));
    EXPECT_EQ(form.Values(), (QStringList{"adószám=", "név="}));
    // Save and exit are opposites: with no change saving is off and exit is on, an edit turns both
    // round, and saving turns them back.
    EXPECT_FALSE(form.Rogzites->isEnabled());
    EXPECT_TRUE(form.Kilepes->isEnabled());
    // Row 1 is név, as the values are listed in reverse file order, and column 1 holds the value
    // beside the name.
    form.ValueListEditor1->item(1, 1)->setText(QStringLiteral("Minta Kft."));
    EXPECT_TRUE(form.Rogzites->isEnabled());
    EXPECT_FALSE(form.Kilepes->isEnabled());
    form.Rogzites->trigger();
    EXPECT_EQ(mezok(QStringLiteral("PTGSZLAH")), "adószám=\r\nnév=Minta Kft.\r\n");
    EXPECT_FALSE(form.Rogzites->isEnabled());
    EXPECT_TRUE(form.Kilepes->isEnabled());
    EXPECT_EQ(audit(QStringLiteral("ABEV NYOMTATVÁNY")), QStringList{"Módosítás rögzítve: PTGSZLAH"});

    // Unsaved values: No keeps the window, Yes closes it and drops them.
    form.ValueListEditor1->item(0, 1)->setText(QStringLiteral("1"));
    // The answer must be set up before close(), because the question is asked while close() is
    // running.
    dialogs->expect(kLoseEdits, platform::ui::DialogButton::No);
    EXPECT_FALSE(form.close());
    dialogs->expect(kLoseEdits, platform::ui::DialogButton::Yes);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(mezok(QStringLiteral("PTGSZLAH")), "adószám=\r\nnév=Minta Kft.\r\n");

    // Deleting is a superuser's, after the question.
    const int kod = scalar(QStringLiteral("SELECT kod FROM _abev WHERE nev = 'PTGSZLAH'")).toInt();
    // The right is checked in the function itself and not just in the window, so a direct call is
    // refused as well.
    EXPECT_THROW(tax::DeleteAbevForm(dm(), kod), platform::UserError);
    form.show();
    ASSERT_TRUE(form.SelectForm(QStringLiteral("PTGSZLAH")));
    form.DBGridMAIN->setFocus();
    dialogs->expect(QStringLiteral("Nyomtatvány törléséhez rendszergazdai jogosultság szükséges!"));
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _abev WHERE kod = $1"), {kod}), 1);
    // The open window follows this global at the next key press, so the same key that was refused
    // above now leads to the question.
    IniFunct::MainTable.UserSuperuser = 1;
    dialogs->expect(tax::AbevDeleteQuestion(), platform::ui::DialogButton::Yes);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _abev WHERE kod = $1"), {kod}), 0);
    // Entry 0 is the earlier save. value(1) gives an empty string if the entry is missing, so the
    // check fails without an out-of-range access.
    EXPECT_EQ(audit(QStringLiteral("ABEV NYOMTATVÁNY")).value(1), "Törölve: PTGSZLAH");
    // The next sync brings it back, empty.
    form.Mezok_frissitese->trigger();
    // The definition file still exists, so the form returns with all its fields, but the value
    // saved earlier went with the deleted row.
    EXPECT_EQ(mezok(QStringLiteral("PTGSZLAH")), "adószám=\r\nnév=\r\n");
    form.close();
}

TEST_F(AbevWindow, InsertMakesNoRowAndAnotherFormDropsUnsavedValues)
{
    tax::Tabev_nyomtatvanyok_mezoiForm form(dm());
    form.show();
    form.DBGridMAIN->setFocus();
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
    // The list comes from the definition files, so the Insert key must neither open a new record
    // nor add a row to the table.
    EXPECT_FALSE(form.editor().isInserting());
    EXPECT_FALSE(form.Ujtetel->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _abev")), 2);

    ASSERT_TRUE(form.SelectForm(QStringLiteral("ESZIG")));
    // Choosing another form drops this edit without a question, unlike closing the window: no
    // dialog is expected here, and the stored value is still empty at the end.
    form.ValueListEditor1->item(0, 1)->setText(QStringLiteral("elvész"));
    ASSERT_TRUE(form.SelectForm(QStringLiteral("PTGSZLAH")));
    EXPECT_EQ(form.Values(), (QStringList{"adószám=", "név="}));
    EXPECT_TRUE(form.Kilepes->isEnabled());
    ASSERT_TRUE(form.SelectForm(QStringLiteral("ESZIG")));
    EXPECT_EQ(form.Values(), QStringList{"név="});
    EXPECT_EQ(mezok(QStringLiteral("ESZIG")), "név=\r\n");
    form.close();
}

TEST_F(AbevWindow, NameFilterBeginsWithAndTheBarBlinksOnlyWhileItFilters)
{
    // AXB is there for the "_" case below: it would match "a_" if the underscore were taken as an
    // SQL wildcard.
    csv(QStringLiteral("A_B"), {QStringLiteral("név")});
    csv(QStringLiteral("AXB"), {QStringLiteral("név")});
    tax::Tabev_nyomtatvanyok_mezoiForm form(dm());
    form.show();
    // With an empty filter the bar keeps its colour.
    form.blinkStep();
    EXPECT_FALSE(form.isBarHighlighted());
    const struct {
        QString typed;
        QStringList listed;
    } cases[] = {
        {QStringLiteral("ptg"), {"PTGSZLAH"}},
        {QStringLiteral("SZLAH"), {}},
        {QStringLiteral("a_"), {"A_B"}}, // "_" is itself, not any character
        {QString(), {"AXB", "A_B", "ESZIG", "PTGSZLAH"}},
    };
    // Setting the text doesn't filter yet; Return applies it. Letter case is ignored, as "ptg"
    // finds PTGSZLAH, while "SZLAH" finds nothing because it isn't at the beginning.
    for (const auto& c : cases) {
        form.Edit_Nev->setText(c.typed);
        QTest::keyClick(form.Edit_Nev, Qt::Key_Return);
        QStringList got = listed(form);
        // Sorted by character code to match the expected lists, where AXB comes before A_B because
        // "X" has a lower code than "_".
        got.sort();
        EXPECT_EQ(got, c.listed) << c.typed.toStdString();
    }
    form.Edit_Nev->setText(QStringLiteral("E"));
    QTest::keyClick(form.Edit_Nev, Qt::Key_Return);
    // Each step switches the colour while a filter is active, so two steps bring the bar back to
    // where it was.
    form.blinkStep();
    EXPECT_TRUE(form.isBarHighlighted());
    form.blinkStep();
    EXPECT_FALSE(form.isBarHighlighted());
    // A click on the title turns the order.
    form.Edit_Nev->clear();
    QTest::keyClick(form.Edit_Nev, Qt::Key_Return);
    // The list is already in ascending order by name, so sorting by the same field again reverses
    // it.
    form.editor().sortByField(QStringLiteral("nev"));
    EXPECT_EQ(listed(form).value(0), "PTGSZLAH");
    EXPECT_EQ(listed(form).value(1), "ESZIG");
    form.close();
}

} // namespace

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSpinBox>

#include "platform/widgets/dataset_model.h"
#include "tax/window/egyedi_64_szamla_feladas_anyk_ptgszlaa_form.h"
#include "tax/window/egyedi_65_szigoruszamadasu_bizonylatok_form.h"

namespace {

QStringList titles(const QAbstractItemModel& m)
{
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c) out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

// A field the model doesn't have counts as not visible, so the field name has to be spelled
// exactly for a "hidden" check to mean something.
bool columnVisible(const platform::ui::DatasetModel& m, const QString& field)
{
    for (const platform::ui::GridColumn& c : m.columns())
        if (c.fieldName == field) return c.visible;
    return false;
}

// Works on a copy of the columns and sets the whole list back, since changing the copy alone would
// not reach the model.
void hideColumn(platform::ui::DatasetModel& m, const QString& field)
{
    std::vector<platform::ui::GridColumn> cols = m.columns();
    for (platform::ui::GridColumn& c : cols)
        if (c.fieldName == field) c.visible = false;
    m.setColumns(cols);
}

TEST_F(Ptgszlah, WindowListsTheMonthInItsColumnsAndKeepsTheUsersLayout)
{
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, fizetesmod_kod, "
                        "brutto_arbevetel_vegosszeg, deviza_nev) VALUES (1, 5, 'A1', '2024-03-02', 1, 1270.5, 'HUF'), "
                        "(2, 5, 'A2', '2024-03-01', 2, 100, 'HUF'), (3, 5, 'A3', '2024-04-01', 1, 5, 'HUF')"));
    // Just A1 gets a partner text. A2 has none and must be listed all the same, which the count of
    // 2 below confirms.
    exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_telepules, partner_cim) "
                        "VALUES (1, 'Vevő', 'Pécs', 'Fő u. 1.')"));
    const auto clock = [] { return QDateTime(QDate(2024, 4, 20), QTime(9, 0)); }; // 25 days before: March
    {
        tax::TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm form(dm());
        // Set before show(), so that the window's default month is worked out from the fixed date:
        // 25 days before 20 April is 26 March.
        form.clock = clock;
        form.show();
        form.SetFizetesmod(0);
        form.Frissit->trigger();
        EXPECT_EQ(titles(*form.DBGrid1->model()),
                  (QStringList{"Partner kód", "Partner azonosító", "Bizonylatszám", "Partner neve", "Teljesítés",
                               "Biz. kelte", "Fiz. határidő", "Nettó HUF", "Bruttó HUF", "Település", "Cím", "Munkatárs",
                               "Fizetésmód", "Deviza", "Nettó", "Bruttó", "Projekt", "Pénzmozgás"}));
        ASSERT_EQ(form.Invoices().size(), 2u);
        EXPECT_EQ(form.Invoices()[0].bizonylatszam, "A2");
        EXPECT_EQ(form.Invoices()[1].nev, "Vevő");
        EXPECT_EQ(form.Invoices()[1].brutto.toString(2), "1270.50");
        EXPECT_EQ(form.DBGrid1->model()->rowCount(), 2);
        EXPECT_TRUE(form.ANYK_export->isEnabled());
        // A refresh also leaves the text of its query in the temp folder, under a name made from
        // the window and the query.
        EXPECT_TRUE(QFile::exists(IniFunct::GetTempDir()
                                  + QStringLiteral("EGYEDI_64_szamla_feladas_anyk_ptgszlaaForm_raktar_mozgas_fej_ZQuery.sql")));
        // Paid with method 1 only.
        form.SetFizetesmod(1);
        form.Frissit->trigger();
        ASSERT_EQ(form.Invoices().size(), 1u);
        EXPECT_EQ(form.Invoices()[0].bizonylatszam, "A1");

        hideColumn(*form.DBGrid1Model, QStringLiteral("partner_kod"));
        form.SaveGridLayouts();
        form.close();
    }
    // A second window after the first one is gone: its layout can come from nothing but what
    // SaveGridLayouts stored, and it is in place after show() without a refresh.
    tax::TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm again(dm());
    again.clock = clock;
    again.show();
    EXPECT_FALSE(columnVisible(*again.DBGrid1Model, QStringLiteral("partner_kod")));
    EXPECT_TRUE(columnVisible(*again.DBGrid1Model, QStringLiteral("bizonylatszam")));
    again.close();
}

TEST_F(Eszig, WindowDrawsCancelledAndBuyBackLinesAndKeepsTheUsersLayout)
{
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, datum, "
                        "sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES "
                        "(1, 5, 'A1', '2024-02-01', '2024-02-01', 0, 0), (4, 5, 'S1', '2024-02-05', '2024-02-05', 1, 0), "
                        "(5, 5, 'V1', '2024-02-06', '2024-02-06', 0, 0)"));
    exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, mennyiseg, megjegyzes, szigoruszamadasu_nyomtatvany) VALUES "
                        "(1, 1, 'AB X001-X050', 1), (4, -1, 'AB X001-X050', 1), (5, -1, 'AB X051-X100', 1)"));
    tax::TEGYEDI_65_szigoruszamadasu_bizonylatokForm form(dm());
    form.clock = [] { return QDateTime(QDate(2024, 5, 6), QTime(9, 0)); }; // 35 days before: April → quarter 1
    form.show();
    EXPECT_EQ(form.SpinEdit_nev->value(), 1);
    EXPECT_EQ(titles(*form.DBGrid1->model()),
              (QStringList{"Bizonylatszám", "Mennyiség", "Kelte", "Partner", "Információs sor"}));
    // Both exclusions are on by default, so of the three lines A1 alone is listed.
    EXPECT_EQ(form.Lines().size(), 1u);
    form.CheckBox_minuszkizar->setChecked(false);
    form.CheckBox_str_kizar->setChecked(false);
    // Changing the boxes marks the list as out of date but doesn't reload it; Frissit does.
    EXPECT_TRUE(form.RefreshPending());
    form.Frissit->trigger();
    ASSERT_EQ(form.Lines().size(), 3u);
    const QAbstractItemModel& m = *form.DBGrid1->model();
    const struct {
        int row;
        const char* number;
        bool struck;
        // S1 also has a negative quantity, yet it is struck through and not red: being a
        // cancellation takes precedence over being a buy-back.
        bool red;
    } rows[] = {{0, "A1", false, false}, {1, "S1", true, false}, {2, "V1", false, true}};
    // Selection suppresses the red, so a selected row would spoil the colour checks in the loop.
    form.DBGrid1->clearSelection();
    for (const auto& r : rows) {
        EXPECT_EQ(m.index(r.row, 0).data().toString(), QLatin1String(r.number));
        EXPECT_EQ(m.index(r.row, 4).data().toString(), form.Lines()[size_t(r.row)].megjegyzes);
        EXPECT_EQ(m.index(r.row, 1).data(Qt::FontRole).value<QFont>().strikeOut(), r.struck) << r.number;
        EXPECT_EQ(m.index(r.row, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), r.red) << r.number;
    }
    // A selected buy-back line is not red.
    form.DBGrid1->selectRow(2);
    EXPECT_NE(m.index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // The stored layout comes back with every refresh.
    hideColumn(*form.DBGrid1Model, QStringLiteral("kelte"));
    form.OszlopMentes->trigger();
    // All columns are made visible again after saving, so if kelte is hidden after the refresh,
    // that can come from the stored layout alone.
    std::vector<platform::ui::GridColumn> shown = form.DBGrid1Model->columns();
    for (auto& c : shown) c.visible = true;
    form.DBGrid1Model->setColumns(shown);
    form.Frissit->trigger();
    EXPECT_FALSE(columnVisible(*form.DBGrid1Model, QStringLiteral("kelte")));
    EXPECT_TRUE(columnVisible(*form.DBGrid1Model, QStringLiteral("partner_nev")));
    form.close();
}

} // namespace
