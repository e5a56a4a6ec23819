/*
 * Exercises the office editing functions without a real Writer: a shell script named soffice sits
 * in a temporary directory that becomes the whole PATH. The script notes its arguments and copies
 * the file it was handed before it runs the test's action. A test then compares the function's
 * result code, the dataset state and the field or document with what the action did to that file.
 * The last test starts no process and merges one text document into another.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include "data/ini_funct_office.h"
#include "platform/db/mem_table.h"
#include "platform/rtf/rtf.h"
#include "support/dialog_script.h"

using platform::db::DatasetState;
using platform::db::FieldType;

namespace {

// Pure ASCII, since the ö is written as the RTF escape \'f6. The same bytes therefore survive the
// trip through QString in the string field of table() and can be compared byte for byte with the
// file.
const QByteArray kRtf = "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}\\f0 Eredeti sz\\'f6veg\\par}";

// A stand-in for Writer: records its arguments, then does what `action`
// says with the file it was given (its last argument).
class FakeWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        qputenv("TMPDIR", QFile::encodeName(root.filePath("tmp")));
        QDir().mkpath(root.filePath("tmp"));
        // Only the stand-in can be found: a real Writer must never open.
        m_path = qgetenv("PATH");
        QDir().mkpath(root.filePath("bin"));
        qputenv("PATH", QFile::encodeName(root.filePath("bin")));
    }
    // PATH belongs to the whole process, so without this the tests that follow would run with the
    // one-directory PATH.
    void TearDown() override { qputenv("PATH", m_path); }

    // The script inherits the one-directory PATH and sets its own, because cp would not be found
    // otherwise. Its loop leaves the last argument in f. The copy to "given" is taken before the
    // action, so it shows the file as handed over, not as edited. A second call replaces the
    // script.
    void writer(const QByteArray& action)
    {
        const QString path = root.filePath("bin/soffice");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(root.filePath("args"))
                + "'\nfor a; do f=\"$a\"; done\ncp \"$f\" '" + QFile::encodeName(root.filePath("given"))
                + "'\n" + action + "\n");
        // Linux refuses to execute a file that is still open for writing, and closing also flushes
        // the text.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A missing file reads as empty, so if the script did not run, the comparison with the
    // expected bytes fails.
    QByteArray file(const char* name)
    {
        QFile f(root.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A one-row table with the text in a bytes and a string field.
    void table(platform::db::MemTable& t, const QByteArray& value)
    {
        // The order of these two calls is the order of the values in appendRecord().
        t.addField("szoveg", FieldType::Bytes);
        t.addField("html", FieldType::String);
        t.open();
        t.appendRecord({value, QString::fromUtf8(value)});
    }

    QTemporaryDir root;
    QByteArray m_path;
};

TEST_F(FakeWriter, ChangesAreFoundByTheContent)
{
    struct Case {
        const char* name;
        QByteArray action; // shell lines; "$f" is the file
        // The two functions differ when the editor exits with an error: the RTF one gives 0, the
        // blob one 1. For both, 1 stands for an unchanged file and 2 for a changed one, which is
        // then loaded into the field.
        int rtfResult, blobResult;
        bool loaded;
    };
    const Case cases[] = {
        {"closed without saving", "exit 0", 1, 1, false},
        // Saved at once: the file time may well stay in the same second.
        {"changed within a second", "printf 'x' >> \"$f\"\nexit 0", 2, 2, true},
        {"the editor failed", "exit 1", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writer(c.action);
        platform::db::MemTable t;
        table(t, kRtf);
        EXPECT_EQ(IniFunct::EditRtfInWordPad(QStringLiteral("levél"), t.fieldByName("szoveg")), c.rtfResult);
        EXPECT_EQ(t.state(), c.loaded ? DatasetState::Edit : DatasetState::Browse);
        EXPECT_EQ(file("given"), kRtf);
        EXPECT_EQ(t.fieldByName("szoveg").asBytes(), c.loaded ? kRtf + "x" : kRtf);
        // A loaded change leaves the row in Edit. Cancelling it gives the next call a row in
        // Browse again, as its expectations assume.
        if (t.state() == DatasetState::Edit) t.cancel();

        EXPECT_EQ(IniFunct::EditBlobInOpenOffice(QStringLiteral("web"), t.fieldByName("html"), true, true),
                  c.blobResult);
        EXPECT_EQ(t.fieldByName("html").asString().toUtf8(), c.loaded ? kRtf + "x" : kRtf);
        if (t.state() == DatasetState::Edit) t.cancel();
    }
}

TEST_F(FakeWriter, WriterRunsOnItsOwnProfile)
{
    writer("exit 0");
    platform::db::MemTable t;
    table(t, kRtf);
    ASSERT_EQ(IniFunct::EditRtfInWordPad(QStringLiteral("levél"), t.fieldByName("szoveg")), 1);
    // The script printed one argument per line, so a path with a space in it stays in one piece.
    // The first line is the profile option and the last is the document.
    const QStringList args = QString::fromUtf8(file("args")).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(args.isEmpty());
    EXPECT_TRUE(args.first().startsWith(QStringLiteral("-env:UserInstallation=file://"))) << args.first().toStdString();
    EXPECT_TRUE(args.last().endsWith(QStringLiteral("/levél.rtf"))) << args.last().toStdString();
}

TEST_F(FakeWriter, MissingWriter)
{
    // Nothing named soffice on the PATH.
    testsupport::DialogScript dialogs;
    platform::db::MemTable t;
    table(t, kRtf);
    EXPECT_EQ(IniFunct::EditRtfInWordPad(QStringLiteral("levél"), t.fieldByName("szoveg")), 0);
    QTextDocument doc(QStringLiteral("szöveg"));
    EXPECT_EQ(IniFunct::EditRichEditInWordPad(QStringLiteral("elonezet"), doc), 0);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("szöveg"));
    // The message is expected for the blob function alone; the two calls above are checked by
    // their result 0 and by the untouched document.
    dialogs.expect(QStringLiteral("Hiba: Hiányzó OpenOffice/LibreOffice !"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    EXPECT_EQ(IniFunct::EditBlobInOpenOffice(QStringLiteral("web"), t.fieldByName("html"), true, false), -1);
    EXPECT_EQ(t.state(), DatasetState::Browse);
}

TEST_F(FakeWriter, AnEmptyFieldStartsFromAnEmptyDocumentNamedSafely)
{
    writer("exit 0");
    platform::db::MemTable t;
    table(t, QByteArray());
    // The result 1 shows that the starting document made for an empty field is not itself taken
    // for a change, so the field stays empty.
    EXPECT_EQ(IniFunct::EditBlobInOpenOffice(QStringLiteral("Számla: 2016/3"), t.fieldByName("szoveg"), true, false), 1);
    // The colon and the slash each become an underscore, while the space and the accented letter
    // stay. An unreplaced slash would split the name into a directory and a file.
    EXPECT_TRUE(IniFunct::OfficeFilePath(QStringLiteral("Számla: 2016/3"), false).endsWith(QStringLiteral("/Számla_ 2016_3.odt")));
    const QStringList args = QString::fromUtf8(file("args")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(args.last().endsWith(QStringLiteral("/Számla_ 2016_3.odt"))) << args.last().toStdString();
    // An OpenDocument file (a zip) the editor can open.
    EXPECT_TRUE(file("given").startsWith("PK"));
    EXPECT_TRUE(t.fieldByName("szoveg").asBytes().isEmpty());
    EXPECT_EQ(t.state(), DatasetState::Browse);
}

TEST_F(FakeWriter, ARichEditIsReloadedFromTheEditedFile)
{
    const QByteArray edited = "{\\rtf1\\ansi {\\b \\'c1tszerkesztve}\\par}";
    QFile e(root.filePath("edited.rtf"));
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.write(edited);
    e.close();
    // The action overwrites the file it was given with the prepared one, as saving in the editor
    // would.
    writer("cp '" + QFile::encodeName(e.fileName()) + "' \"$f\"\nexit 0");
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat indented;
    indented.setLeftMargin(40);
    indented.setTextIndent(20);
    c.setBlockFormat(indented);
    c.insertText(QStringLiteral("Előtte"));
    EXPECT_EQ(IniFunct::EditRichEditInWordPad(QStringLiteral("elonezet"), doc), 2);
    // Written with the indents cleared.
    QTextDocument given;
    // Parsed back instead of compared as bytes, because the text and the indents matter here, not
    // how the RTF spells them.
    ASSERT_TRUE(platform::rtf::readRtf(file("given"), given));
    EXPECT_EQ(given.toPlainText(), QStringLiteral("Előtte"));
    EXPECT_EQ(given.begin().blockFormat().leftMargin(), 0);
    EXPECT_EQ(given.begin().blockFormat().textIndent(), 0);
    // \'c1 in the edited file is Á. The text is trimmed because the closing \par can leave an
    // empty paragraph at the end.
    EXPECT_EQ(doc.toPlainText().trimmed(), QStringLiteral("Átszerkesztve"));
    EXPECT_EQ(IniFunct::SetWordPadOptions(10), 0);
    EXPECT_EQ(IniFunct::SetWordPadOptions(0), 0);
    EXPECT_EQ(IniFunct::SetWordPadOptions(5), -2);
}

TEST(AppendRtf, InsertsAtTheSelectionKeepingTheFormat)
{
    QTextDocument source;
    QTextCursor s(&source);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    s.insertText(QStringLiteral("vastag"), bold);
    QTextDocument target(QStringLiteral("eleje XX vége"));
    QTextCursor t(&target);
    // Positions 6 to 8 select "XX": "eleje" and its space take 0 to 5. The inserted "vastag"
    // replaces the selection and then covers 6 to 11.
    t.setPosition(6);
    t.setPosition(8, QTextCursor::KeepAnchor);
    IniFunct::AppendRtf(source, t);
    EXPECT_EQ(target.toPlainText(), QStringLiteral("eleje vastag vége"));
    QTextCursor check(&target);
    // A cursor's charFormat() describes the character before it, so position 8 looks at the "a" of
    // "vastag", inside the inserted text.
    check.setPosition(8);
    EXPECT_EQ(check.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
