/*
 * Tests reading and writing of the two settings files, Lumaro.ini for the connection and
 * Lumaro_machine_sp.ini for the machine. The usual course is to write files into the fixture's
 * folders, call ReadSettings(), look at the global MainTable, and for round trips call
 * WriteSettings() and compare the bytes. MainTable keeps its values between calls within a test,
 * so some tests reset or preset fields to show where a value came from. The last test covers the
 * command line and does not use the fixture.
 */
#include <sys/stat.h>

#include "settings_fixture.h"

using IniFunct::MainTable;

TEST_F(SettingsTest, MissingKeysTakeTheirDefaultsAndFallBackToOtherPrinters)
{
    // The second key is present but holds blanks alone, which counts as missing: it reads as its
    // default, sor2, below.
    write(userDir() + "Lumaro.ini",
          "[DataBase]\nHost=db.local\n[specialis_kiegeszitesek]\ntetel_kereses_sor2=  \n");
    write(userDir() + "Lumaro_machine_sp.ini",
          "[Sales]\nPrinterSzamla=Szamlazo\nPrinterSzamla1=Elso\nNyomtatvany_sorkiemeles=0\n"
          "Bizonylat_sorkiemeles=0\n");
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_TRUE(boxes.empty());
    const auto& t = MainTable;
    EXPECT_EQ(t.Host, "db.local");
    // This default needs the connection file to exist; without files the field stays empty, as
    // NoFilesLeaveTheConnectionEmpty shows.
    EXPECT_EQ(t.Database, "Lumaro_Data");
    EXPECT_EQ(t.Protocol, "postgresql-7.3");
    EXPECT_EQ(t.User, "LumUser");
    // No password of the program's own: the file's missing key is noted.
    EXPECT_EQ(t.Password, "");
    EXPECT_TRUE(t.DatabasePasswordMissing);
    EXPECT_EQ(t.Port, "0");
    EXPECT_EQ(t.SqlDebug, 0);
    EXPECT_EQ(t.specialis_kiegeszitesek.tetel_kereses_sor2, "sor2");
    EXPECT_EQ(t.specialis_kiegeszitesek.MPL_szolgaltatasok, "UVT,DOK,TEV,IDO,SKZ,TER,SZK,ORZ_5,ENY");
    EXPECT_EQ(t.PrinterSzamla1, "Elso");
    // PrinterSzamla1 has its own value, Elso. Printer 3 and the two Szallito printers are not in
    // the file and take PrinterSzamla's, Szamlazo.
    EXPECT_EQ(t.PrinterSzamla3, "Szamlazo");
    EXPECT_EQ(t.PrinterSzallito, "Szamlazo");
    EXPECT_EQ(t.PrinterSzallito4, "Szamlazo");
    EXPECT_EQ(t.PrinterSzamlaFormat, "0");
    // The file says 0 for both of these fields, and 0 is replaced by the default just as a missing
    // key would be.
    EXPECT_EQ(t.Nyomtatvany_sorkiemeles, 16777215);
    EXPECT_EQ(t.Bizonylat_sorkiemeles, 15132390);
    EXPECT_EQ(t.BoritekHelye, 1);
    EXPECT_EQ(t.BizPrint, 1);
    EXPECT_EQ(t.BoritekTalca, 1);
    EXPECT_EQ(t.komissiopolckezelesraktar, 1);
    EXPECT_EQ(t.autnyomtatottcimkesablonkod, 1);
    EXPECT_EQ(t.folyamatos_ping, 0);
    EXPECT_EQ(t.SaveDir, IniFunct::DataDir() + "save");
    // Reading also creates the folders it names, so later code can save there straight away.
    EXPECT_TRUE(QFileInfo(t.SaveDir).isDir());
    EXPECT_TRUE(QFileInfo(IniFunct::DataDir() + "FRX").isDir());
    // The information database keeps its long-standing address by default;
    // its password and the trade-card credential come from the file only.
    EXPECT_EQ(t.Maker.InfoPort, 65432);
    EXPECT_EQ(t.Maker.InfoDatabase, "ZidaZavaze_Data");
    EXPECT_EQ(t.Maker.InfoUser, "ZidaZavazeUser");
    EXPECT_EQ(t.Maker.InfoPassword, "");
    EXPECT_EQ(t.Maker.TradeCardPassword, "");
}

TEST_F(SettingsTest, PasswordsComeFromTheFileOnlyAndAMissingOneStaysMissing)
{
    // The Password key is there with nothing after it, which is a different state from the key
    // being absent; DatabasePasswordMissing tells them apart.
    write(userDir() + "Lumaro.ini",
          "[DataBase]\nHost=h\nPassword=\n[Maker]\nInfoPassword=info-titok\nTradeCardPassword=kartya-titok\n");
    ASSERT_TRUE(IniFunct::ReadSettings());
    // An empty value is a role without a password, not a missing setting.
    EXPECT_FALSE(MainTable.DatabasePasswordMissing);
    EXPECT_EQ(MainTable.Password, "");
    EXPECT_EQ(MainTable.Maker.InfoPassword, "info-titok");
    EXPECT_EQ(MainTable.Maker.TradeCardPassword, "kartya-titok");

    // Written back, a missing password is not turned into an empty one.
    write(userDir() + "Lumaro.ini", "[DataBase]\nHost=h\n");
    ASSERT_TRUE(IniFunct::ReadSettings());
    EXPECT_TRUE(MainTable.DatabasePasswordMissing);
    IniFunct::WriteSettings();
    EXPECT_FALSE(read(userDir() + "Lumaro.ini").contains("Password"));
    // The message names the full path, the section and the key, so the user can find the place to
    // correct.
    const QString message = IniFunct::MissingSettingMessage("DataBase", "Password");
    EXPECT_TRUE(message.startsWith("Hiányzó beállítás: a(z) " + userDir() + "Lumaro.ini fájl [DataBase] szakaszában "
                                   "nincs megadva a(z) Password érték."))
        << message.toStdString();
}

TEST_F(SettingsTest, HostedServersAlwaysUsePort65432)
{
    // Host and list differ in case, and the second entry follows a blank after the comma, yet they
    // must match. The port in the file, 5432, is then overridden.
    write(userDir() + "Lumaro.ini",
          "[DataBase]\nHost=Hosted2.example\nPort=5432\n[Maker]\nHostedServers=hosted1.example, hosted2.example\n");
    EXPECT_TRUE(IniFunct::ReadDatabaseSettings());
    EXPECT_EQ(MainTable.Port, "65432");
    // Puts the wrong port back, so the second reader has to apply the rule itself and cannot pass
    // on the first one's result.
    MainTable.Port = "5432";
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(MainTable.Port, "65432");
}

TEST_F(SettingsTest, AnUnreadableNumberStopsTheMachineFileButNotTheConnectionFile)
{
    write(userDir() + "Lumaro.ini", "[DataBase]\nHost=h1\n");
    const QString machine = userDir() + "Lumaro_machine_sp.ini";
    // HelpWidth holds a word where a number is expected. Values before it are taken (P1, 10, 20),
    // while those after it, HelpHeight and the ABEV section, are not reached.
    write(machine, "[Sales]\nPrinter=P1\n[HelpWin]\nHelpPosLeft=10\nHelpPosTop=20\nHelpWidth=szeles\nHelpHeight=30\n"
                   "[ABEV]\nabev_inditofajl=abev.sh\n");
    // A value different from the file's 30, so that 7 afterwards proves the field was left
    // untouched.
    MainTable.HelpHeight = 7;
    EXPECT_FALSE(IniFunct::ReadSettings());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, machine + " fájl betöltése megszakadt!");
    EXPECT_EQ(boxes[0].caption, "Betöltés hiba");
    // The connection file was still read in full, although the call as a whole returned false.
    EXPECT_EQ(MainTable.Host, "h1");
    EXPECT_EQ(MainTable.Printer, "P1");
    EXPECT_EQ(MainTable.HelpPosLeft, 10);
    EXPECT_EQ(MainTable.HelpPosTop, 20);
    EXPECT_EQ(MainTable.HelpHeight, 7);
    EXPECT_EQ(MainTable.abev_inditofajl, "");
}

TEST_F(SettingsTest, NoFilesLeaveTheConnectionEmpty)
{
    // Having no files is not an error: the result is true, and no connection defaults are filled
    // in.
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(MainTable.Host, "");
    EXPECT_EQ(MainTable.Database, "");
    EXPECT_EQ(MainTable.Port, "");
}

TEST_F(SettingsTest, FallBackFoldersAndTheWrittenCopyWinsAfterwards)
{
    // Neither file is in the per-user folder: one is found in the program folder, the other in the
    // system folder.
    write(programDir() + "Lumaro.ini", "[DataBase]\nHost=from-program-folder\n");
    write(systemDir() + "Lumaro_machine_sp.ini", "[Sales]\nPrinterCimke=Cimke\n");
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(MainTable.Host, "from-program-folder");
    EXPECT_EQ(MainTable.PrinterCimke, "Cimke");
    MainTable.Host = "corrected";
    IniFunct::WriteSettings();
    // Cleared so that the corrected host can come from a file alone. The program folder still
    // holds the old one, so the written copy has to be preferred.
    MainTable = IniFunct::TMainTable{};
    EXPECT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(MainTable.Host, "corrected");
    EXPECT_EQ(MainTable.PrinterCimke, "Cimke");
}

TEST_F(SettingsTest, WritingTwiceGivesTheSameFilesKeepsUnknownSectionsAndHidesThePassword)
{
    write(userDir() + "Lumaro.ini", "[test]\nsql_debug=1\n[DataBase]\nHost=h\nPassword=titok\n[Sales]\nOld=x\n");
    write(userDir() + "Lumaro_machine_sp.ini",
          "[Archive]\nszamla_archiv_konyvtar=/arch\n[Save]\nSaveDir=/old\n[HelpWin]\nStale=1\n");
    ASSERT_TRUE(IniFunct::ReadSettings());
    EXPECT_EQ(MainTable.SqlDebug, 1);
    EXPECT_EQ(MainTable.szamla_archiv_konyvtar, "/arch");
    MainTable.TestedVersion = "0.10";
    IniFunct::WriteSettings();
    // Snapshots after the first save. Reading and saving again must give the same bytes, or the
    // files would drift with each save.
    const QByteArray conn1 = read(userDir() + "Lumaro.ini");
    const QByteArray mach1 = read(userDir() + "Lumaro_machine_sp.ini");
    ASSERT_TRUE(IniFunct::ReadSettings());
    IniFunct::WriteSettings();
    EXPECT_EQ(read(userDir() + "Lumaro.ini"), conn1);
    EXPECT_EQ(read(userDir() + "Lumaro_machine_sp.ini"), mach1);
    EXPECT_TRUE(conn1.contains("[test]\nsql_debug=1\n"));
    // Sections the program writes are replaced as a whole, so the stray keys Old and Stale vanish,
    // while the sections test and Archive are carried over.
    EXPECT_FALSE(conn1.contains("Old=x"));
    EXPECT_TRUE(conn1.contains("[Sales]\nTestedVersion=0.10\n"));
    EXPECT_TRUE(mach1.contains("[Archive]\nszamla_archiv_konyvtar=/arch\n"));
    EXPECT_FALSE(mach1.contains("[Save]\n"));
    EXPECT_FALSE(mach1.contains("Stale"));
    // SaveDir is stored under a section named after the program folder, in place of the plain Save
    // section.
    EXPECT_TRUE(mach1.contains(("[Save_" + programDir() + "]\nSaveDir=").toUtf8()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(userDir() + "Lumaro.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, AMachineFileKeepingAPasswordIsWrittenForItsOwnerAlone)
{
    // The mail server's password, and the Firebird migration's that its
    // window keeps there: a settings save never makes either readable.
    const struct {
        const char* text;
        unsigned mode;
    } cases[] = {
        {"[Mail]\nHost=smtp.example\nUser=kuldo\nPassword=Titok;42\n", 0600u},
        {"[FirebirdImport]\nPort=3355\nUser=SYSDBA\nPassword=Titok;42\n", 0600u},
        {"[FirebirdImport]\nPort=3355\nUser=SYSDBA\nPassword=\n", 0644u},
    };
    // The mode follows from the content: a password with a value gives 0600, an empty one leaves
    // the 0644 the file had.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write(userDir() + "Lumaro.ini", "[DataBase]\nHost=h\n");
        const QString machine = userDir() + "Lumaro_machine_sp.ini";
        write(machine, c.text);
        // Starts each case at 0644, so a 0600 afterwards can only come from the save.
        ASSERT_TRUE(QFile::setPermissions(machine, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                       | QFile::ReadOther));
        ASSERT_TRUE(IniFunct::ReadSettings());
        // The password contains a semicolon, and the section is compared as raw text, so it must
        // be written back neither quoted nor cut off.
        IniFunct::WriteSettings();
        // The section survives the rewrite and the file is the owner's alone.
        EXPECT_TRUE(read(machine).contains(c.text));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(machine).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
}

TEST(CommandLine, SwitchesAreUpperCasedAndEuCodesListed)
{
    IniFunct::InitGlobalLists();
    IniFunct::ReadCommandLine(QStringList{"/ping", "/LocalNet", "/c_userid=anna"});
    // The whole argument is upper-cased, including the value after the equals sign: anna becomes
    // ANNA. Code that compares switches has to use capitals.
    EXPECT_EQ(IniFunct::ParamList, (QStringList{"/PING", "/LOCALNET", "/C_USERID=ANNA"}));
    EXPECT_TRUE(IniFunct::HasParam("/PING"));
    EXPECT_FALSE(IniFunct::HasParam("/LOCALSAFE"));
    // An assertion, because front() and back() on an empty list are undefined.
    ASSERT_EQ(IniFunct::EUCountryCodes.size(), 27);
    EXPECT_EQ(IniFunct::EUCountryCodes.front(), "FI");
    EXPECT_EQ(IniFunct::EUCountryCodes.indexOf("HU"), 16);
    EXPECT_EQ(IniFunct::EUCountryCodes.back(), "CY");
}
