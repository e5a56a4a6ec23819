// The first sheet of a spreadsheet as the imports read it: kind, exact value
// and shown text of each cell, whatever the file's format.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include "platform/cells/cell_reader.h"
#include "platform/cells/dbf_table.h"
#include "platform/zip/zip_archive.h"

namespace {

using platform::cells::Cell;
using platform::cells::CellKind;
using platform::cells::Sheet;

// One heading row and one data row holding a text, a number and a date, picked so that a careless
// reader would spoil them. The tests write this sheet out, take it through the different formats
// and hand the result to expectSample(), so a value changed here has to be changed there too.
Sheet sample()
{
    Sheet s;
    s.set(0, 0, Cell::text(QStringLiteral("kod")));
    s.set(0, 1, Cell::text(QStringLiteral("nev")));
    s.set(0, 2, Cell::text(QStringLiteral("ar")));
    s.set(0, 3, Cell::text(QStringLiteral("datum")));
    // Looks like a number but is text: read as a number it would lose its leading zero.
    s.set(1, 0, Cell::text(QStringLiteral("0123")));
    // Two blanks in a row, which XML-based formats collapse unless they are written specially, and
    // letters outside ASCII.
    s.set(1, 1, Cell::text(QStringLiteral("Őrség  két szóköz")));
    // Value and shown text are given separately: 1234.5 is what an import calculates with, "1
    // 234,50" is what the user sees.
    s.set(1, 2, Cell::numberCell(QStringLiteral("1234.5"), QStringLiteral("1 234,50")));
    s.set(1, 3, Cell::dateCell(QDate(2024, 3, 1), QStringLiteral("2024.03.01.")));
    return s;
}

// LibreOffice's copy of `ods` in `format`, made as a user would save it.
QString convertedCopy(const QTemporaryDir& dir, const QString& ods, const QString& format)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // An empty path tells the caller there is no copy; the XLSX and XLS test then stops at its
    // exists() check.
    if (soffice.isEmpty()) return {};
    const QString out = dir.filePath(QStringLiteral("conv-") + format);
    QDir().mkpath(out);
    QProcess p;
    // A profile folder of its own keeps this run apart from an office suite the user may have
    // open, which would otherwise take over the request. For xls the export filter is named as
    // well, since the extension alone does not settle which one is used.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      format == QLatin1String("xls") ? QStringLiteral("xls:MS Excel 97") : format,
                      QStringLiteral("--outdir"), out, ods});
    // Waits three minutes at most. Whether the conversion worked is judged by the caller from the
    // copy being there.
    p.waitForFinished(180000);
    // The suite keeps the base name and changes the extension: lista.ods becomes lista.xlsx in the
    // folder conv-xlsx.
    return QDir(out).filePath(QFileInfo(ods).completeBaseName() + u'.' + format);
}

// U+00A0 and U+202F (the office suite's digit grouping) read as a space.
QString spaced(QString s)
{
    s.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    return s;
}

// Checks kind, exact value and shown text separately, because a reader can get one right and
// another wrong. The trace adds the format to each failure message, as several formats share these
// checks.
void expectSample(const Sheet& s, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(s.cell(0, 0), QStringLiteral("kod"));
    EXPECT_EQ(s.at(1, 0).kind, CellKind::Text);
    EXPECT_EQ(s.cell(1, 0), QStringLiteral("0123"));
    EXPECT_EQ(s.cell(1, 1), QStringLiteral("Őrség  két szóköz"));
    EXPECT_EQ(s.at(1, 2).kind, CellKind::Number);
    EXPECT_EQ(s.at(1, 2).number(), platform::Decimal::parse(QStringLiteral("1234.5")));
    // Only the number's text is normalised: a suite may group digits with a no-break blank, while
    // the blanks in the text cell have to come back exactly.
    EXPECT_EQ(spaced(s.cell(1, 2)), QStringLiteral("1 234,50"));
    EXPECT_EQ(s.at(1, 3).kind, CellKind::Date);
    EXPECT_EQ(s.at(1, 3).date(), QDate(2024, 3, 1));
    EXPECT_EQ(s.cell(1, 3), QStringLiteral("2024.03.01."));
    // Past the used area: empty.
    EXPECT_EQ(s.cell(1, 40), QString());
    // Row 400 and column 40 lie far outside a two-row sheet: a caller may ask for any such
    // position without checking the size first.
    EXPECT_EQ(s.cell(400, 0), QString());
}

TEST(Cells, OdsWrittenAndReadInProcessKeepsKindValueAndShownText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.ods"));
    QString error;
    ASSERT_TRUE(platform::cells::writeOds(path, sample(), &error)) << error.toStdString();
    platform::cells::ReadOptions opt;
    // Pointing the option at a path that does not exist proves that reading ODS never starts the
    // suite.
    opt.soffice = QStringLiteral("/nonexistent/soffice"); // no suite needed for our own format
    const auto s = platform::cells::ReadFirstSheet(path, opt, &error);
    ASSERT_TRUE(s) << error.toStdString();
    expectSample(*s, "ods");

    // A spreadsheet stored under an .odt name is still a spreadsheet.
    const QString odt = dir.filePath(QStringLiteral("x.odt"));
    // Byte for byte the same file, so only the name differs, and the result must not depend on it.
    ASSERT_TRUE(QFile::copy(path, odt));
    const auto t = platform::cells::ReadFirstSheet(odt, opt, &error);
    ASSERT_TRUE(t) << error.toStdString();
    expectSample(*t, "odt name");
}

TEST(Cells, XlsxAndXlsReadThroughTheConversion)
{
    QTemporaryDir dir;
    const QString ods = dir.filePath(QStringLiteral("lista.ods"));
    ASSERT_TRUE(platform::cells::writeOds(ods, sample()));
    platform::cells::ReadOptions opt;
    // The reader's working folders are placed inside the test's own folder so that leftovers can
    // be looked for at the end. The copies lie in conv-*, which the cells-* pattern there does not
    // catch.
    opt.workFolder = dir.path();
    for (const QString format : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
        const QString copy = convertedCopy(dir, ods, format);
        ASSERT_TRUE(QFileInfo::exists(copy)) << format.toStdString();
        QString error;
        const auto s = platform::cells::ReadFirstSheet(copy, opt, &error);
        ASSERT_TRUE(s) << error.toStdString();
        expectSample(*s, format.toStdString());
    }
    // Our private folders are gone again.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("cells-*")}, QDir::Dirs).isEmpty());
}

// The copies are made with the real suite, and only the reader is told that there is none. So this
// test needs the suite installed although it is about working without it.
TEST(Cells, WithoutTheOfficeSuiteXlsIsReadByFreexlAndXlsxIsRefused)
{
    QTemporaryDir dir;
    const QString ods = dir.filePath(QStringLiteral("lista.ods"));
    ASSERT_TRUE(platform::cells::writeOds(ods, sample()));
    const QString xls = convertedCopy(dir, ods, QStringLiteral("xls"));
    const QString xlsx = convertedCopy(dir, ods, QStringLiteral("xlsx"));
    platform::cells::ReadOptions opt;
    opt.soffice = QStringLiteral("/nonexistent/soffice");
    QString error;
    const auto s = platform::cells::ReadFirstSheet(xls, opt, &error);
    ASSERT_TRUE(s) << error.toStdString();
    // expectSample() cannot serve here: without the suite the number shows as "1234,5", without
    // grouping or a second decimal, while its value and the date are the same as by conversion.
    EXPECT_EQ(s->cell(1, 0), QStringLiteral("0123"));
    EXPECT_EQ(s->at(1, 2).number(), platform::Decimal::parse(QStringLiteral("1234.5")));
    EXPECT_EQ(s->cell(1, 2), QStringLiteral("1234,5")); // shown from the value
    EXPECT_EQ(s->at(1, 3).date(), QDate(2024, 3, 1));

    // XLSX has no second reader to fall back on, so the answer is no sheet and the message about
    // the suite.
    EXPECT_FALSE(platform::cells::ReadFirstSheet(xlsx, opt, &error));
    EXPECT_EQ(error, platform::cells::missingOfficeMessage());
}

TEST(Cells, TextNamedXlsIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kod;nev\n1;alma\n");
    // Closed before reading, so that the buffered bytes are on disk.
    f.close();
    QString error;
    EXPECT_FALSE(platform::cells::ReadFirstSheet(path, {}, &error));
    EXPECT_EQ(error, QStringLiteral("A fájl nem olvasható táblázatként: lista.xls"));
    // A file that does not exist gives the same message as one that cannot be read. It names the
    // file without its folder.
    EXPECT_FALSE(platform::cells::ReadFirstSheet(dir.filePath(QStringLiteral("nincs.ods")), {}, &error));
    EXPECT_EQ(error, QStringLiteral("A fájl nem olvasható táblázatként: nincs.ods"));
}

TEST(Cells, RepeatedRowsAndColumnsOfAForeignSheetStayBounded)
{
    // A sheet as the suite writes it: the last row repeated to the end.
    const QByteArray content =
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"A\"><table:table-row><table:table-cell table:number-columns-repeated=\"2\" "
        "office:value-type=\"string\"><text:p>x<text:s text:c=\"2\"/>y</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell "
        "office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    const auto s = platform::cells::readOdsContentXml(content);
    ASSERT_TRUE(s);
    // One row, three repeated empty ones and the row with the 7 make five; the 1048570 empty rows
    // after them are not counted. The 7 is therefore in row 4, and in column 3, behind three
    // repeated empty cells.
    EXPECT_EQ(s->rowCount(), 5);
    // text:s with a count of 2 stands for two blanks, and the repeated cell fills columns 0 and 1.
    // The 1024 empty cells after it read as Empty.
    EXPECT_EQ(s->cell(0, 0), QStringLiteral("x  y"));
    EXPECT_EQ(s->cell(0, 1), QStringLiteral("x  y"));
    EXPECT_EQ(s->at(0, 2).kind, CellKind::Empty);
    EXPECT_EQ(s->cell(2, 0), QString());
    EXPECT_EQ(s->at(4, 3).number(), platform::Decimal::parse(QStringLiteral("7")));
}

TEST(Cells, AnEntryUnpackingBeyondItsLimitIsNotRead)
{
    // Three megabytes of zeros pack into a few kilobytes.
    const QByteArray zeros(3 * 1024 * 1024, '\0');
    QBuffer archive;
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    platform::zip::Writer w(archive);
    ASSERT_TRUE(w.open());
    ASSERT_TRUE(w.add(QStringLiteral("content.xml"), zeros, 9));
    ASSERT_TRUE(w.close());
    // Makes sure that the entry really is small when packed, so the refusals below can only come
    // from its unpacked size.
    ASSERT_LT(archive.size(), 64 * 1024);
    struct Case {
        qint64 limit;
        bool read;
    };
    // The limit is inclusive: the entry has 3145728 bytes, so 3145727 refuses it and 3145728 lets
    // it through. The last case shows that the general limit leaves room for an entry of this
    // size.
    for (const Case c : {Case{1024 * 1024, false}, Case{zeros.size() - 1, false}, Case{zeros.size(), true},
                         Case{platform::zip::kMaxEntryBytes, true}}) {
        // Writing, and each earlier read, leaves the position somewhere else in the buffer.
        archive.seek(0);
        const auto entry = platform::zip::readEntry(archive, QStringLiteral("content.xml"), c.limit);
        EXPECT_EQ(entry.has_value(), c.read) << c.limit;
        if (entry) EXPECT_EQ(*entry, zeros);
    }
}

TEST(Cells, DbfReadWithFieldNamesAsTheFirstRow)
{
    // Made by shapelib through the test's own small writer below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    // A dBase III file by hand: header, two fields (C 10, N 8.2), two rows.
    QByteArray h(32, '\0');
    h[0] = 0x03;
    // The date of last change: years since 1900, month, day, here 1 January 2024.
    h[1] = 124; h[2] = 1; h[3] = 1;
    // One byte for the deletion mark and then the two fields, 19 bytes in all.
    const int recLen = 1 + 10 + 8;
    // The main header, 32 bytes for each of the two fields and one closing byte: 97. A wrong
    // length here would shift the start of the first record.
    const int hdrLen = 32 + 2 * 32 + 1;
    h[4] = 2;
    // Both lengths are stored low byte first: 97 as 0x61 0x00, 19 as 0x13 0x00.
    h[8] = char(hdrLen & 0xff); h[9] = char(hdrLen >> 8);
    h[10] = char(recLen & 0xff); h[11] = char(recLen >> 8);
    h[29] = 0x64; // CP852
    const auto field = [](const char* name, char type, int len, int dec) {
        QByteArray f(32, '\0');
        // Replaces as many bytes as the name has, so the descriptor stays 32 long and the offsets
        // below hold. The rest of the name field remains zero.
        f.replace(0, int(qstrlen(name)), name);
        f[11] = type;
        f[16] = char(len);
        f[17] = char(dec);
        return f;
    };
    QByteArray bytes = h + field("NEV", 'C', 10, 0) + field("AR", 'N', 8, 2) + QByteArray(1, '\x0d');
    const auto rec = [](const QByteArray& nev, const QByteArray& ar) {
        // The leading blank marks the record as not deleted. Padding to 10 and 8 gives the 19
        // bytes the header promises, with text to the left and numbers to the right.
        return QByteArray(" ") + nev.leftJustified(10, ' ') + ar.rightJustified(8, ' ');
    };
    // "Őrség" in CP852: Ő = 0x8A, é = 0x82
    bytes += rec(QByteArray("\x8ars\x82g"), "12.50") + rec("", "") + QByteArray(1, '\x1a');
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    QString error;
    const auto s = platform::cells::ReadFirstSheet(path, {}, &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->cell(0, 0), QStringLiteral("NEV"));
    EXPECT_EQ(s->cell(0, 1), QStringLiteral("AR"));
    EXPECT_EQ(s->cell(1, 0), QStringLiteral("Őrség"));
    EXPECT_EQ(s->at(1, 1).number(), platform::Decimal::parse(QStringLiteral("12.50")));
    // The field names take row 0 and the two records follow. The second record is blank throughout
    // and still counts as a row.
    EXPECT_EQ(s->rowCount(), 3);
    EXPECT_EQ(s->cell(2, 0), QString());
}

} // namespace
