/*
 * Runs the bulk picture import on a temporary directory and the fixture's database. Each test
 * writes picture files named after item codes, starts the import through run(), and then compares
 * the returned counts, the collected log lines and the rows of tetel_kepek with the expected
 * outcome. The three items inserted in SetUp are what those file names are matched against, so
 * they must exist before a run.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include "data/dm_connection.h"
#include "importexport/kep_betoltes.h"
#include "support/firm_fixture.h"
#include "support/picture_files.h"

namespace {

using importexport::KepBetoltes;

class PictureImport : public testsupport::FirmTest {
protected:
    PictureImport() : FirmTest("picture_import") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) VALUES "
                            "(12, 'Tizenkettő', 1, 1, 1), (13, 'Tizenhárom', 1, 1, 1), (14, 'Tizennégy', 1, 1, 1)"));
        ASSERT_TRUE(m_dir.isValid());
    }
    QString file(const QString& name, int w = 40, int h = 30, qint64 padTo = 0)
    {
        return testsupport::writePicture(QDir(m_dir.path()).filePath(name), w, h, padTo);
    }
    // The log is emptied before each run and so describes the last one only. Messages pile up
    // across runs, so one isEmpty() at the end of a test covers them all.
    KepBetoltes::Eredmeny run(bool csakKepNelkul = false)
    {
        KepBetoltes b(mainConnectionOf(dm()));
        b.csakKepNelkul = csakKepNelkul;
        m_log.clear();
        return b.futtat(m_dir.path(), [this](const QString& s) { m_log << s; },
                        [this](const QString& s, const QString&) { m_messages << s; });
    }
    // Puts the table into one string of code:name:type:has-thumbnail entries. The "C" collation
    // orders names by byte, so 12.JPG comes before 12_2.JPG whatever the database locale.
    QString rows()
    {
        return scalar(QStringLiteral("SELECT string_agg(tetel_kod || ':' || nev || ':' || tipus || ':' || "
                                     "(kep_kicsi IS NOT NULL), ',' ORDER BY tetel_kod, nev COLLATE \"C\") FROM tetel_kepek"));
    }
    QTemporaryDir m_dir;
    QStringList m_log, m_messages;
};

TEST_F(PictureImport, FilesNamedAfterTheItemAreStoredOnceWhateverTheCase)
{
    // Only a purely numeric name yields a code here. 12_2.jpg gives 0, yet the run below still
    // stores it under item 12.
    EXPECT_EQ(KepBetoltes::kodFajlnevbol(QStringLiteral("12_2.jpg")), 0);
    EXPECT_EQ(KepBetoltes::kodFajlnevbol(QStringLiteral("abc.jpg")), 0);
    EXPECT_EQ(KepBetoltes::kodFajlnevbol(QStringLiteral("12.JPG")), 12);

    file(QStringLiteral("12.JPG"));
    file(QStringLiteral("12_2.jpg"));
    file(QStringLiteral("12_5.jpg"));
    file(QStringLiteral("12_10.jpg"));
    file(QStringLiteral("13_2.jpg"));
    file(QStringLiteral("abc.jpg"));
    // A PNG under a JPEG name and an item that does not exist: logged.
    testsupport::writePicture(QDir(m_dir.path()).filePath(QStringLiteral("14.jpg")), 20, 20, 0, "PNG");
    file(QStringLiteral("999.jpg"));

    // Of eight files three are stored: 12.JPG as type 3, 12_2 and 12_5 as type 2. 12_10 is not
    // taken, nor is 13_2, which has no 13.jpg beside it.
    auto e = run();
    EXPECT_EQ(e.betoltott, 3);
    EXPECT_EQ(rows(), QStringLiteral("12:12.JPG:3:true,12:12_2.JPG:2:true,12:12_5.JPG:2:true"));
    EXPECT_TRUE(m_log.contains(QStringLiteral("14.jpg: nem JPEG kép, nem töltődött be.")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("999.jpg: nincs ilyen kódú tétel, nem töltődött be.")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("kód: 0")));

    // A second run replaces the pictures and adds none.
    run();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel_kepek")), 3);
    EXPECT_EQ(m_log.mid(0, 4), QStringList({QStringLiteral("12.JPG"), QStringLiteral("kód: 12"),
                                            QStringLiteral("találat: van"),
                                            QStringLiteral("-----------------------------------")}));

    // Only items without pictures: item 12 is left alone.
    exec(QStringLiteral("DELETE FROM tetel_kepek WHERE nev = '12_5.JPG'"));
    run(true);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel_kepek")), 2);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(PictureImport, ALargePictureIsShrunkToTheBox)
{
    file(QStringLiteral("12.jpg"), 1600, 1200, 600000);
    EXPECT_EQ(run().betoltott, 1);
    const auto r = conn().exec(QStringLiteral("SELECT kep, kep_kicsi FROM tetel_kepek WHERE tetel_kod = 12"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_LE(r.asBytes(0, 0).size(), KepBetoltes::kMeretHatar);
    const QSize nagy = testsupport::pictureSize(r.asBytes(0, 0));
    const QSize kicsi = testsupport::pictureSize(r.asBytes(0, 1));
    // The 4:3 shape is kept: 450 * 3 / 4 = 337.5 and 150 * 3 / 4 = 112.5, hence the tolerance of 1
    // on the heights.
    EXPECT_EQ(nagy.width(), 450);
    EXPECT_NEAR(nagy.height(), 338, 1);
    EXPECT_EQ(kicsi.width(), 150);
    EXPECT_NEAR(kicsi.height(), 113, 1);
}

TEST_F(PictureImport, WithoutTheItemInsertRightNothingIsStored)
{
    // No WHERE, so the right is gone whichever user the run acts for.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_i = 0"));
    file(QStringLiteral("12.jpg"));
    EXPECT_TRUE(run().nincsJog);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel_kepek")), 0);
}

} // namespace
