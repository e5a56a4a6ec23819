// The language-text exchange: the generated lines, the translated file read
// back, the count check and the apostrophe.

#include <gtest/gtest.h>

#include "platform/core/user_error.h"
#include "platform/rtf/rtf.h"
#include "settings/admin/tools/lang_text_exchange.h"
#include "support/firm_fixture.h"

namespace {

// FirmTest is given the name "lang_text"; SetUp replaces the table's rows before each test, so a
// test may change texts without affecting the next.
class LangTextExchange : public testsupport::FirmTest {
protected:
    LangTextExchange() : FirmTest("lang_text") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        setSuperuser(true);
        // The table is emptied first so that the three rows below are the whole export and the
        // expected lists can be compared exactly.
        exec(QStringLiteral("DELETE FROM lang_text"));
        exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_00000409, lang_00000407, lang_formname, "
                            "lang_object_type, lang_object) VALUES "
                            "(1, 'Mentés', 'Save', '?\?\?', 'B', 'TBTN', 'x'),"
                            "(2, E'Két\\r\\nsor', '?\?\?', '?\?\?', 'A', 'TLBL', 'y'),"
                            "(3, 'Kilépés', '?\?\?', 'Ende', 'A', 'TBTN', 'z')"));
    }
};

// Builds a small RTF document with one paragraph per string. A \par also follows the last one, as
// in a file saved by an editor, so the reader meets an empty paragraph at the end.
QByteArray rtfOf(const QStringList& paragraphs)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (const QString& p : paragraphs) out += platform::rtf::rtfEscape(p) + "\\par\n";
    return out + "}";
}

TEST_F(LangTextExchange, GeneratesOneLinePerRowInWindowOrder)
{
    const settings::LangTextExport e = settings::GenerateLangText(conn(), settings::LangTarget::Nemet);
    // The line break in row 2 is dropped without a space, giving "Kétsor"; left in, it would make
    // two lines of one row and shift the later translations.
    EXPECT_EQ(e.hungarian, (QStringList{"Kétsor", "Kilépés", "Mentés"}));
    // Codes run parallel to the texts. Sorting window A by object type would put TBTN (3) before
    // TLBL (2), so the type does not decide here.
    EXPECT_EQ(e.codes, (QList<int>{2, 3, 1}));
    EXPECT_EQ(e.translated, (QStringList{"???", "Ende", "???"}));
    EXPECT_TRUE(settings::GenerateLangText(conn(), settings::LangTarget::None).codes.isEmpty());
    EXPECT_EQ(settings::LangTargetFromText(QStringLiteral("Angol")), settings::LangTarget::Angol);
}

TEST_F(LangTextExchange, LoadsTranslatedLinesWithApostropheAndTrailingParagraph)
{
    const settings::LangTextExport e = settings::GenerateLangText(conn(), settings::LangTarget::Angol);
    // The file's last paragraph mark leaves an empty paragraph behind: no line.
    const QStringList lines = settings::RtfLines(rtfOf({"Two lines", "Quit", "Don't save"}) );
    ASSERT_EQ(lines, (QStringList{"Two lines", "Quit", "Don't save"}));
    // Lines are matched to codes by position: with codes 2, 3, 1 the third line, "Don't save",
    // lands in row 1.
    EXPECT_EQ(settings::LoadLangText(conn(), settings::LangTarget::Angol, e.codes, lines), 3);
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM lang_text WHERE kod = 1"), "Don't save");
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM lang_text WHERE kod = 2"), "Two lines");
    // The German text of row 3 is still there, so the load wrote the English column alone.
    EXPECT_EQ(scalar("SELECT lang_00000407 FROM lang_text WHERE kod = 3"), "Ende");
}

TEST_F(LangTextExchange, CountMismatchWritesNothingAndNamesBothCounts)
{
    const settings::LangTextExport e = settings::GenerateLangText(conn(), settings::LangTarget::Angol);
    try {
        settings::LoadLangText(conn(), settings::LangTarget::Angol, e.codes, {"a", "b"});
        FAIL() << "a short file was taken";
    } catch (const platform::UserError& err) {
        // The message takes the number of lines read first and the number of generated codes
        // second.
        EXPECT_EQ(err.text(), settings::LangCountMismatchMessage(2, 3));
        EXPECT_TRUE(err.text().contains("(2)") && err.text().contains("(3)"));
    }
    // Without a generated list nothing matches either.
    EXPECT_THROW(settings::LoadLangText(conn(), settings::LangTarget::Angol, {}, {"a"}), platform::UserError);
    EXPECT_EQ(count("SELECT count(*) FROM lang_text WHERE lang_00000409 IN ('a', 'b')"), 0);
    EXPECT_THROW(settings::RtfLines("plain text"), platform::UserError);
}

TEST_F(LangTextExchange, OnlyASuperuserAsTheDatabaseSaysNowLoadsTexts)
{
    const settings::LangTextExport e = settings::GenerateLangText(conn(), settings::LangTarget::Angol);
    // A plain user, and an administrator demoted since the login.
    for (const bool remembered : {false, true}) {
        setSuperuser(false);
        // Set after setSuperuser so that the loop's value is the one in force: 0 for the plain
        // user, 1 for a login that still remembers the right.
        IniFunct::MainTable.UserSuperuser = remembered ? 1 : 0;
        // Three texts for three codes, so the count check cannot be what throws.
        EXPECT_THROW(settings::LoadLangText(conn(), settings::LangTarget::Angol, e.codes, {"a", "b", "c"}),
                     platform::UserError);
        EXPECT_EQ(count("SELECT count(*) FROM lang_text WHERE lang_00000409 IN ('a', 'b', 'c')"), 0);
    }
}

TEST_F(LangTextExchange, AFailingRowUndoesTheWholeLoad)
{
    const settings::LangTextExport e = settings::GenerateLangText(conn(), settings::LangTarget::Angol);
    // The bad text stands last, at code 1, so a load writing row by row would already have updated
    // rows 2 and 3 when it fails.
    const QString tooLong(501, QLatin1Char('x'));
    EXPECT_ANY_THROW(settings::LoadLangText(conn(), settings::LangTarget::Angol, e.codes, {"first", "second", tooLong}));
    EXPECT_EQ(count("SELECT count(*) FROM lang_text WHERE lang_00000409 IN ('first', 'second')"), 0);
}

} // namespace
