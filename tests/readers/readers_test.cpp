#include <functional>
#include <stdexcept>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

#include "importexport/migrations/source_row.h"
#include "importexport/tables/desktop_table.h"
#include "platform/cells/cell_reader.h"
#include "platform/cells/dbf_table.h"
#include "platform/rtf/rtf.h"
#include "platform/zip/zip_archive.h"
#include "printing/matrix/matrix_sablon.h"

// The fuzz targets' entries (fuzz/*_fuzz.cpp).
int lumaroFuzz_paradox(const uint8_t* data, size_t size);
int lumaroFuzz_dbase(const uint8_t* data, size_t size);
int lumaroFuzz_migration_rows(const uint8_t* data, size_t size);
int lumaroFuzz_rtf(const uint8_t* data, size_t size);
int lumaroFuzz_matrix(const uint8_t* data, size_t size);
int lumaroFuzz_ods(const uint8_t* data, size_t size);
int lumaroFuzz_xls(const uint8_t* data, size_t size);

namespace {

const QString kCases = QStringLiteral(LUMARO_SOURCE_DIR "/tests/readers/cases/");
const QString kCorpus = QStringLiteral(LUMARO_SOURCE_DIR "/fuzz/corpus/");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// What a reader made of a file: refused (with its message) or read.
struct Outcome {
    bool refused = false;
    QString message;
};

Outcome desktopTable(const QString& path)
{
    QString error;
    const auto t = importexport::readDesktopTable(path, {}, &error);
    return {!t, error};
}

Outcome dbaseSheet(const QString& path)
{
    QString error;
    const auto s = platform::cells::ReadFirstSheet(path, {}, &error);
    return {!s, error};
}

// Every field of every row as the migrations ask for it; refused when a
// value is one a migration cannot take.
Outcome migrationRows(const QString& path)
{
    const auto t = importexport::readDesktopTable(path);
    if (!t) return {true, QStringLiteral("(unread)")};
    for (int r = 0; r < t->rowCount(); ++r)
        for (const QString& field : t->names) {
            try {
                (void)importexport::migrations::SourceRow(*t, r).intOr0(field);
            } catch (const importexport::migrations::SourceValueError& e) {
                return {true, e.text()};
            }
        }
    return {};
}

Outcome rtf(const QString& path)
{
    QTextDocument doc;
    QString error;
    if (!platform::rtf::readRtf(bytesOf(path), doc, &error)) return {true, error};
    return {false, doc.toPlainText()};
}

Outcome matrixTemplate(const QString& path)
{
    try {
        const auto t = printing::matrix::MatrixSablon::parse(QString::fromUtf8(bytesOf(path)));
        printing::matrix::Adatok a;
        a.fejNev = QStringLiteral("fej");
        a.tetelNev = QStringLiteral("tetel");
        a.fej[QStringLiteral("nev")].szoveg = QStringLiteral("Alma");
        return {false, QString::fromUtf8(t.nyomtat(a))};
    } catch (const std::invalid_argument& e) {
        return {true, QString::fromUtf8(e.what())};
    }
}

// A content.xml part packed as an .ods file beside it and read as the
// spreadsheet import reads it.
Outcome odsContent(const QString& path)
{
    static QTemporaryDir dir;
    const QString ods = dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".ods"));
    QFile f(ods);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    platform::zip::Writer zip(f);
    EXPECT_TRUE(zip.open());
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", 0);
    zip.add(QStringLiteral("content.xml"), bytesOf(path));
    EXPECT_TRUE(zip.close());
    f.close();
    QString error;
    const auto s = platform::cells::ReadFirstSheet(ods, {}, &error);
    if (!s) return {true, error};
    qint64 cells = 0;
    for (const auto& row : s->cells) cells += qint64(row.size());
    return {false, QStringLiteral("%1 sor, %2 cella").arg(s->rowCount()).arg(cells)};
}

Outcome xls(const QString& path)
{
    QString error;
    const auto s = platform::cells::readXls(path, &error);
    return {!s, error};
}

struct Case {
    const char* reader;
    const char* file;
    bool refused;
    // In the message when refused; in what was read otherwise.
    const char* says;
};

const std::map<QString, std::function<Outcome(const QString&)>>& readers()
{
    static const std::map<QString, std::function<Outcome(const QString&)>> r = {
        {QStringLiteral("paradox"), desktopTable}, {QStringLiteral("dbase"), dbaseSheet},
        {QStringLiteral("migration_rows"), migrationRows}, {QStringLiteral("rtf"), rtf},
        {QStringLiteral("matrix"), matrixTemplate}, {QStringLiteral("ods"), odsContent},
        {QStringLiteral("xls"), xls}};
    return r;
}

// Each minimal input a fuzzing run found, and what the reader does with it now.
const Case kCaseTable[] = {
    // Field lengths beyond the record; a number field's length other than a double's.
    {"paradox", "field_past_record.db", true, "field_past_record.db fájl sérült vagy csonka Paradox tábla"},
    {"paradox", "number_field_twelve_bytes.db", true, "number_field_twelve_bytes.db fájl sérült"},
    // A block list that loops, or points past the end of the file; a cut file.
    {"paradox", "block_list_loops.db", true, "block_list_loops.db fájl sérült"},
    {"paradox", "block_past_end.db", true, "block_past_end.db fájl sérült"},
    {"paradox", "cut_file.db", true, "cut_file.db fájl sérült"},
    {"paradox", "header_only.db", true, "header_only.db fájl sérült"},
    // An encrypted table, whose blocks pxlib decrypts into a list without end.
    {"paradox", "encrypted_block_list_loops.db", true, "encrypted_block_list_loops.db fájl jelszóval védett Paradox tábla"},
    // Record counts the file's bytes cannot hold; a field wider than the record.
    {"dbase", "record_count_int_max.dbf", true, "record_count_int_max.dbf fájl sérült vagy csonka dBase tábla"},
    {"dbase", "thirty_million_rows.dbf", true, "thirty_million_rows.dbf fájl sérült"},
    {"dbase", "cut_after_first_row.dbf", true, "cut_after_first_row.dbf fájl sérült"},
    {"dbase", "field_past_record.dbf", true, "A fájl nem olvasható dBase táblaként: field_past_record.dbf"},
    {"dbase", "header_only.dbf", true, "header_only.dbf"},
    // Whole numbers beyond a 64-bit integer.
    {"migration_rows", "beyond_int64.dbf", true, "A(z) KOD mező értéke túl nagy egész szám: 99999999999999999999"},
    {"migration_rows", "beyond_int64_fraction.dbf", true, "A(z) KOD mező értéke túl nagy egész szám"},
    // Parameters beyond an int are held at its end; groups and tables have a bound.
    {"rtf", "font_size_overflow.rtf", false, "alma"},
    {"rtf", "bin_near_int_max.rtf", false, "alma"},
    {"rtf", "negative_bin.rtf", false, "alma"},
    {"rtf", "groups_too_deep.rtf", true, "Az RTF szöveg csoportjai túl mélyen egymásba ágyazottak."},
    {"rtf", "table_too_big.rtf", true, "Az RTF szöveg táblázata túl nagy."},
    // Field widths and decimals without bound.
    {"matrix", "width_two_billion.txt", true, "Hibás mezőszélesség a sablonban (legfeljebb 500): [fej.\"nev\":2000000000]"},
    {"matrix", "width_ten_million.txt", true, "Hibás mezőszélesség a sablonban"},
    {"matrix", "width_beyond_int.txt", true, "Hibás mezőszélesség a sablonban"},
    {"matrix", "decimals_billion.txt", true, "Hibás tizedesjegyszám a sablonban (legfeljebb 10)"},
    // A repeated row of repeated cells; empty cells and rows waiting in numbers
    // beyond an int, held at the sheet's bound; row groups nested without end.
    {"ods", "repeat_product.xml", true, "A fájl nem olvasható táblázatként: repeat_product.ods"},
    {"ods", "pending_empty_cells.xml", false, "1 sor, 16384 cella"},
    {"ods", "pending_empty_rows.xml", false, "1048576 sor, 0 cella"},
    {"ods", "row_groups_too_deep.xml", true, "A fájl nem olvasható táblázatként: row_groups_too_deep.ods"},
    // Files freexl refuses, read in the child process.
    {"xls", "no_spreadsheet.xls", true, "A fájl nem olvasható táblázatként: no_spreadsheet.xls"},
    {"xls", "cut_compound_file.xls", true, "A fájl nem olvasható táblázatként: cut_compound_file.xls"},
    // A string length that overflows freexl's own stack buffer in freexl_open:
    // the child ends, the file is refused.
    {"xls", "freexl_overflows_its_stack.xls", true, "A fájl nem olvasható táblázatként: freexl_overflows_its_stack.xls"},
};

QStringList filesIn(const QString& dir)
{
    QStringList out;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) out << f.absoluteFilePath();
    return out;
}

TEST(ReaderCases, EachMinimalInputIsRefusedWithAMessageOrReadWithinBounds)
{
    QStringList listed;
    for (const Case& c : kCaseTable) {
        SCOPED_TRACE(std::string(c.reader) + "/" + c.file);
        const QString path = kCases + QLatin1String(c.reader) + u'/' + QLatin1String(c.file);
        listed << path;
        ASSERT_TRUE(QFileInfo::exists(path));
        const Outcome o = readers().at(QLatin1String(c.reader))(path);
        EXPECT_EQ(o.refused, c.refused) << o.message.toStdString();
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.says))) << o.message.toStdString();
    }
    // Every case file stands in the table.
    for (const auto& [reader, run] : readers())
        for (const QString& f : filesIn(kCases + reader)) EXPECT_TRUE(listed.contains(f)) << f.toStdString();
}

TEST(ReaderCases, AnXlsReadInTheChildKeepsItsCells)
{
    const auto s = platform::cells::readXls(kCorpus + QStringLiteral("xls/prices.xls"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cell(0, 1), QStringLiteral("Megnevezés"));
    EXPECT_EQ(s->cell(1, 1), QStringLiteral("Árvíztűrő"));
    EXPECT_EQ(s->cell(2, 0), QStringLiteral("B-2"));
    EXPECT_EQ(s->cell(2, 1), QStringLiteral("tükörfúrógép"));
    EXPECT_EQ(s->at(2, 2).kind, platform::cells::CellKind::Number);
    EXPECT_EQ(s->at(2, 2).value, QStringLiteral("-2"));
}

TEST(ReaderCorpus, EverySavedInputAndCaseRunsThroughItsFuzzTarget)
{
    const std::map<QString, int (*)(const uint8_t*, size_t)> targets = {
        {QStringLiteral("paradox"), lumaroFuzz_paradox}, {QStringLiteral("dbase"), lumaroFuzz_dbase},
        {QStringLiteral("migration_rows"), lumaroFuzz_migration_rows}, {QStringLiteral("rtf"), lumaroFuzz_rtf},
        {QStringLiteral("matrix"), lumaroFuzz_matrix}, {QStringLiteral("ods"), lumaroFuzz_ods},
        {QStringLiteral("xls"), lumaroFuzz_xls}};
    for (const auto& [reader, run] : targets) {
        const QStringList files = filesIn(kCorpus + reader) + filesIn(kCases + reader);
        EXPECT_FALSE(filesIn(kCorpus + reader).isEmpty()) << reader.toStdString();
        for (const QString& f : files) {
            SCOPED_TRACE(f.toStdString());
            const QByteArray b = bytesOf(f);
            EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())), 0);
        }
    }
}

} // namespace
