// The workstation settings (the ini files, their audit rows, the user's look
// columns, the sender's autostart) and the global settings (only the changed
// columns written, by an administrator; the images' size; the header type).

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileDevice>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/ini/ini_file.h"
#include "settings/alap_main_beallitasok.h"
#include "settings/munkaallomas_beallitasok.h"
#include "settings_fixture.h"

namespace {

using IniFunct::TMainTable;

// Covers two settings stores: the workstation's ini files with their audit rows, and the global
// _setup_main row with its companion tulajdonos. Workstation points the configuration folders at a
// temporary directory and fills the shared IniFunct::MainTable with a known state; TearDown puts
// the saved record back. Its tests mostly edit a copy of that record and hand it to
// munkaallomasMentes, which compares the two, writes the files, updates the record and logs the
// differences. Global tests read a map, change a copy and pass both to ment, so that just the
// difference is written.
class Workstation : public settingstest::SettingsTest {
protected:
    Workstation() : SettingsTest("settings_workstation") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        // UserSettingsDir must lead into the temporary folder, or the tests would overwrite the
        // settings of whoever runs them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        QDir().mkpath(m_root.path() + "/program");
        IniFunct::SetExeDir(m_root.path() + "/program");
        m_saved = IniFunct::MainTable;
        // Starts from default values, so a string not set below is empty and no earlier test shows
        // through.
        IniFunct::MainTable = TMainTable{};
        TMainTable& t = IniFunct::MainTable;
        t.UserId = QStringLiteral("fonok");
        t.Host = QStringLiteral("localhost");
        t.Database = QStringLiteral("Lumaro_Data");
        t.Port = QStringLiteral("5432");
        t.Password = QStringLiteral("régi-jelszó");
        t.PrinterSzamla = QStringLiteral("HP");
        // The invoice printer and its five copies all start as HP with the multi flag at 0, the
        // state in which no copy differs.
        for (QString* p : {&t.PrinterSzamla1, &t.PrinterSzamla2, &t.PrinterSzamla3, &t.PrinterSzamla4, &t.PrinterSzamla5})
            *p = QStringLiteral("HP");
        t.PrinterSzamla_multi = QStringLiteral("0");
        t.PrinterSzamlaFormat = QStringLiteral("0");
        t.PrinterSzamla_MATRIX = QStringLiteral("0");
        t.PrinterSzallito_MATRIX = QStringLiteral("0");
        t.BoritekHelye = 1;
        t.BoritekTalca = 1;
        t.specialis_kiegeszitesek.tetel_kereses_sor2 = QStringLiteral("sor2");
        exec(QStringLiteral("DELETE FROM _masterlog"));
    }
    void TearDown() override
    {
        IniFunct::MainTable = m_saved;
        SettingsTest::TearDown();
    }
    QString machineValue(const QString& key)
    {
        platform::ini::IniFile ini(IniFunct::UserSettingsDir() + IniFunct::MachineFileName);
        ini.load();
        return ini.value(QStringLiteral("Sales"), key);
    }
    QStringList log()
    {
        QStringList out;
        // Sorted by text, so the expected list does not depend on the order of writing.
        const auto r = conn().exec(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'ALAP BEÁLLÍTÁSOK' ORDER BY 1"));
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }
    QTemporaryDir m_root;
    TMainTable m_saved;
};

TEST_F(Workstation, FormatZeroTakesTheGlobalOneAndIsWrittenBack)
{
    settings::munkaallomasElokeszites(IniFunct::MainTable, QStringLiteral("3"));
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamlaFormat, "3");
    // Colours not set in SetUp are filled in: 16777215 is 0xFFFFFF and 15132390 is 0xE6E6E6, both
    // light enough for the rule in HighlightColoursMustBeLight.
    EXPECT_EQ(IniFunct::MainTable.Nyomtatvany_sorkiemeles, 16777215);
    EXPECT_EQ(IniFunct::MainTable.Bizonylat_sorkiemeles, 15132390);
    // The record is compared with itself, so nothing is logged, yet the file is written and
    // already holds the 3.
    const auto v = settings::munkaallomasMentes(dm(), IniFunct::MainTable);
    EXPECT_TRUE(v.naplo.isEmpty());
    EXPECT_EQ(machineValue("PrinterSzamlaFormat"), "3");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Workstation, OneCopyChangedKeepsARealPrinterAndSetsTheFlag)
{
    TMainTable uj = IniFunct::MainTable;
    uj.PrinterSzamla3 = QStringLiteral("Canon");
    // This text stands for differing copies. It is no printer's name and must not reach the record
    // or the file.
    uj.PrinterSzamla = settings::valtozoNyomtatoText();
    const auto v = settings::munkaallomasMentes(dm(), uj);
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla, "HP");
    // One copy of five differs from HP, so the flag turns to 1 while PrinterSzamla keeps HP. The
    // log names the copy alone, not the flag.
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla_multi, "1");
    EXPECT_EQ(machineValue("PrinterSzamla"), "HP");
    EXPECT_EQ(machineValue("PrinterSzamla3"), "Canon");
    EXPECT_EQ(machineValue("PrinterSzamla_multi"), "1");
    EXPECT_EQ(v.naplo, QStringList{QStringLiteral("Számlanyomtató 3. példány módosítása: Canon")});
    EXPECT_FALSE(v.ujrainditas);
    // The invoice printer chosen again: every copy equal, the flag back to 0.
    uj = IniFunct::MainTable;
    // uj was taken afresh from MainTable, which the previous save updated, so it starts with copy
    // 3 on Canon and the flag at 1.
    uj.PrinterSzamla = QStringLiteral("Canon");
    for (QString* p : {&uj.PrinterSzamla1, &uj.PrinterSzamla2, &uj.PrinterSzamla3, &uj.PrinterSzamla4, &uj.PrinterSzamla5})
        *p = QStringLiteral("Canon");
    settings::munkaallomasMentes(dm(), uj);
    EXPECT_EQ(machineValue("PrinterSzamla"), "Canon");
    EXPECT_EQ(machineValue("PrinterSzamla_multi"), "0");
    // The "varying" text handed to every field stores no printer anywhere.
    uj = IniFunct::MainTable;
    for (QString* p : {&uj.PrinterSzamla, &uj.PrinterSzamla1, &uj.PrinterSzamla2, &uj.PrinterSzamla3,
                       &uj.PrinterSzamla4, &uj.PrinterSzamla5})
        *p = settings::valtozoNyomtatoText();
    settings::munkaallomasMentes(dm(), uj);
    EXPECT_EQ(machineValue("PrinterSzamla"), "Canon");
    EXPECT_EQ(machineValue("PrinterSzamla1"), "Canon");
}

TEST_F(Workstation, SetBackByHandWritesNoAuditRow)
{
    TMainTable uj = IniFunct::MainTable;
    uj.Printer = QStringLiteral("Másik");
    // The value ends where it began. The comparison is between records, not between steps of
    // editing, so there is no difference to log, though the file is still written.
    uj.Printer = IniFunct::MainTable.Printer;
    const auto v = settings::munkaallomasMentes(dm(), uj);
    EXPECT_TRUE(v.naplo.isEmpty());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(QFile::exists(IniFunct::UserSettingsDir() + IniFunct::MachineFileName));
}

TEST_F(Workstation, PasswordIsNeverLoggedAndConnectionChangesAskForARestart)
{
    TMainTable uj = IniFunct::MainTable;
    uj.Password = QStringLiteral("új-titkos-jelszó");
    auto v = settings::munkaallomasMentes(dm(), uj);
    EXPECT_TRUE(v.ujrainditas);
    // The log says that the password changed and leaves the value out; the next check searches for
    // a part of the new one.
    EXPECT_EQ(log(), QStringList{QStringLiteral("PASSWORD megváltoztatása")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras LIKE '%titkos%'")), 0);
    // The connection file holds the password: its owner alone reads it.
    const QFileDevice::Permissions p = QFile::permissions(IniFunct::UserSettingsDir() + IniFunct::ConnectionFileName);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    uj = IniFunct::MainTable;
    uj.Port = QStringLiteral("5433");
    v = settings::munkaallomasMentes(dm(), uj);
    EXPECT_TRUE(v.ujrainditas);
    EXPECT_EQ(v.naplo, QStringList{QStringLiteral("PORT megváltoztatása: 5433")});
    uj = IniFunct::MainTable;
    uj.Printer = QStringLiteral("Brother");
    // Logged as words, not as 3: the position is turned into its description for the audit row.
    uj.BoritekHelye = 3;
    uj.PrinterSzamla_MATRIX = QStringLiteral("1");
    v = settings::munkaallomasMentes(dm(), uj);
    EXPECT_FALSE(v.ujrainditas);
    EXPECT_EQ(v.naplo, (QStringList{QStringLiteral("Alapnyomtató módosítása: Brother"),
                                    QStringLiteral("Számla MATRIX beállítás módosítása: 1"),
                                    QStringLiteral("Boríték helyének módosítása: Jobbra ütközteti")}));
}

TEST_F(Workstation, AFailedWriteLeavesTheRecordAndTheLogAlone)
{
    // The settings folder is a file: nothing can be written there.
    QDir(m_root.path()).rmdir(QStringLiteral("config"));
    // A plain file where the directory should be makes creating the ini files below it fail,
    // whatever user runs the test.
    QFile blocker(m_root.path() + "/config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TMainTable uj = IniFunct::MainTable;
    uj.Printer = QStringLiteral("Brother");
    EXPECT_ANY_THROW(settings::munkaallomasMentes(dm(), uj));
    // SetUp leaves Printer empty, so an empty value shows the record was not updated. The files
    // must therefore be written before the record and the log.
    EXPECT_EQ(IniFunct::MainTable.Printer, "");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Workstation, HighlightColoursMustBeLight)
{
    // Each of the three colour bytes must be at least 0x80: 0x808080 passes, while 0x7FFFFF,
    // 0xFF7FFF and 0xFFFF7F each fail through one byte of 0x7F.
    struct Case {
        int colour;
        bool ok;
    } cases[] = {{0xFFFFFF, true}, {0x808080, true}, {0x7FFFFF, false}, {0xFF7FFF, false}, {0xFFFF7F, false}, {0, false}};
    for (const Case& c : cases) EXPECT_EQ(settings::hatterSzinMegfelelo(c.colour), c.ok) << c.colour;
}

TEST_F(Workstation, LookColumnsOnlyOfTheUsersOwnRow)
{
    // The map also holds a rights column, torzs_jog_munkatars_e. It is passed over without an
    // error, the look columns beside it are stored, and its 1 must not be found afterwards.
    settings::kinezetMentes(conn(), QStringLiteral("bea"),
                            {{QStringLiteral("color_main"), 4}, {QStringLiteral("betumeret_tablazatok"), 9},
                             {QStringLiteral("torzs_jog_munkatars_e"), 1}, {QStringLiteral("color_sajat_bolt_keszlet"), 255}});
    const QVariantMap row = settings::kinezetOlvas(conn(), QStringLiteral("bea"));
    EXPECT_EQ(row.value("color_main").toInt(), 4);
    EXPECT_EQ(row.value("betumeret_tablazatok").toInt(), 9);
    EXPECT_EQ(row.value("color_sajat_bolt_keszlet").toInt(), 255);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'bea' AND torzs_jog_munkatars_e = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'kezelo' AND color_main = 4")), 0);
}

TEST_F(Workstation, AutostartIsAnAdministratorsAndNeedsAnExecutableSender)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
    try {
        settings::onlineSzamlaAutostart(conn(), QStringLiteral("kezelo"), true);
        ADD_FAILURE() << "a plain user switched the autostart";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), "Nincs jogosultsága ehhez a művelethez!");
    }
    // No sender beside the program: nothing is written.
    EXPECT_FALSE(settings::onlineSzamlaAutostart(conn(), QStringLiteral("fonok"), true));
    QFile sender(settings::onlineSzamlaProgram());
    ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
    sender.write("#!/bin/sh\n");
    sender.close();
    sender.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(settings::onlineSzamlaAutostart(conn(), QStringLiteral("fonok"), true));
    // The result is the state after the call, not success: true once switched on, false once
    // switched off.
    EXPECT_FALSE(settings::onlineSzamlaAutostart(conn(), QStringLiteral("fonok"), false));
}

class Global : public settingstest::SettingsTest {
protected:
    Global() : SettingsTest("settings_global") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The tulajdonos keys of the map are stored in row 1, so it must exist; a row already
        // there is kept as it is.
        exec(QStringLiteral("INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
    }
};

TEST_F(Global, OnlyTheChangedColumnsAreWrittenSoTwoAdministratorsKeepBoth)
{
    settings::AlapMainBeallitasok anna(conn());
    settings::AlapMainBeallitasok bela(conn());
    // Both administrators read before either saves, so each holds values that the other is about
    // to make old.
    const QVariantMap a0 = anna.olvas();
    const QVariantMap b0 = bela.olvas();
    ASSERT_TRUE(a0.contains("szamla_peldanyszam"));
    EXPECT_FALSE(a0.contains("levelkuldo_email_pass"));
    EXPECT_TRUE(a0.contains("tetel_megnevezes5"));
    EXPECT_FALSE(a0.contains("minusz_keszlet"));
    QVariantMap a1 = a0, b1 = b0;
    a1.insert(QStringLiteral("szamla_peldanyszam"), 3);
    b1.insert(QStringLiteral("nyugta_peldanyszam"), 4);
    EXPECT_EQ(anna.ment(QStringLiteral("fonok"), a0, a1), 1);
    EXPECT_EQ(bela.ment(QStringLiteral("fonok"), b0, b1), 1);
    // 3 * 10 + 4 = 34 needs both changes. Had the second save written its whole map, it would have
    // put the old szamla_peldanyszam back over the 3.
    EXPECT_EQ(count(QStringLiteral("SELECT szamla_peldanyszam * 10 + nyugta_peldanyszam FROM _setup_main")), 34);
}

TEST_F(Global, IssuerLinesOnlyLeaveTheGlobalRowUntouched)
{
    settings::AlapMainBeallitasok s(conn());
    const QVariantMap e = s.olvas();
    QVariantMap u = e;
    // The prefix tulajdonos. sends the value to that table; the keys used here without it belong
    // to _setup_main.
    u.insert(QStringLiteral("tulajdonos.kiallito_sorok"), QStringLiteral("Kiállító Kft.\nBudapest"));
    const QString before = scalar(QStringLiteral("SELECT md5(m::text) FROM _setup_main m"));
    // Changes the row behind the map already read. A save that wrote more than the difference
    // would undo the 2 and change the md5 of the row.
    exec(QStringLiteral("UPDATE _setup_main SET szamla_peldanyszam = 2"));
    const QString changed = scalar(QStringLiteral("SELECT md5(m::text) FROM _setup_main m"));
    EXPECT_NE(before, changed);
    EXPECT_EQ(s.ment(QStringLiteral("fonok"), e, u), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT md5(m::text) FROM _setup_main m")), changed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT kiallito_sorok FROM tulajdonos WHERE kod = 1")), "Kiállító Kft.\nBudapest");
}

TEST_F(Global, APlainUserIsRefusedAndNothingIsWritten)
{
    settings::AlapMainBeallitasok s(conn());
    const QVariantMap e = s.olvas();
    QVariantMap u = e;
    u.insert(QStringLiteral("szamla_peldanyszam"), 5);
    // One key for each table, so a write to either before the refusal would be found below.
    u.insert(QStringLiteral("tulajdonos.vevo_sorok"), QStringLiteral("x"));
    for (const char* user : {"kezelo", "bea", "senki"}) {
        try {
            s.ment(QString::fromLatin1(user), e, u);
            ADD_FAILURE() << user;
        } catch (const platform::UserError& err) {
            EXPECT_EQ(err.text(), "Nincs jogosultsága ehhez a művelethez!");
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup_main WHERE szamla_peldanyszam = 5")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tulajdonos WHERE vevo_sorok = 'x'")), 0);
}

TEST_F(Global, PicturesUpTo300000BytesAndTheHeaderType)
{
    QTemporaryDir dir;
    // The content is no real picture, so the loading is judged on size and not on format.
    auto file = [&](int size) {
        const QString path = dir.path() + QStringLiteral("/k%1.jpg").arg(size);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    };
    EXPECT_EQ(settings::kepBetoltes(file(300000)).size(), 300000);
    try {
        settings::kepBetoltes(file(300001));
        ADD_FAILURE() << "a too large picture was loaded";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), "A betöltendő fájl mérete nagyobb 300 KByte-nál!");
        EXPECT_EQ(e.caption(), "Túl nagy fájl hiba...");
    }

    settings::AlapMainBeallitasok s(conn());
    const QVariantMap e = s.olvas();
    QVariantMap u = e;
    settings::fejreszKepBetoltes(u, false, QByteArray("JPEGDATA"));
    EXPECT_EQ(u.value("level_fejresz_tipus").toInt(), 2);
    s.ment(QStringLiteral("fonok"), e, u);
    // JPEGDATA is 8 bytes long, so the length shows that the picture was stored whole.
    EXPECT_EQ(count(QStringLiteral("SELECT length(level_fejresz_grafika) FROM _setup_main")), 8);
    // Back to the simple header: the image goes, and choosing the graphic one
    // again does not bring it back.
    const QVariantMap e2 = s.olvas();
    QVariantMap u2 = e2;
    // Type 1 takes the picture out of the map, and type 2 then sets the type alone, so the save
    // stores NULL beside type 2.
    settings::fejreszTipusBeallitas(u2, 1);
    settings::fejreszTipusBeallitas(u2, 2);
    s.ment(QStringLiteral("fonok"), e2, u2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup_main WHERE level_fejresz_grafika IS NULL "
                                   "AND level_fejresz_tipus = 2")),
              1);
}

} // namespace
