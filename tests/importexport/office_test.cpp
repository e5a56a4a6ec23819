// The office classes over a sheet in memory: shown text and value, the
// search with its column and row filters, storing as OpenDocument.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "importexport/office/open_office.h"
#include "platform/core/user_error.h"

namespace {

using platform::cells::Cell;

// Saves two cells with one calc object and searches them with another. Cell arguments are column
// first, then row, both counted from 0, so (2, 4) is C5. Each search replaces FoundCells, and the
// ASSERTs on its size guard the indexing that follows.
TEST(Office, SearchIsCaseInsensitiveSubstringWithColumnFilter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keres.ods"));
    {
        TOpenOfficeCalc calc;
        calc.Connect();
        calc.NewSpreadsheet(true);
        calc.SetCellString(2, 4, QStringLiteral("xABCy")); // C5
        calc.SetCellString(3, 0, QStringLiteral("abc"));   // D1
        calc.SaveDocumentAs(path);
        calc.CloseDocument();
        calc.Disconnect();
    }
    TOpenOfficeCalc calc;
    calc.Connect();
    calc.OpenDocument(path, true);
    // D1 also contains the text but lies in column 3, so only C5 is found.
    calc.FindCellsInColumn(2, QStringLiteral("abc"));
    ASSERT_EQ(calc.FoundCells.size(), 1u);
    EXPECT_EQ(calc.FoundCells[0].Row, 4);
    EXPECT_EQ(calc.FoundCells[0].Column, 2);
    EXPECT_EQ(calc.FoundCells[0].Text, QStringLiteral("xABCy"));

    // -1 leaves that filter off, here for both column and row. The capitals find the lower-case D1
    // as well.
    calc.FindCells(-1, -1, QStringLiteral("ABC"));
    ASSERT_EQ(calc.FoundCells.size(), 2u);
    EXPECT_EQ(calc.FoundCells[0].Row, 0); // sheet order: D1 before C5
    EXPECT_EQ(calc.FoundCells[1].Row, 4);

    // Any column, but row 0 only, which leaves D1.
    calc.FindCells(-1, 0, QStringLiteral("abc"));
    ASSERT_EQ(calc.FoundCells.size(), 1u);
    EXPECT_EQ(calc.FoundCells[0].Column, 3);

    // A search without a hit empties the list left by the one before.
    calc.FindCells(-1, -1, QStringLiteral("nincs ilyen"));
    EXPECT_TRUE(calc.FoundCells.empty());

    EXPECT_EQ(calc.GetCellString(2, 4), QStringLiteral("xABCy"));
    // A cell outside the filled area reads as empty text, not as an error.
    EXPECT_EQ(calc.GetCellString(50, 50), QString());
    // The value of a text cell is 0.
    EXPECT_EQ(calc.GetCellValue(2, 4), platform::Decimal(0));
}

TEST(Office, ValueVersusShownTextAndTheOdtName)
{
    QTemporaryDir dir;
    platform::cells::Sheet s;
    // The cell carries two forms, the number 1234.5 and the text shown for it; GetCellValue reads
    // the first and GetCellString the second.
    s.set(0, 0, Cell::numberCell(QStringLiteral("1234.5"), QStringLiteral("1 234,50")));
    ASSERT_TRUE(platform::cells::writeOds(dir.filePath(QStringLiteral("a.ods")), s));
    TOpenOfficeCalc calc;
    calc.Connect();
    calc.OpenDocument(dir.filePath(QStringLiteral("a.ods")), true);
    EXPECT_EQ(calc.GetCellString(0, 0), QStringLiteral("1 234,50"));
    EXPECT_EQ(calc.GetCellValue(0, 0), *platform::Decimal::parse(QStringLiteral("1234.5")));
    // Stored under .odt: still a spreadsheet, read back as one.
    calc.SaveDocumentAs(dir.filePath(QStringLiteral("x.odt")));
    // Closed before reopening, so the text below is read from the stored file and not from the
    // document in memory.
    calc.CloseDocument();
    EXPECT_FALSE(calc.hasDocument());
    calc.OpenDocument(dir.filePath(QStringLiteral("x.odt")), true);
    EXPECT_EQ(calc.GetCellString(0, 0), QStringLiteral("1 234,50"));
    // Disconnecting ends nothing and forgets nothing but the flag.
    calc.Disconnect();
    EXPECT_FALSE(calc.connected());
}

TEST(Office, UnreadableFileIsAUserError)
{
    TOpenOfficeCalc calc;
    try {
        calc.OpenDocument(QStringLiteral("/nonexistent/lista.xls"), true);
        FAIL() << "no error";
    } catch (const platform::UserError& e) {
        // The message gives the file name without its folder.
        EXPECT_EQ(e.text(), QStringLiteral("A fájl nem olvasható táblázatként: lista.xls"));
    }
    // The failed open left no document, and reading a cell without one is a UserError too.
    EXPECT_THROW(calc.GetCellString(0, 0), platform::UserError);
}

TEST(Office, PathsAndUrls)
{
    EXPECT_EQ(TFormat::BackslashToSlash(QStringLiteral("C:\\Adatok\\lista.ods")), QStringLiteral("C:/Adatok/lista.ods"));
    // The third slash is the start of the absolute path, after an empty host part.
    EXPECT_EQ(TOpenOffice::FileNameToURL(QStringLiteral("/home/a/lista.ods")), QStringLiteral("file:///home/a/lista.ods"));
    TOpenOffice office;
    // Nothing has been opened through this object, so no frame can match.
    EXPECT_FALSE(uOpenOffice::IsFrameOpen(office, QStringLiteral("lista")));
}

} // namespace
