// The tax-form program's data: a form's field list from its template file,
// the values stored per form, and where the program is installed.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include "data/ini_funct_abev.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "data/tax_forms.h"
#include "data/temp_folder.h"
#include "platform/db/mem_table.h"
#include "support/firm_fixture.h"

namespace {

class AnykTest : public testsupport::FirmTest {
protected:
    AnykTest() : FirmTest("anyk") {}

    // Writes a file into the test's own folder and returns its path. The QFile closes on return,
    // so the content is complete before a reader opens it; using a name again replaces the earlier
    // content.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_root.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The module's own table. The ANYK_GetSorszam look-ups take no table argument, so the tests
    // load this one and then query it.
    platform::db::MemTable& table() { return taxFormsOf(dm()).ANYK_kbmMemTable(); }
    // The record's values, fields joined by "|" (an empty field as "").
    QString record(int recNo)
    {
        // Record numbers start at 1. The cursor stays on this record after the call.
        table().setRecNo(recNo);
        QStringList values;
        for (int i = 0; i < table().fieldCount(); ++i) values << table().field(i).asString();
        return values.join(u'|');
    }
};

const QByteArray kTemplate = "nyomtatvany,sorszam,mezo,tipus,hossz,lap,sor,oszlop,dinamikus,eazon\r\n"
                             "08A,1,0A0001C001A,N,8,A,1,1,,A01\r\n"
                             "08A,2,0A0001C002A,A,,A,1,2,D,A02\r\n"
                             "08A,17,0B0001C001A,D\r\n"
                             "\r\n"
                             "08A,99,0C0001C001A,N,8,C,9,9,,C99\r\n";

TEST_F(AnykTest, ATemplateLoadsItsLinesUpToTheFirstEmptyOne)
{
    ASSERT_TRUE(taxFormsOf(dm()).ANYK_ReadData(table(), file("lista.csv", kTemplate)));
    ASSERT_EQ(table().recordCount(), 3);
    EXPECT_EQ(record(1), "08A|1|0A0001C001A|N|8|A|1|1||A01");
    // A doubled "," leaves that field empty (a number field too).
    EXPECT_EQ(record(2), "08A|2|0A0001C002A|A||A|1|2|D|A02");
    table().setRecNo(2);
    // The empty text becomes a null in the number field, not a zero.
    EXPECT_TRUE(table().fieldByName("MezoHossz").isNull());
    // Four values fill the first four fields.
    EXPECT_EQ(record(3), "08A|17|0B0001C001A|D||||||");
    table().setRecNo(3);
    EXPECT_TRUE(table().fieldByName("Sor").isNull());

    struct Case {
        const char* mezo;
        const char* sorszam;
    };
    for (const Case& c : {Case{"0A0001C002A", "2"}, Case{"0B0001C001A", "17"}, Case{"0a0001c002a", "???"},
                          Case{"0C0001C001A", "???"}, Case{"", "???"}})
        EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_MezoNev(QString::fromLatin1(c.mezo)), c.sorszam) << c.mezo;
    EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_SorOszlop(1, 2), "2");
    EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_SorOszlop(1, 1), "1");
    EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_SorOszlop(2, 1), "???");
    EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_SorOszlop(9, 9), "???");

    // Read again, the table holds only the new file's lines.
    ASSERT_TRUE(taxFormsOf(dm()).ANYK_ReadData(table(), file("masik.csv", "fej\n08B,5,X,N\n")));
    // The one-word header is skipped as well, and line ends without a carriage return are
    // accepted.
    EXPECT_EQ(table().recordCount(), 1);
    EXPECT_EQ(taxFormsOf(dm()).ANYK_GetSorszam_MezoNev("0A0001C001A"), "???");
}

TEST_F(AnykTest, AccentedTemplatesReadInUtf8OrTheWindowsCodePage)
{
    const QString lap = QStringLiteral("Összesítő lap");
    // The same line in both encodings, with either kind of line end. In the Windows code page "Ö"
    // is a single byte followed here by a plain "s", which is not valid UTF-8, so the bytes
    // themselves show which encoding they are in.
    for (const QByteArray& bytes : {("fej\n08A,3,M,A,5," + lap + ",1,1\n").toUtf8(),
                                    IniFunct::ToCp1250("fej\r\n08A,3,M,A,5," + lap + ",1,1\r\n")}) {
        ASSERT_TRUE(taxFormsOf(dm()).ANYK_ReadData(table(), file("ekezet.csv", bytes)));
        ASSERT_EQ(table().recordCount(), 1);
        EXPECT_EQ(table().fieldByName("Lap").asString(), lap);
    }
}

TEST_F(AnykTest, AMissingFileSaysSoAndABadValueIsRaisedWithTheTableKept)
{
    ASSERT_TRUE(taxFormsOf(dm()).ANYK_ReadData(table(), file("lista.csv", kTemplate)));
    const QString missing = m_root.path() + "/nincs.csv";
    dialogs->expect("Nem található az adatfeldolgozáshoz szökséges sablon fájl. (" + missing + ")");
    EXPECT_FALSE(taxFormsOf(dm()).ANYK_ReadData(table(), missing));
    // A missing file is noticed before the table is emptied, so the three records of the earlier
    // load are still there.
    EXPECT_EQ(table().recordCount(), 3);

    // The second line has "egy" where a number belongs. By then the old records are gone and the
    // first new line is stored, which leaves one record.
    EXPECT_THROW(taxFormsOf(dm()).ANYK_ReadData(table(), file("rossz.csv", "fej\n08A,1,A\n08A,egy,B\n")), platform::db::DbError);
    // The half-filled record was dropped; a table left in insert state would carry it into the
    // next operation.
    EXPECT_EQ(table().state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(table().recordCount(), 1);
}

TEST_F(AnykTest, AFormsStoredValuesAreReadByName)
{
    // The stored text mixes both line ends and finishes with an empty line, and one value contains
    // "=" and a comma.
    exec("INSERT INTO _abev (nev, mezok) VALUES ('08A', $1), ('08B', 'x=1')",
         {QStringLiteral("0A0001C001A=12345678\r\nnev=Kovács Anna\ncim=Pécs, Fő u. 1. (B=2)\n\n")});
    ASSERT_TRUE(taxFormsOf(dm()).RefillANYKMezok("08A"));
    // The empty line at the end does not count as a value.
    EXPECT_EQ(taxFormsOf(dm()).ANYKMezok().size(), 3);
    struct Case {
        const char* nev;
        QString ertek;
    };
    // Names are found regardless of case ("NEV" finds "nev"). A value starts after the first "=",
    // so the address keeps its "(B=2)" and "B" is not a name. "x" belongs to form 08B, which was
    // not loaded.
    for (const Case& c : {Case{"0A0001C001A", "12345678"}, Case{"NEV", "Kovács Anna"},
                          Case{"cim", "Pécs, Fő u. 1. (B=2)"}, Case{"B", ""}, Case{"x", ""}, Case{"", ""}})
        EXPECT_EQ(taxFormsOf(dm()).GetANYKMezo(QString::fromLatin1(c.nev)), c.ertek) << c.nev;

    // A form without stored values leaves none, also of the form before.
    ASSERT_TRUE(taxFormsOf(dm()).RefillANYKMezok("08C"));
    EXPECT_TRUE(taxFormsOf(dm()).ANYKMezok().isEmpty());
    EXPECT_EQ(taxFormsOf(dm()).GetANYKMezo("nev"), "");
    // A name with a quote is just a name.
    EXPECT_TRUE(taxFormsOf(dm()).RefillANYKMezok("08A' OR '1'='1"));
    // Read as part of the statement, this text would match all the forms and load their values; an
    // empty list shows it was compared as a name.
    EXPECT_TRUE(taxFormsOf(dm()).ANYKMezok().isEmpty());
}

TEST_F(AnykTest, AFormsValuesGoThroughTheTemporaryFileAndAnUnwritableOneIsSaid)
{
    exec("INSERT INTO _abev (nev, mezok) VALUES ('PTGSZLAH', $1)", {QStringLiteral("ceg=Alfa Kft\r\n\r\nvaros=Győr\r\n")});
    ASSERT_TRUE(taxFormsOf(dm()).RefillANYKMezok("PTGSZLAH"));
    // The empty line between the two values is left out of the list, although the file below still
    // contains it.
    EXPECT_EQ(taxFormsOf(dm()).ANYKMezok(), (QStringList{"ceg=Alfa Kft", "varos=Győr"}));
    // What was loaded is the temporary file, closed to other users.
    QFile written(IniFunct::GetTempDir() + "abev_fields.txt");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "ceg=Alfa Kft\r\n\r\nvaros=Győr\r\n");
    // The form's values are personal data, so neither the group nor others may have the read
    // permission.
    EXPECT_EQ((written.permissions() & (QFile::ReadGroup | QFile::ReadOther)).toInt(), 0);

    // The file cannot be written (a folder stands in its place): the form's
    // values are not loaded, and the user is told which file failed.
    const QString path = IniFunct::GetTempDir() + "abev_fields.txt";
    // The file from the first load has to go, or a folder of the same name could not be made.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    // Removes the folder even when a failing assertion leaves the test early; left behind, it
    // would make later loads through this path fail.
    struct Restore {
        QString path;
        ~Restore() { QDir().rmdir(path); }
    } restore{path};
    dialogs->expect("A(z) PTGSZLAH nyomtatvány mezőértékei nem tölthetők be: az átmeneti fájl (" + path
                    + ") nem írható vagy nem olvasható.");
    EXPECT_FALSE(taxFormsOf(dm()).RefillANYKMezok("PTGSZLAH"));
    // The values loaded successfully above are cleared as well, so a failed load cannot pass off
    // old values as current.
    EXPECT_TRUE(taxFormsOf(dm()).ANYKMezok().isEmpty());
    EXPECT_EQ(taxFormsOf(dm()).GetANYKMezo("ceg"), "");
}

// The form program's settings on a workstation whose home and PATH the test
// owns.
class AbevSettingsTest : public AnykTest {
protected:
    void SetUp() override
    {
        AnykTest::SetUp();
        // qgetenv gives a null array for a variable that is not set, which TearDown needs to tell
        // "unset" from "empty".
        m_home = qgetenv("HOME");
        m_path = qgetenv("PATH");
        m_krdir = qgetenv("KRDIR");
        home = m_root.path() + "/home";
        bin = m_root.path() + "/bin";
        QDir().mkpath(home);
        QDir().mkpath(bin);
        // HOME and PATH now lead to empty folders and KRDIR is unset, so a form program installed
        // on the machine running the tests cannot be found.
        qputenv("HOME", QFile::encodeName(home));
        qputenv("PATH", QFile::encodeName(bin));
        qunsetenv("KRDIR");
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        qputenv("PATH", m_path);
        // Writing back a null value would leave KRDIR set but empty, so a variable that did not
        // exist is removed again.
        if (m_krdir.isNull()) qunsetenv("KRDIR");
        else qputenv("KRDIR", m_krdir);
        AnykTest::TearDown();
    }

    // Makes a stand-alone start file, with its folders, that the owner may execute. It is closed
    // before the permissions are set.
    QString executable(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString home, bin;
    // A reference to the global settings, not a copy: what a test assigns here is what the check
    // reads, and what the check fills in appears here.
    IniFunct::TMainTable& t = IniFunct::MainTable;

private:
    QByteArray m_home, m_path, m_krdir;
};

// Each setting has two messages, one for a missing value and one for a value that points to
// nothing usable.
const QString kNincsInditofajl = QStringLiteral("Nincs megadva ABEV indítófájl a beállítások ablakban!");
const QString kHibasInditofajl = QStringLiteral("Az ABEV indítófájl hibás - a beállítások ablakban!");
const QString kNincsImport = QStringLiteral("Nincs megadva ABEV import könyvtár a beállítások ablakban!");
const QString kHibasImport = QStringLiteral("Az ABEV import könyvtár hibás - a beállítások ablakban!");

TEST_F(AbevSettingsTest, BothSettingsAreCheckedAndEachSaysWhatIsWrong)
{
    const QString start = executable(m_root.path() + "/abev/abevjava_start");
    const QString import = m_root.path() + "/import";
    QDir().mkpath(import);

    t.abev_inditofajl = start;
    t.abev_import_konyvtar = import;
    EXPECT_TRUE(IniFunct::CheckAbevSettings(true));

    // Without messages nothing is shown, the answer is the same.
    t.abev_inditofajl = start + ".regi";
    t.abev_import_konyvtar = "";
    EXPECT_FALSE(IniFunct::CheckAbevSettings(false));
    // Both messages come from one call: a wrong start file does not stop the import folder from
    // being checked.
    dialogs->expect(kHibasInditofajl).expect(kNincsImport);
    EXPECT_FALSE(IniFunct::CheckAbevSettings(true));

    // The other pairing, so that each setting has been seen both empty and wrong.
    t.abev_inditofajl = "";
    t.abev_import_konyvtar = import + "/nincs";
    dialogs->expect(kNincsInditofajl).expect(kHibasImport);
    EXPECT_FALSE(IniFunct::CheckAbevSettings(true));
    // A folder is no start file, a file no folder.
    t.abev_inditofajl = import;
    t.abev_import_konyvtar = start;
    dialogs->expect(kHibasInditofajl).expect(kHibasImport);
    EXPECT_FALSE(IniFunct::CheckAbevSettings(true));
}

TEST_F(AbevSettingsTest, EmptySettingsAreFilledFromTheInstalledProgramWithoutAMessage)
{
    // Installed in the home folder, its sending folder in KRDIR.
    const QString start = executable(home + "/abevjava/abevjava_start");
    const QString kr = m_root.path() + "/kr";
    QDir().mkpath(kr + "/eKuldes");
    QDir().mkpath(kr + "/import");
    qputenv("KRDIR", QFile::encodeName(kr + "/eKuldes/"));
    // KRDIR names the eKuldes folder, with a slash at its end, and the import folder is found
    // beside it: "kr/eKuldes/" leads to "kr/import".
    EXPECT_TRUE(IniFunct::CheckAbevSettings(true));
    EXPECT_EQ(t.abev_inditofajl, start);
    EXPECT_EQ(t.abev_import_konyvtar, kr + "/import");

    // On the PATH it wins; a setting already made is never replaced.
    const QString onPath = executable(bin + "/abevjava_start");
    t.abev_inditofajl = "";
    // Only the start file was emptied, so only that is searched for again. The copy in the home
    // folder still exists, which shows that PATH comes first.
    EXPECT_TRUE(IniFunct::CheckAbevSettings(false));
    EXPECT_EQ(t.abev_inditofajl, onPath);
    EXPECT_TRUE(IniFunct::CheckAbevSettings(false));
    EXPECT_EQ(t.abev_import_konyvtar, kr + "/import");

    // The settings reader fills them too, silently.
    t = IniFunct::TMainTable{};
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(t.abev_inditofajl, onPath);
    EXPECT_EQ(t.abev_import_konyvtar, kr + "/import");
}

TEST_F(AbevSettingsTest, AnImportFolderThatDoesNotExistIsNotTaken)
{
    // The folder does not exist yet, so the derived import path is refused and the setting stays
    // empty instead of holding a useless path.
    qputenv("KRDIR", QFile::encodeName(m_root.path() + "/kr2"));
    dialogs->expect(kNincsInditofajl).expect(kNincsImport);
    EXPECT_FALSE(IniFunct::CheckAbevSettings(true));
    EXPECT_EQ(t.abev_import_konyvtar, "");
    QDir().mkpath(m_root.path() + "/kr2/import");
    // KRDIR does not end in eKuldes here, so the import folder is looked for directly inside it.
    // It is now filled in although the call still fails for the start file.
    dialogs->expect(kNincsInditofajl);
    EXPECT_FALSE(IniFunct::CheckAbevSettings(true));
    EXPECT_EQ(t.abev_import_konyvtar, m_root.path() + "/kr2/import");
}

} // namespace
