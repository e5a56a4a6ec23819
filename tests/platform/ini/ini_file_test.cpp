/*
 * Checks IniFile through the text it parses, the text it writes and the files it leaves on disk.
 * The helpers readAll and writeAll go round IniFile with plain QFile access, so raw bytes can be
 * prepared and compared. Tests that save do it below a QTemporaryDir, which removes its folder
 * when it goes out of scope.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/ini/ini_file.h"

using platform::ini::IniFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE needs a void function and returns from this helper only: after a failed open the
// calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, ReadsSectionsKeysCaseInsensitivelyAndKeepsSlashesInSectionNames)
{
    IniFile ini;
    // The input mixes CRLF and LF, blanks round the equals sign and at the line end, and a quoted
    // value; the blanks and the quotes must be gone from what value() gives.
    ini.parse(QStringLiteral("; comment\r\n[DataBase]\r\nHost = db.example \r\nPort=\"5432\"\r\n"
                             "[Save_/opt/lumaro/]\nSaveDir=/home/x/save/\n[Empty]\n"));
    EXPECT_EQ(ini.value("database", "HOST"), "db.example");
    EXPECT_EQ(ini.value("DataBase", "Port"), "5432");
    EXPECT_EQ(ini.value("Save_/opt/lumaro/", "SaveDir"), "/home/x/save/");
    EXPECT_EQ(ini.value("DataBase", "User", "dflt"), "dflt");
    EXPECT_TRUE(ini.hasSection("Empty"));
    EXPECT_FALSE(ini.contains("Empty", "x"));
    EXPECT_EQ(ini.sections(), (QStringList{"DataBase", "Save_/opt/lumaro/", "Empty"}));
}

TEST(IniFile, RewritingASectionTwiceGivesTheSameBytesAndKeepsUnknownSections)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.ini";
    writeAll(path, "[test]\nsql_debug=1\n[Sales]\nOld=1\nTestedVersion=0.09\n[Archive]\nszamla_archiv_konyvtar=/x\n");
    auto rewrite = [&] {
        IniFile ini(path);
        ASSERT_TRUE(ini.load());
        // Clearing drops Old but leaves [Sales] in its place between [test] and [Archive], while
        // the new [DataBase] goes to the end.
        ini.clearSection("Sales");
        ini.setValue("Sales", "TestedVersion", "0.10");
        ini.setValue("DataBase", "Host", "h");
        ini.save(true);
    };
    rewrite();
    const QByteArray first = readAll(path);
    rewrite();
    EXPECT_EQ(readAll(path), first);
    IniFile back(path);
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.value("test", "sql_debug"), "1");
    EXPECT_EQ(back.value("Archive", "szamla_archiv_konyvtar"), "/x");
    EXPECT_FALSE(back.contains("Sales", "Old"));
    EXPECT_EQ(back.sections(), (QStringList{"test", "Sales", "Archive", "DataBase"}));
    EXPECT_EQ(back.value("Sales", "TestedVersion"), "0.10");
}

TEST(IniFile, PrivateFilesAreOwnerOnlyAndFoldersAreCreated)
{
    QTemporaryDir dir;
    for (const bool priv : {true, false}) {
        const QString path = dir.path() + (priv ? "/p/q/private.ini" : "/p/q/public.ini");
        IniFile ini(path);
        ini.setValue("DataBase", "Password", "secret");
        ini.save(priv);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, priv ? 0600u : 0644u) << path.toStdString();
    }
}

TEST(IniFile, AFailedWriteThrowsAndAMissingFileLoadsEmpty)
{
    IniFile missing("/nonexistent-folder/x.ini");
    EXPECT_FALSE(missing.load());
    EXPECT_TRUE(missing.sections().isEmpty());
    IniFile ini("/proc/lumaro-cannot-write/x.ini");
    ini.setValue("a", "b", "c");
    EXPECT_THROW(ini.save(false), std::runtime_error);
}

TEST(IniFile, ValuesWithLineBreaksAreFlattened)
{
    IniFile ini;
    // Written as it is, the break would put "b" on a line of its own and the parsed value would
    // end at "a".
    ini.setValue("s", "k", "a\nb");
    IniFile back;
    back.parse(ini.toText());
    EXPECT_EQ(back.value("s", "k"), "a b");
}
