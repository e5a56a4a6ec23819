// Filling a user-defined form: the placeholders of a document read from RTF,
// the print variables, the form header and the print sequence over its three
// windows.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

#include "data/audit_service.h"
#include "data/print_support.h"
#include "data/ini_funct_nyomtatvany.h"
#include "data/services.h"
#include "platform/db/mem_table.h"
#include "platform/rtf/rtf.h"
#include "support/firm_fixture.h"

namespace {

// Must match the key written out in the SQL of SetUpTestSuite.
constexpr int kPartner = 1234;
const QString kNev = QStringLiteral("Kovács és Társa Kft.");

// The database is opened once for the suite and its rows are shared by the tests. Print variables
// live in the data module and would carry over from test to test, so SetUp empties them each time.
class MergeTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // One partner lacks the date and the other has it, for the empty and the filled date
        // field. The four forms cover the combinations of leiras and azonosito: neither, the
        // first, the second, both.
        openDatabase("mail_merge", QStringLiteral(
            "INSERT INTO partner (kod, nev, iso_minosites_datuma) VALUES (1234, 'Kovács és Társa Kft.', NULL);\n"
            "INSERT INTO partner (kod, nev, iso_minosites_datuma) VALUES (1235, 'Minősített Bt.', '2026-03-05');\n"
            "INSERT INTO doc_fej (kod, nev, leiras, azonosito, fejlec, fejlec_kapcsolodik, alapertelmezett, hasznalatban)\n"
            "  VALUES (1, 'Felszólítás', '', '', 1, 2, 0, 1),\n"
            "         (2, 'Levél', 'első oldal', '', 0, 0, 1, 1),\n"
            "         (3, 'Ajánlat', '', 'AJ1', 0, 0, 0, 0),\n"
            "         (4, 'Szerződés', 'két példány', 'SZ', 0, 0, 0, 1);\n"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        printSupportOf(dm()).Reset_RxMemoryData();
    }

    // The plain text after merging `text` for `partner`.
    static QString merged(const QString& text, int partner = kPartner)
    {
        // ChangeFields edits the document in place, so the result is read back from the same
        // object; paragraphs come back separated by line feeds.
        QTextDocument doc;
        doc.setPlainText(text);
        printSupportOf(dm()).ChangeFields(doc, partner);
        return doc.toPlainText();
    }

    static int rows() { return printSupportOf(dm()).RxMemoryData().recordCount(); }
};

// Ends the test program when the scope is still running after `seconds`: a
// merge that reads its own values again never ends, and should fail at once
// rather than at the test's time limit.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : m_thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            // The predicate covers a destructor that ran before this wait began, as well as
            // spurious wake-ups. The result is false only when the time is up and m_finished is
            // still unset.
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                std::cerr << "the merge did not end" << std::endl;
                // Ends the whole process without running destructors, because the test's own
                // thread is stuck in the merge and cannot be unwound from here.
                std::_Exit(1);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the lock keeps it from slipping in between the thread's check
            // and its sleep, where the notification would be lost.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // Needed before the members go: the thread uses them, and destroying a std::thread that is
        // still joinable ends the program.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last on purpose of order: members are initialised in declaration order, and the
    // thread uses the three above as soon as it starts.
    std::thread m_thread;
};

TEST_F(MergeTest, PlaceholdersTakeThePartnersColumnsAndThePrintVariables)
{
    // Set under a lower-case name, yet the cases below find it as DATUM and as PRNVAR.DATUM.
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("datum"), QStringLiteral("2026. december 14."), QString());
    struct Case {
        const char* text;
        QString expected;
        // Most cases leave this out and get the partner with the known name.
        int partner = kPartner;
    };
    // Case and blanks around the names do not matter, and "P" stands for "partner". An unknown
    // name is replaced by an error text that repeats it as typed. The boxed number has twelve
    // places in groups of three, so 1234 leaves eight underscores. Square brackets around a
    // placeholder make an empty result visible.
    const Case cases[] = {
        {"~partner.nev~", kNev},
        {"~PARTNER . NEV~", kNev},
        {"~P.nev~", kNev},
        {"~ p . NeV ~", kNev},
        {"~DATUM~", QStringLiteral("2026. december 14.")},
        {"~PRNVAR.DATUM~", QStringLiteral("2026. december 14.")},
        {"~prnvar.datum~", QStringLiteral("2026. december 14.")},
        {"~HATARIDO~", QStringLiteral("{HIBÁS MEZŐ - HATARIDO}")},
        {"~PRNVAR.HATARIDO~", QStringLiteral("{HIBÁS MEZŐ - PRNVAR.HATARIDO}")},
        {"~P.nincs_ilyen~", QStringLiteral("{HIBÁS MEZŐ - P.nincs_ilyen}")},
        {"~Tetel.nev~", QStringLiteral("{HIBÁS MEZŐ - Tetel.nev}")},
        {"~~", QStringLiteral("{HIBÁS MEZŐ - }")},
        // Numbers in the boxed form, an empty date as nothing, a date in
        // the Hungarian form.
        {"~P.kod~", QStringLiteral("___ ___ __1 234")},
        {"[~P.iso_minosites_datuma~]", QStringLiteral("[]")},
        {"~P.iso_minosites_datuma~", QStringLiteral("2026.03.05."), 1235},
        // A partner that does not exist has its columns, all empty.
        {"[~P.nev~]", QStringLiteral("[]"), 999},
        // A "~" without its pair stays, after the placeholders before it.
        {"Kedves ~P.nev~, az ár 5~", QStringLiteral("Kedves ") + kNev + QStringLiteral(", az ár 5~")},
        {"~P.nev", QStringLiteral("~P.nev")},
        {"~P.nev~~DATUM~\n~P.kod~", kNev + QStringLiteral("2026. december 14.\n___ ___ __1 234")},
        // Across paragraphs the pair still counts; its blanks go, the break stays.
        {"~P.\nnev~", QStringLiteral("{HIBÁS MEZŐ - P.\nnev}")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(merged(QString::fromUtf8(c.text), c.partner), c.expected) << c.text;
}

TEST_F(MergeTest, AValueHoldingAPlaceholderIsWrittenOnceAndNeverMergedAgain)
{
    // X yields its own placeholder, so a merge that searched its output again would replace it for
    // ever. Y yields a valid placeholder of another kind, and Z half of one.
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("X"), QStringLiteral("~X~"), QString());
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("Y"), QStringLiteral("a ~P.nev~ b"), QString());
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("Z"), QStringLiteral("~"), QString());
    // It has to be a named object: a temporary would be destroyed at the end of this line and
    // watch nothing.
    const Watchdog watchdog(60);
    EXPECT_EQ(merged(QStringLiteral("~X~")), QStringLiteral("~X~"));
    // The second placeholder must still be found after the first one's value was stepped over.
    EXPECT_EQ(merged(QStringLiteral("<~X~|~X~>")), QStringLiteral("<~X~|~X~>"));
    EXPECT_EQ(merged(QStringLiteral("~Y~ ~P.nev~")), QStringLiteral("a ~P.nev~ b ") + kNev);
    // A lone "~" from a value does not pair with the next placeholder's.
    EXPECT_EQ(merged(QStringLiteral("~Z~~P.nev~")), QStringLiteral("~") + kNev);
}

TEST_F(MergeTest, AFormReadFromRtfKeepsTheOpeningTildesFormat)
{
    // The bold group holds the first placeholder only, and the italic Courier group only the
    // second, so each value's format can be told from the text around it. The escape \'e9 is "é"
    // in code page 1250.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                           "\\pard Tisztelt {\\b ~P.nev~}! \\par"
                           "\\pard {\\i\\f1 ~P.kod~} \\'e9s ~DATUM~\\par}";
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(platform::rtf::readRtf(rtf, doc, &error)) << error.toStdString();
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("DATUM"), QStringLiteral("ma"), QString());
    printSupportOf(dm()).ChangeFields(doc, kPartner);

    // Only the beginning is compared, so it does not matter what the final \par leaves at the end
    // of the document.
    EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Tisztelt ") + kNev
                                             + QStringLiteral("! \n___ ___ __1 234 és ma")))
        << doc.toPlainText().toStdString();
    // charFormat describes the character before the cursor, so offset 1 looks at the first
    // character of the text and an offset equal to its length at the last.
    const auto formatAt = [&](const QString& text, int offset) {
        QTextCursor c(&doc);
        c.setPosition(int(doc.toPlainText().indexOf(text)) + offset);
        return c.charFormat();
    };
    // The name is bold to its last character; the "!" after it is not.
    EXPECT_EQ(formatAt(kNev, 1).fontWeight(), QFont::Bold);
    // The name has 20 characters and its placeholder 7, so the bold has to reach well past the
    // length of the text it replaces.
    EXPECT_EQ(formatAt(kNev, int(kNev.size())).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(QStringLiteral("!"), 1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(QStringLiteral("___ ___"), 1).fontItalic());
    EXPECT_TRUE(formatAt(QStringLiteral("___ ___"), 1).fontFamilies().toStringList().contains("Courier New"));
    EXPECT_FALSE(formatAt(QStringLiteral(" és"), 1).fontItalic());
    // Written back to RTF the merged form still carries the bold name.
    EXPECT_TRUE(platform::rtf::writeRtf(doc).contains("\\b "));
}

TEST_F(MergeTest, AVariableIsStoredOnceUnderItsUpperCaseName)
{
    // The second call differs only in case and so overwrites the value and the description of the
    // first; three calls leave two rows.
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("nev"), QStringLiteral("első"), QStringLiteral("Név"));
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("NEV"), QStringLiteral("második"), QStringLiteral("Név 2"));
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("cím"), QStringLiteral("Pécs"), QString());
    platform::db::MemTable& t = printSupportOf(dm()).RxMemoryData();
    ASSERT_EQ(rows(), 2);
    // locate makes the found row the current one, and the two fieldByName lines read from that
    // row, so it has to come first.
    ASSERT_TRUE(t.locate(QStringLiteral("mezonev"), QStringLiteral("NEV")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("mezoertek")).asString(), QStringLiteral("második"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("Név 2"));
    // Upper-casing covers accented letters too: "cím" is stored as "CÍM".
    EXPECT_TRUE(t.locate(QStringLiteral("mezonev"), QStringLiteral("CÍM")));
    EXPECT_EQ(merged(QStringLiteral("~nev~, ~Cím~")), QStringLiteral("második, Pécs"));

    // A value over 5000 characters is refused and the table stays usable.
    EXPECT_THROW(printSupportOf(dm()).SetPrintVariable(QStringLiteral("HOSSZU"), QString(5001, u'x'), QString()),
                 platform::db::DbError);
    // The refused variable must not leave a half-filled row behind.
    EXPECT_EQ(rows(), 2);
    // Exactly 5000 characters is the longest value that still fits.
    printSupportOf(dm()).SetPrintVariable(QStringLiteral("HOSSZU"), QString(5000, u'x'), QString());
    EXPECT_EQ(rows(), 3);

    printSupportOf(dm()).Reset_RxMemoryData();
    EXPECT_EQ(rows(), 0);
}

TEST_F(MergeTest, TheFormHeaderAndItsDisplayName)
{
    struct Case {
        int kod;
        int expectedKod;
        // The expected display name: the form's name, then " | " and leiras, then azonosito in
        // parentheses, where an empty part also drops its separator.
        const char* megjelenites;
    };
    // Key 0 and the unknown key 99 raise no error; both give a header with kod 0 and an empty
    // display name.
    const Case cases[] = {
        {1, 1, "Felszólítás"},
        {2, 2, "Levél | első oldal"},
        {3, 3, "Ajánlat (AJ1)"},
        {4, 4, "Szerződés | két példány (SZ)"},
        {0, 0, ""},
        {99, 0, ""},
    };
    for (const Case& c : cases) {
        const TNyomtatvanyInfo info = printSupportOf(dm()).GetNyomtatvanyInfo(c.kod);
        EXPECT_EQ(info.kod, c.expectedKod) << c.kod;
        EXPECT_EQ(info.megjelenites, QString::fromUtf8(c.megjelenites)) << c.kod;
    }
    const TNyomtatvanyInfo egy = printSupportOf(dm()).GetNyomtatvanyInfo(1);
    EXPECT_EQ(egy.nev, QStringLiteral("Felszólítás"));
    // This value and the next differ, so exchanging the two columns would be noticed.
    EXPECT_EQ(egy.fejlec, 1);
    EXPECT_EQ(egy.fejlec_kapcsolodik, 2);
    EXPECT_EQ(egy.alapertelmezett, 0);
    EXPECT_EQ(egy.hasznalatban, 1);
    // A form whose hasznalatban is 0 can still be read by its key.
    EXPECT_EQ(printSupportOf(dm()).GetNyomtatvanyInfo(3).hasznalatban, 0);
}

// The three windows of the print, answering as the test sets them and
// recording what they were handed.
class FakeWindows : public IniFunct::NyomtatvanyAblakok {
public:
    // 0 stands for a window closed without a choice.
    int chosen = 0;
    bool confirm = true;
    QStringList calls;
    IniFunct::NyomtatvanyElonezet preview;
    // Starts at -1 so that a window never shown differs from one shown with an empty variable
    // table.
    int variablesWhenShown = -1;

    int Valaszt() override
    {
        calls << QStringLiteral("valaszt");
        return chosen;
    }
    bool Valtozok(int kod, int partner) override
    {
        calls << QStringLiteral("valtozok %1 %2").arg(kod).arg(partner);
        // The suite's data module is the one the print runs on.
        PrintSupportService print = printSupportOf(MergeTest::dm());
        // Counted before the lines below add their own, so it shows what the print left in the
        // table for this window.
        variablesWhenShown = print.RxMemoryData().recordCount();
        print.SetPrintVariable(QStringLiteral("hatarido"), QStringLiteral("2027.01.15."),
                               QStringLiteral("Fizetési határidő"));
        // Has no description, which must keep it out of the preview's esemenyMemo.
        print.SetPrintVariable(QStringLiteral("belso"), QStringLiteral("x"), QString());
        print.SetPrintVariable(QStringLiteral("osszeg"), QStringLiteral("12 000 Ft"), QStringLiteral("Összeg"));
        return confirm;
    }
    void Elonezet(const IniFunct::NyomtatvanyElonezet& adatok) override
    {
        calls << QStringLiteral("elonezet");
        preview = adatok;
    }
};

class PrintSequenceTest : public MergeTest {
protected:
    void SetUp() override
    {
        // Has to run first: it empties the variable table, and would wipe the stale variable added
        // below.
        MergeTest::SetUp();
        app::services().nyomtatvanyAblakok = windows;
        // Stale variables of an earlier print must not reach this one.
        printSupportOf(dm()).SetPrintVariable(QStringLiteral("REGI"), QStringLiteral("régi"), QStringLiteral("Régi"));
    }
    void TearDown() override { app::services().nyomtatvanyAblakok.reset(); }

    // Shared with the service, so the fixture can still read the recorded calls after the service
    // has let go of its pointer.
    std::shared_ptr<FakeWindows> windows = std::make_shared<FakeWindows>();
};

TEST_F(PrintSequenceTest, AConfirmedFormReachesThePreviewWithItsDescribedVariables)
{
    // Taken before the print, as the lower bound for the preview's datum.
    TDateTimeRec before;
    auditOf(dm()).GetDateTime(before);
    IniFunct::PrintNyomtatvany(dm(), kPartner, 2);
    // The key 2 is given, so Valaszt is not asked.
    EXPECT_EQ(windows->calls, (QStringList{"valtozok 2 1234", "elonezet"}));
    // The stale REGI was in the table before the print, so 0 shows that the print cleared it
    // before opening this window.
    EXPECT_EQ(windows->variablesWhenShown, 0);
    EXPECT_EQ(windows->preview.partnerKod, kPartner);
    EXPECT_EQ(windows->preview.nyomtatvanyKod, 2);
    // The plain name, not the display name "Levél | első oldal".
    EXPECT_EQ(windows->preview.megjegyzes, QStringLiteral("Levél"));
    EXPECT_GE(windows->preview.datum, before.DateTime);
    // One line for each variable with a description, as "description: value", in the order they
    // were set; the one without is missing.
    EXPECT_EQ(windows->preview.esemenyMemo,
              (QStringList{"Fizetési határidő: 2027.01.15.", "Összeg: 12 000 Ft"}));
}

TEST_F(PrintSequenceTest, PickingComesFirstWithoutAKeyAndEachRefusalStopsTheSequence)
{
    // With key 0 the choice comes from Valaszt, and its answer 4 is what Valtozok receives.
    windows->chosen = 4;
    IniFunct::PrintNyomtatvany(dm(), kPartner, 0);
    EXPECT_EQ(windows->calls, (QStringList{"valaszt", "valtozok 4 1234", "elonezet"}));
    EXPECT_EQ(windows->preview.megjegyzes, QStringLiteral("Szerződés"));

    // The fake keeps adding to the same list, so it is emptied before each further print.
    windows->calls.clear();
    windows->chosen = 0;
    IniFunct::PrintNyomtatvany(dm(), kPartner, 0);
    EXPECT_EQ(windows->calls, (QStringList{"valaszt"}));

    windows->calls.clear();
    // A refusal here comes after the variables were set, and the preview must still not open.
    windows->confirm = false;
    IniFunct::PrintNyomtatvany(dm(), kPartner, 1);
    EXPECT_EQ(windows->calls, (QStringList{"valtozok 1 1234"}));
}

TEST_F(PrintSequenceTest, WithoutTheWindowsTheNoticeSaysSo)
{
    app::services().nyomtatvanyAblakok.reset();
    // The notice has to be announced before the call that shows it.
    m_boxes.expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    IniFunct::PrintNyomtatvany(dm(), kPartner, 2);
    EXPECT_TRUE(windows->calls.isEmpty());
}

} // namespace
