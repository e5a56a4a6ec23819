/*
 * Checks how reference tables are copied from an info database into a firm's own database, and how
 * small look-ups turn rows into structs. The fixture connects the data module to the info
 * database; the tests then plant rows there, run the download steps and compare the two sides. A
 * table is copied while the firm's own is empty, so what an earlier step left behind decides what
 * a later one does. The look-up test works on the firm's database alone.
 */
#include <gtest/gtest.h>

#include "support/db_params.h"
#include "support/firm_fixture.h"
#include "support/info_copy.h"
#include "data/reference_lookups.h"
#include "data/dm_connection.h"
#include "data/dm.h"

namespace {

using testsupport::FirmSuiteTest;
using testsupport::FirmTest;

class Downloads : public FirmTest {
protected:
    Downloads() : FirmTest("downloads") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // The parameters have to be in place before connect() below, and dm() is used after the
        // base SetUp has run. The database name comes from the info member, so the downloads read
        // the same tables the tests change.
        SetInfoConnectionParams(dm(), testsupport::connectionParams(info.session().database().name()));
        infoConnectionOf(dm()).connect();
    }
    // Gives the count as text, so it can be compared directly with info.count() once converted to
    // a std::string.
    QString local(const char* table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))); }
    testsupport::InfoCopy info{"downloads_info"};
};

TEST_F(Downloads, EachEmptyTableIsCopiedOnceWithItsSequenceSet)
{
    // The doubled quote is SQL's escape for one quote, so the stored value is Pest'i. Copying such
    // a value by pasting it unescaped into an INSERT would break the statement.
    info.session().scalar("INSERT INTO _kozterulet (kod, kozterulet) VALUES (40, 'Pest''i')");
    info.session().scalar("INSERT INTO _mpl_mol_postapontok (kod, telepules, iranyitoszam, cim, pontnev) "
                          "VALUES (9, 'Pest''i', '1111', 'O''Neill út 1.', 'MOL ''Kis''')");
    // a table the firm already filled stays as it is
    exec(QStringLiteral("INSERT INTO _mpl_postai_szolgaltatohelyek (kod, telepules) VALUES (70, 'Saját')"));

    dm().mpl_tabla_teszt();
    dm().kozterulet_teszt();
    EXPECT_EQ(local("_kozterulet").toStdString(), info.count("_kozterulet"));
    EXPECT_EQ(local("_mpl_mol_postapontok").toStdString(), info.count("_mpl_mol_postapontok"));
    EXPECT_EQ(local("_mpl_postai_szolgaltatohelyek"), "1");
    EXPECT_EQ(scalar("SELECT kozterulet FROM _kozterulet WHERE kod = 40"), "Pest'i");
    EXPECT_EQ(scalar("SELECT cim || '|' || pontnev FROM _mpl_mol_postapontok WHERE kod = 9"), "O'Neill út 1.|MOL 'Kis'");
    // 40 is the key planted above, so the sequence has to follow the copied keys. The value alone
    // does not tell whether 40 counts as used up; the insert below shows that by getting 41.
    EXPECT_EQ(scalar("SELECT last_value FROM _kozterulet_kod_seq"), "40");
    EXPECT_EQ(scalar("SELECT last_value FROM _mpl_mol_postapontok_kod_seq"), "9");
    // a new row takes the next key
    exec(QStringLiteral("INSERT INTO _kozterulet (kozterulet) VALUES ('sugárút')"));
    EXPECT_EQ(scalar("SELECT kod FROM _kozterulet WHERE kozterulet = 'sugárút'"), "41");

    // the second start copies nothing
    info.session().scalar("INSERT INTO _kozterulet (kod, kozterulet) VALUES (41, 'köz2')");
    // Both sides have gained one row since the copy, sugárút here and köz2 there, so the equal
    // counts prove little by themselves. The search for köz2 is what shows that nothing was
    // copied.
    dm().kozterulet_teszt();
    EXPECT_EQ(local("_kozterulet").toStdString(), info.count("_kozterulet"));
    EXPECT_EQ(scalar("SELECT count(*) FROM _kozterulet WHERE kozterulet = 'köz2'"), "0");
}

TEST_F(Downloads, AFailingRowLeavesItsTableEmptyAndItIsTriedAgain)
{
    // As text, the info side can hold the key x1, which the firm's column refuses.
    info.session().scalar("ALTER TABLE _kozterulet ALTER kod TYPE text");
    info.session().scalar("INSERT INTO _kozterulet (kod, kozterulet) VALUES ('x1', 'hibás')");
    // The expected log line is registered before the download that produces it.
    dialogs->expectLog(QStringLiteral("_kozterulet letöltése: ZConnection: invalid input syntax"));
    dm().kozterulet_teszt();
    // Runs after the failed download to show that one bad table does not keep the others from
    // being filled.
    dm().mpl_tabla_teszt();
    EXPECT_EQ(local("_kozterulet"), "0");
    EXPECT_EQ(local("_mpl_postai_szolgaltatohelyek").toStdString(), info.count("_mpl_postai_szolgaltatohelyek"));
    // A transaction left open by the failure would swallow the work that follows on this
    // connection.
    EXPECT_FALSE(conn().inTransaction());

    info.session().scalar("DELETE FROM _kozterulet WHERE kod = 'x1'");
    // The firm's table is still empty, which is why this call copies again instead of skipping it.
    dm().kozterulet_teszt();
    EXPECT_EQ(local("_kozterulet").toStdString(), info.count("_kozterulet"));
    // the split reads the copied kinds
    Tbontott_cim b;
    dmref::cim_bontas(mainConnectionOf(dm()), QStringLiteral("Fő utca 12."), b);
    EXPECT_EQ(b.kozterulet_nev, "Fő");
    EXPECT_EQ(b.kozterulet_jelleg, "utca");
    EXPECT_EQ(b.kozterulet_hsz, "12.");
}

TEST_F(Downloads, TheStartUpRunsBothDownloads)
{
    // Stops the test if a step is not set, before the lines below call it.
    ASSERT_TRUE(dm().StartupSteps.mpl_tabla_teszt);
    ASSERT_TRUE(dm().StartupSteps.kozterulet_teszt);
    dm().StartupSteps.mpl_tabla_teszt();
    dm().StartupSteps.kozterulet_teszt();
    EXPECT_EQ(local("_mpl_postai_szolgaltatohelyek").toStdString(), info.count("_mpl_postai_szolgaltatohelyek"));
    EXPECT_EQ(local("_kozterulet").toStdString(), info.count("_kozterulet"));
}

TEST_F(Downloads, SmallLookUps)
{
    exec(QStringLiteral("DELETE FROM wsh_co_country"));
    exec(QStringLiteral("INSERT INTO wsh_co_country (ctr_id, ctr_name) VALUES (1, 'Csehország'), (2, 'Ausztria'), "
                        "(3, 'Ciprus')"));
    // The order is by name, not by key: the keys come out as 2, 3, 1.
    EXPECT_EQ(dmref::GetCountryList_from_database(mainConnectionOf(dm())), QStringList({"Ausztria", "Ciprus", "Csehország"}));

    exec(QStringLiteral("INSERT INTO fajl_tar (kod, nev, kiterjesztes, mappa, mappa_kod, tulajdonos, "
                        "jogosultsag_olvasas, tulajdonos_userid, betoltve) VALUES "
                        "(7, 'szerződés', 'pdf', 2, 3, 4, 1, 'anna', '2026-03-05 10:20:30')"));
    TFileEgyseg f;
    f.kod = 99;
    f.nev = QStringLiteral("előző");
    dmref::GetFileEgysegInfo(mainConnectionOf(dm()), 0, f); // no key: untouched
    EXPECT_EQ(f.kod, 99);
    dmref::GetFileEgysegInfo(mainConnectionOf(dm()), 8, f); // missing: emptied
    EXPECT_EQ(f.kod, 0);
    EXPECT_EQ(f.nev, "");
    // The same struct is used for all three calls, so the values checked below replace what the
    // emptied record held.
    dmref::GetFileEgysegInfo(mainConnectionOf(dm()), 7, f);
    EXPECT_EQ(f.kod, 7);
    EXPECT_EQ(f.nev, "szerződés");
    EXPECT_EQ(f.kiterjesztes, "pdf");
    EXPECT_EQ(f.mappa, 2);
    EXPECT_EQ(f.mappa_kod, 3);
    EXPECT_EQ(f.tulajdonos, 4);
    EXPECT_EQ(f.jogosultsag_olvasas, 1);
    EXPECT_EQ(f.jogosultsag_tulaj_torles, 1); // the column's default
    EXPECT_EQ(f.tulajdonos_userid, "anna");
    EXPECT_EQ(f.betoltve, QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));

    exec(QStringLiteral("INSERT INTO folyamat_def_fej (kod, nev, felelos_kod) VALUES (5, 'Beszerzés', 12)"));
    Tfolyamat_def_fej p;
    dmref::Getfolyamat_def_fejInfo(mainConnectionOf(dm()), 5, p);
    EXPECT_EQ(p.kod, 5);
    EXPECT_EQ(p.nev, "Beszerzés");
    EXPECT_EQ(p.felelos_kod, 12);
    dmref::Getfolyamat_def_fejInfo(mainConnectionOf(dm()), 6, p);
    EXPECT_EQ(p.kod, 0);
    EXPECT_EQ(p.nev, "");
}

} // namespace
