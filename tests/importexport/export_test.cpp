// The query export: the statement read in a read-only transaction with a
// time limit, then written byte for byte as the clipboard, the CSV file and
// the spreadsheet expect.

#include <functional>

#include <sys/stat.h>

#include <QtCore/QFile>

#include "data/ini_funct_codepage.h"
#include "importexport/export_service.h"
#include "platform/cells/cell_reader.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "support/firm_fixture.h"

namespace {

using importexport::ExportService;

// The tests share one request and run it through ExportService: setRequest, then run, then the
// writers, which work from the rows that run has read.
class ExportTest : public testsupport::FirmTest {
protected:
    ExportTest() : FirmTest("export") {}

    // Three rows: a null first field, a number, digits as text, a text
    // with ";", a double quote and CR LF inside, a date and an accented text.
    master::ExportRequest request()
    {
        master::ExportRequest r;
        r.title = QStringLiteral("Próba");
        // The casts fix the column types, and the output depends on them: 12.50 as numeric is
        // written without quotes, '0123' as varchar is quoted and keeps its leading zero.
        r.sqlLines = QStringList{
            QStringLiteral("SELECT * FROM (VALUES"),
            QStringLiteral("  (NULL::varchar, 12.50::numeric(10,2), '0123'::varchar, E'a;b\"c\\r\\nd'::text, "
                           "DATE '2024-03-01', 'Őrség'::varchar, :kod::integer),"),
            QStringLiteral("  ('x', 3::numeric(10,2), '7', 'e', NULL, 'f', :kod::integer),"),
            QStringLiteral("  ('y', 4::numeric(10,2), '8', 'g', NULL, 'h', :kod::integer)"),
            QStringLiteral(") AS t(elso, ar, kod, szoveg, datum, nev, csoport)")};
        // The statement uses this parameter once in each row, and its value shows as the last
        // column, 5. The third column is also called kod but has nothing to do with it.
        r.params.insert(QStringLiteral("kod"), 5);
        return r;
    }
};

TEST_F(ExportTest, CsvBytesInWindows1250WithHeaderOnAndOff)
{
    ExportService s(conn());
    s.setSuperuser(false);
    s.setRequest(request());
    // Passing back statementText() as it is counts as unedited, so it runs without the superuser
    // right.
    s.run(s.statementText());
    ASSERT_TRUE(s.hasRows());
    EXPECT_FALSE(conn().inTransaction());

    // The null is empty without quotes, 12.50 becomes 12,5, and the double quote inside the text
    // becomes the byte BD, the ˝ of Windows-1250, while the CR LF stays. The literal is split
    // after \xBD because the c that follows would be read as another hex digit.
    const QByteArray row1 = QByteArray(";12,5;\"0123\";\"a;b\xBD" "c\r\nd\";2024.03.01.;\"\xD5rs\xE9g\";5\r\n");
    // The null date leaves two semicolons side by side.
    const QByteArray rest = QByteArray("\"x\";3;\"7\";\"e\";;\"f\";5\r\n\"y\";4;\"8\";\"g\";;\"h\";5\r\n");
    EXPECT_EQ(s.csvBytes(false), row1 + rest);
    EXPECT_EQ(s.csvBytes(true), QByteArray("elso;ar;kod;szoveg;datum;nev;csoport\r\n") + row1 + rest);

    const QString path = m_root.filePath(QStringLiteral("ki.csv"));
    EXPECT_TRUE(s.writeCsv(path, true));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), s.csvBytes(true));
}

// Values written from the server's text as it came make the same bytes as
// the values' own texts: numbers of every shape, texts with a double quote,
// accented or padded, an empty text.
TEST_F(ExportTest, CsvFromTheServersTextEqualsTheValuesText)
{
    master::ExportRequest r;
    // One column for each kind of value: two numerics, a bigint, a text and a padded char(4).
    r.sqlLines = QStringList{
        QStringLiteral("SELECT * FROM (VALUES"),
        QStringLiteral("  (12.000::numeric, -0.50::numeric, -9223372036854775807::bigint, 'a\"b'::text, 'ab'::char(4)),"),
        QStringLiteral("  (0.00::numeric, 1234567890.0012345::numeric, 0::bigint, 'ő\"ű'::text, ''::char(4)),"),
        QStringLiteral("  (1e-20::numeric, 123456789012345678901234567890123456789012345.5::numeric, -1::bigint, '', 'x'::char(4)),"),
        QStringLiteral("  (-7::numeric, 100::numeric, 7::bigint, '\u2603', NULL::char(4))"),
        QStringLiteral(") AS t(a, b, c, d, e)")};
    ExportService s(conn());
    s.setRequest(r);
    platform::db::MemTable& t = s.run(s.statementText());
    QByteArray expected;
    // The loop leaves the table past its last row, yet csvBytes below still has to give every row.
    for (t.first(); !t.eof(); t.next()) {
        QStringList parts;
        // The value's own text (exportFieldQuoted reads the value).
        for (int i = 0; i < t.fieldCount(); ++i) parts << importexport::exportFieldQuoted(t.field(i));
        expected += IniFunct::ToCp1250(parts.join(u';')) + "\r\n";
    }
    // This compares the two ways of making the text; the fixed bytes after it catch a mistake that
    // both would share.
    EXPECT_EQ(s.csvBytes(false), expected);
    // Trailing zeros go (12.000 is 12, -0.50 is -0,5) and 1e-20 is written out in full. The
    // char(4) values keep their padding, so 'ab' has two spaces after it. An empty text is a pair
    // of quotes but a null is nothing, and the snowman, which Windows-1250 lacks, becomes a
    // question mark.
    EXPECT_EQ(s.csvBytes(false),
              QByteArray("12;-0,5;-9223372036854775807;\"a\xBD" "b\";\"ab  \"\r\n"
                         "0;1234567890,0012345;0;\"\xF5\xBD\xFB\";\"    \"\r\n"
                         "0,00000000000000000001;123456789012345678901234567890123456789012345,5;-1;\"\";\"x   \"\r\n"
                         "-7;100;7;\"?\";\r\n"));
}

TEST_F(ExportTest, ATextAFormulaWouldStartWithShowsAsText)
{
    // "=", "+", "-" and "@" first: an apostrophe before it, in the CSV file
    // (from the server's text and from the value's) and on the clipboard;
    // numbers and other texts as they were.
    master::ExportRequest r;
    // The second row holds the near misses: a minus inside the text, an empty text and a space
    // before the equals sign.
    r.sqlLines = QStringList{
        QStringLiteral("SELECT * FROM (VALUES"),
        QStringLiteral("  ('=HYPERLINK(1)'::text, '+36 1'::text, '-x'::text, '@SUM(A1)'::text, 'ő=1'::text, -5::integer),"),
        QStringLiteral("  ('=ő'::text, 'a-b'::text, ''::text, ' =x'::text, NULL::text, 3::integer)"),
        QStringLiteral(") AS t(a, b, c, d, e, f)")};
    ExportService s(conn());
    s.setRequest(r);
    s.run(s.statementText());
    // The type decides as well as the first character: the text -x gets the apostrophe, the
    // integer -5 does not. Texts starting with ő or a space stay as they are.
    EXPECT_EQ(s.csvBytes(false), QByteArray("\"'=HYPERLINK(1)\";\"'+36 1\";\"'-x\";\"'@SUM(A1)\";\"\xF5=1\";-5\r\n"
                                            "\"'=\xF5\";\"a-b\";\"\";\" =x\";;3\r\n"));
    // The same quoting as in the CSV file, with tabs between the fields. A missing result becomes
    // an empty text here and fails the comparison.
    EXPECT_EQ(s.clipboardText(false).value_or(QString()),
              QStringLiteral("\"'=HYPERLINK(1)\"\t\"'+36 1\"\t\"'-x\"\t\"'@SUM(A1)\"\t\"ő=1\"\t-5\r\n"
                             "\"'=ő\"\t\"a-b\"\t\"\"\t\" =x\"\t\t3\r\n"));
}

TEST_F(ExportTest, TheFilesAreTheOwnersAloneAndAPlantedLinkIsNotFollowed)
{
    ExportService s(conn());
    s.setRequest(request());
    s.run(s.statementText());
    // Both file writers go through the same checks, so a further one needs just a line here.
    const struct {
        const char* name;
        std::function<void(ExportService&, const QString&)> write;
    } writers[] = {
        {"ki.csv", [](ExportService& e, const QString& p) { e.writeCsv(p, true); }},
        {"ki.ods", [](ExportService& e, const QString& p) { e.writeSpreadsheet(p, true); }},
    };
    // With this mask a newly created file would normally get 0644, so the 0600 expected below must
    // come from the writer itself.
    const mode_t old = ::umask(022);
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = m_root.filePath(QString::fromLatin1(w.name));
        // The first pass creates the file. The second finds it there, opened up to 0644, and must
        // still end with 0600.
        for (const bool existed : {false, true}) {
            if (existed) ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
            ASSERT_NO_THROW(w.write(s, path));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The mask cuts off the file type bits that st_mode also holds.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        // A link planted under the name: refused, its target untouched.
        const QString target = m_root.filePath(QStringLiteral("idegen.txt"));
        QFile::remove(target);
        {
            QFile t(target);
            ASSERT_TRUE(t.open(QIODevice::WriteOnly));
            t.write("idegen");
        }
        // The name differs for each writer because QFile::link does not replace an existing file.
        const QString link = m_root.filePath(QStringLiteral("link_") + QString::fromLatin1(w.name));
        ASSERT_TRUE(QFile::link(target, link));
        EXPECT_THROW(w.write(s, link), platform::UserError);
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        // The throw alone would not show that nothing was written through the link before it; the
        // unchanged content does.
        EXPECT_EQ(t.readAll(), QByteArray("idegen"));
    }
    ::umask(old);
}

TEST_F(ExportTest, StopAfterTheSecondRowKeepsTheLinesSoFar)
{
    ExportService s(conn());
    s.setRequest(request());
    s.run(s.statementText());
    const QString path = m_root.filePath(QStringLiteral("ki.csv"));
    // The callback says whether to go on after a row. It refuses at row 2, when that row is
    // already written, so the file ends with row 2 and false reports the stop.
    EXPECT_FALSE(s.writeCsv(path, false, [](int row, int) { return row < 2; }));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three line ends without a header: the one inside row 1's text and the ends of rows 1 and 2.
    // Row 3 would make it four.
    EXPECT_EQ(f.readAll().count("\r\n"), 3); // row 1 holds a CR LF of its own
    // The clipboard is left alone when stopped.
    EXPECT_FALSE(s.clipboardText(true, [](int row, int) { return row < 2; }));
    // A stopped spreadsheet is not stored.
    const QString ods = m_root.filePath(QStringLiteral("ki.ods"));
    // Unlike the CSV file, which keeps its first lines, a stopped spreadsheet leaves no file at
    // all.
    EXPECT_FALSE(s.writeSpreadsheet(ods, true, [](int row, int) { return row < 2; }));
    EXPECT_FALSE(QFile::exists(ods));
}

TEST_F(ExportTest, ClipboardTextAndSpreadsheet)
{
    ExportService s(conn());
    s.setRequest(request());
    s.run(s.statementText());
    const std::optional<QString> clip = s.clipboardText(true);
    ASSERT_TRUE(clip);
    // The tab right after the header line is the null first field of row 1.
    EXPECT_TRUE(clip->startsWith(QStringLiteral("elso\tar\tkod\tszoveg\tdatum\tnev\tcsoport\r\n\t12,5\t\"0123\"\t\"a;b˝c")))
        << clip->toStdString();
    // Makes sure that the mark typed in the expected text is U+02DD and not one that merely looks
    // like it.
    EXPECT_EQ(QString(QChar(0x02DD)), QStringLiteral("˝"));

    for (const bool header : {true, false}) {
        const QString path = m_root.filePath(header ? QStringLiteral("fej.ods") : QStringLiteral("nofej.ods"));
        ASSERT_TRUE(s.writeSpreadsheet(path, header));
        const auto sheet = platform::cells::ReadFirstSheet(path);
        ASSERT_TRUE(sheet);
        // Without a header the first row is left empty and the data does not move up, so the
        // indexes below hold for both files.
        EXPECT_EQ(sheet->cell(0, 0), header ? QStringLiteral("elso") : QString());
        EXPECT_EQ(sheet->cell(0, 5), header ? QStringLiteral("nev") : QString());
        // Data from the second row, each value as its text, no quotes.
        EXPECT_EQ(sheet->cell(1, 0), QString());
        EXPECT_EQ(sheet->cell(1, 1), QStringLiteral("12,5"));
        EXPECT_EQ(sheet->cell(1, 2), QStringLiteral("0123"));
        // The double quote is kept here, not replaced as in the CSV file, and the CR LF is read
        // back as a single line feed.
        EXPECT_EQ(sheet->cell(1, 3), QStringLiteral("a;b\"c\nd"));
        EXPECT_EQ(sheet->cell(1, 4), QStringLiteral("2024.03.01."));
        EXPECT_EQ(sheet->cell(3, 5), QStringLiteral("h"));
    }
}

TEST_F(ExportTest, AnEditedStatementNeedsASuperuser)
{
    ExportService s(conn());
    s.setRequest(request());
    s.setSuperuser(false);
    // Blank lines and line ends do not make it another statement.
    EXPECT_NO_THROW(s.run(s.statementText() + QStringLiteral("\r\n\r\n")));
    // This is another statement than the request's, and the right is still off.
    EXPECT_THROW(s.run(QStringLiteral("SELECT kod FROM partner")), platform::UserError);
    s.setSuperuser(true);
    EXPECT_NO_THROW(s.run(QStringLiteral("SELECT kod FROM partner")));
}

TEST_F(ExportTest, AnEditedStatementAsksTheDatabaseWhoIsASuperuser)
{
    ExportService s(conn());
    s.setRequest(request());
    // The database's flag decides, whatever the login remembers: an
    // administrator demoted since the login is refused at once.
    const struct {
        bool remembered, stored, allowed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, true}, {false, false, false}};
    // One service goes through all four cases, so an answer kept from an earlier run would show:
    // the second case must be refused right after the first was allowed.
    for (const auto& c : cases) {
        // The fixture's own method, which sets the stored flag. The service's setSuperuser is not
        // called in this test, because that would settle the question without the database.
        setSuperuser(c.stored);
        // The remembered flag is set both ways against each stored one; `allowed` equals `stored`
        // in every case.
        IniFunct::MainTable.UserSuperuser = c.remembered ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "remembered " << c.remembered << " stored " << c.stored);
        if (c.allowed) EXPECT_NO_THROW(s.run(QStringLiteral("SELECT kod FROM partner")));
        else EXPECT_THROW(s.run(QStringLiteral("SELECT kod FROM partner")), platform::UserError);
    }
}

TEST_F(ExportTest, WritesAreRefusedAndSlowStatementsStopped)
{
    exec(QStringLiteral("INSERT INTO besorolasok (besorolas, leiras) VALUES ('1', 'egy')"));
    ExportService s(conn());
    s.setRequest(request());
    s.setSuperuser(true);
    try {
        // RETURNING makes the update give rows as a query would. The superuser right is on, so
        // what stops it is the read-only transaction, with SQLSTATE 25006.
        s.run(QStringLiteral("UPDATE besorolasok SET leiras = 'x' RETURNING kod"));
        FAIL() << "the update ran";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("25006"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras FROM besorolasok")), QStringLiteral("egy"));
    // A failed run must close its transaction too, or the statements after it on this connection
    // would be refused.
    EXPECT_FALSE(conn().inTransaction());

    const QString before = scalar(QStringLiteral("SHOW statement_timeout"));
    // 200 ms against a sleep of 5 seconds: the server cancels the statement with 57014 long before
    // it could finish.
    s.setStatementTimeoutMs(200);
    try {
        s.run(QStringLiteral("SELECT pg_sleep(5)"));
        FAIL() << "no time limit";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    }
    EXPECT_FALSE(conn().inTransaction());
    // The limit was the transaction's only.
    EXPECT_EQ(scalar(QStringLiteral("SHOW statement_timeout")), before);
}

TEST_F(ExportTest, AnEmptyResultHasNoRows)
{
    ExportService s(conn());
    master::ExportRequest r;
    // The result has its column but no row, and run must accept it without an error.
    r.sqlLines = QStringList{QStringLiteral("SELECT kod FROM partner WHERE false")};
    s.setRequest(r);
    s.run(s.statementText());
    EXPECT_FALSE(s.hasRows());
}

} // namespace
