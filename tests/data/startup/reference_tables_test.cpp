/*
 * Checks how whs_tabla_teszt fills the wsh_co_ tables of the firm database from a second,
 * reference database. The fixture makes its own copy of that database, points the Maker settings
 * at it and opens both connections; the tests then alter either side through plain sessions, run
 * the copy and compare counts, texts and sequences. The last test goes through the whole
 * DataModuleCreate instead, so it closes both connections first and hands the reference server
 * over in the ini file.
 */
#include "data/dm_connection.h"
#include "startup_fixture.h"
#include "support/info_copy.h"

using IniFunct::MainTable;

namespace {

// The stand-in's copy, with the settings pointing at it.
class InfoDatabase : public testsupport::InfoCopy {
public:
    InfoDatabase() : InfoCopy("startup_info") {}
    // Writes to the process-wide MainTable, so it has to run after anything that resets that
    // table.
    void pointSettingsHere()
    {
        const auto& s = testsupport::serverParams();
        MainTable.Maker.InfoHost = QString::fromStdString(s.host);
        MainTable.Maker.InfoPort = std::stoi(s.port);
        MainTable.Maker.InfoDatabase = QString::fromStdString(session().database().name());
        MainTable.Maker.InfoUser = QString::fromStdString(s.user);
        MainTable.Maker.InfoPassword = QString::fromStdString(s.password);
    }
};

class ReferenceTables : public StartupTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it creates dm and replaces MainTable with a fresh
        // value, which would wipe the Maker settings written on the next line.
        StartupTest::SetUp();
        info.pointSettingsHere();
        SetConnectionParams(*dm, testsupport::connectionParams(database().name()));
        mainConnectionOf(*dm).connect();
        SetInfoConnectionParams(*dm, InfoConnectionParams());
        infoConnectionOf(*dm).connect();
    }
    // Outlives the data module: TearDown resets dm before the members of the fixture are
    // destroyed.
    InfoDatabase info;
};

} // namespace

TEST_F(ReferenceTables, OnlyEmptyTablesAreCopiedAndOnlyTheirSequencesReset)
{
    // With one row of its own the county table is not empty, so the copy must pass it by: its
    // count stays 1 and its sequence stays at 500.
    sql("INSERT INTO wsh_co_county (cty_code, cty_name) VALUES ('XX', 'Saját megye')");
    sql("SELECT setval('wsh_co_county_cty_id_seq', 500)");
    // The doubled quote is one quote in the data, which must survive the copy, as must the
    // fraction. The explicit id 77 is what the firm's city sequence has to show afterwards.
    info.session().scalar("INSERT INTO wsh_co_city (cit_id, cit_zip, cit_name, cit_lat) VALUES (77, '1234', 'Pest''i', 47.125)");

    dm->whs_tabla_teszt();
    // Kept for the second run below, when the reference database holds one city more than this.
    const std::string cities = info.count("wsh_co_city");
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_city"), cities);
    EXPECT_EQ(sql("SELECT cit_name || ' ' || cit_lat FROM wsh_co_city WHERE cit_id = 77"), "Pest'i 47.125");
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_country"), info.count("wsh_co_country"));
    EXPECT_EQ(sql("SELECT ctr_name_en FROM wsh_co_country WHERE ctr_country_code = 'CI'"), "Côte d'Ivoire");
    EXPECT_EQ(sql("SELECT ctr_name FROM wsh_co_country WHERE ctr_country_code = 'HU'"), "Magyarország");
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_county"), "1");
    EXPECT_EQ(sql("SELECT last_value FROM wsh_co_county_cty_id_seq"), "500");
    EXPECT_EQ(sql("SELECT last_value FROM wsh_co_city_cit_id_seq"), "77");
    EXPECT_EQ(sql("SELECT last_value FROM wsh_co_country_ctr_id_seq"),
              info.session().scalar("SELECT max(ctr_id) FROM wsh_co_country"));
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_right"), "4");
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_township"), "2");

    // the second start copies nothing
    info.session().scalar("INSERT INTO wsh_co_city (cit_id, cit_name) VALUES (78, 'Új')");
    dm->whs_tabla_teszt();
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_city"), cities);
}

TEST_F(ReferenceTables, AFailingRowLeavesItsTableEmptyForTheNextStart)
{
    // As text the column can hold a word for a weight, so the bad row gets into the reference
    // database and fails only when it is written to the firm's table. The good rows of that table
    // must not stay behind either: the expected count is 0, while the other tables are still
    // filled.
    info.session().scalar("ALTER TABLE wsh_co_right ALTER rig_weight TYPE text");
    info.session().scalar("INSERT INTO wsh_co_right (rig_id, rig_name, rig_weight) VALUES (9, 'tanya', 'nehéz')");
    dm->whs_tabla_teszt();
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_right"), "0");
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_city"), info.count("wsh_co_city"));
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_township"), "2");

    // Because the failed table was left empty, the next run takes it up again and brings over the
    // four remaining rows.
    info.session().scalar("DELETE FROM wsh_co_right WHERE rig_id = 9");
    dm->whs_tabla_teszt();
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_right"), "4");
}

TEST_F(ReferenceTables, TheStartCopiesThemAndGoesOnWhenTheStandInIsDown)
{
    // A main connection that is still open would end DataModuleCreate with LeftConnected.
    mainConnectionOf(*dm).disconnect();
    infoConnectionOf(*dm).disconnect();
    writeConnectionFile();
    // writeConnectionFile stores no Info keys. Loading the file before adding them keeps the
    // entries it has already written.
    platform::ini::IniFile ini(userDir() + "Lumaro.ini");
    ASSERT_TRUE(ini.load());
    const auto& s = testsupport::serverParams();
    ini.setValue("Maker", "InfoHost", QString::fromStdString(s.host));
    ini.setValue("Maker", "InfoPort", QString::fromStdString(s.port));
    ini.setValue("Maker", "InfoDatabase", MainTable.Maker.InfoDatabase);
    ini.setValue("Maker", "InfoUser", QString::fromStdString(s.user));
    ini.setValue("Maker", "InfoPassword", QString::fromStdString(s.password));
    ini.save(true);
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_city"), info.count("wsh_co_city"));
    EXPECT_FALSE(infoConnectionOf(*dm).isConnected());

    // Emptied so that the next start has something to copy; the count staying at 0 then shows that
    // the copy failed while the start still ended as Connected.
    sql("DELETE FROM wsh_co_city");
    ini.setValue("Maker", "InfoPort", "1"); // nothing listens
    ini.save(true);
    mainConnectionOf(*dm).disconnect();
    EXPECT_EQ(dm->DataModuleCreate(), TDMStartOutcome::Connected);
    EXPECT_EQ(sql("SELECT count(*) FROM wsh_co_city"), "0");
}
