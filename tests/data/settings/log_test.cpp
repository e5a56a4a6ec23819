/*
 * Covers the text log and the translation of database errors into sentences for the user. The log
 * tests write through WriteLog() into the fixture's temporary data folder and read the file or its
 * mode back. The translation is tried twice: on bare texts, to pin down how names are matched, and
 * on errors a database really raises, to show that the constraint names reach the translator.
 */
#include <sys/stat.h>

#include "data/dm_connection.h"
#include "data/ini_funct_log.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "settings_fixture.h"
#include "support/test_dm.h"

using IniFunct::TranslateDbError;

// An entry is a time line, the text and a blank line, so three entries make nine lines. At exactly
// midnight the time is left out; one second later it is written.
TEST_F(SettingsTest, ThreeEntriesGiveNineLinesAndMidnightHasNoTime)
{
    IniFunct::WriteLog("első", QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
    IniFunct::WriteLog("második", QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    IniFunct::WriteLog("harmadik", QDateTime(QDate(2024, 3, 2), QTime(0, 0, 1)));
    EXPECT_EQ(IniFunct::LogFilePath(), IniFunct::DataDir() + "Lumaro.log");
    EXPECT_EQ(QString::fromUtf8(read(IniFunct::LogFilePath())),
              "2024.03.01. 14:05:09\nelső\n\n2024.03.02.\nmásodik\n\n2024.03.02. 00:00:01\nharmadik\n\n");
}

TEST_F(SettingsTest, TheLogIsItsOwnersOnlyAlsoWhenItWasNot)
{
    // It keeps audit entries the database refused: 0600, whatever the umask,
    // and a log left readable by an older version is closed too.
    const mode_t old = umask(022);
    IniFunct::WriteLog("első");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(IniFunct::LogFilePath()).constData(), &st), 0);
    // With umask 022 an ordinarily created file would be 0644, so 0600 shows the mode is set on
    // purpose.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opens the existing file to others again; the next write must close it although it does not
    // create it.
    ASSERT_EQ(chmod(QFile::encodeName(IniFunct::LogFilePath()).constData(), 0644), 0);
    IniFunct::WriteLog("második");
    ASSERT_EQ(stat(QFile::encodeName(IniFunct::LogFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The umask belongs to the whole process and would otherwise carry over into later tests.
    umask(old);
}

TEST_F(SettingsTest, AnUnwritableLogDoesNotStopTheProgram)
{
    // No folder can be created under /proc, whatever the user's rights, so opening the log must
    // fail. The entry then has to appear on standard error.
    qputenv("XDG_DATA_HOME", "/proc/lumaro-no-such-folder");
    testing::internal::CaptureStderr();
    IniFunct::WriteLog("elveszett kapcsolat", QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("elveszett kapcsolat"), std::string::npos);
}

TEST(TranslateDbError, NamesInTheTextSelectTheSentence)
{
    const QString item = "A művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén.";
    const QString unit = "A művelet hatására a szabadkészlet negatívba lépne az egyik tétel egyednyilvántartásán belül.";
    struct Case {
        const char* text;
        QString expected;
    } cases[] = {
        {"violates check constraint \"tetel_raktar_ch1\"", item},
        {"violates check constraint \"tetel_raktar_egyedi_ch2\"", unit},
        {"raktar_mozgas_ch1", item},
        {"tetel_raktar_egyedi_ch3 and then raktar_mozgas_ch1", item},
        {"violates check constraint \"tetel_raktar_ch10\"", ""},
        {"duplicate key value violates unique constraint \"partner_pkey\"", ""},
    };
    // The matching is on whole names: a name ending in ch10 does not count as ch1. When two known
    // names occur, the sentence for raktar_mozgas_ch1 wins even though it stands second in the
    // text. An unknown constraint leaves the message empty.
    for (const auto& c : cases) {
        QString message;
        TranslateDbError(QString::fromUtf8(c.text), message);
        EXPECT_EQ(message, c.expected) << c.text;
    }
}

TEST(TranslateDbError, RealStockRefusalsReadAsSentences)
{
    testsupport::TestDm t("log_translate");
    auto& c = mainConnectionOf(t.dm());
    // Three outcomes stay apart: a sentence, an empty text for a refusal without a translation,
    // and "not refused" when the statement went through.
    auto refusal = [&](const QString& sql, const QVariantList& params = {}) -> QString {
        try {
            c.exec(sql, params);
        } catch (const platform::db::DbError& e) {
            QString message;
            TranslateDbError(e, message);
            return message;
        }
        return "not refused";
    };
    // The stock movement below needs the key of an existing header row, so this is inserted first
    // and its kod returned.
    const int header = c.exec("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, "
                              "cel_raktar_kod, datum, ido) VALUES (7, 2, 1, 0, current_date, localtime) RETURNING kod")
                           .value(0, 0)
                           .toInt();
    EXPECT_EQ(refusal(QString("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod) "
                              "VALUES ($1, 987654, 3, 1)"),
                      {header}),
              "A művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén.");
    EXPECT_EQ(refusal("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, foglalt) "
                      "VALUES (987654, 1, 1, -1)"),
              "A művelet hatására a szabadkészlet negatívba lépne az egyik tétel egyednyilvántartásán belül.");
    // Empty rather than "not refused": the database does reject the row, but for a reason that has
    // no sentence.
    EXPECT_EQ(refusal("INSERT INTO tulajdonos (kod) VALUES (2)"), "");
}
