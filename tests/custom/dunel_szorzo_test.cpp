// The category multipliers: a lower level follows the current categories of
// every level above it, the placeholder is refused silently, the category
// rights refuse with their message, an empty web-shop name is filled, a
// re-read keeps the category and leaves a pending edit alone, and only a
// superuser runs the database's function, once.

#include <gtest/gtest.h>

#include "custom/categories/dunel_szorzo.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

class DunelTest : public testsupport::FirmTest {
protected:
    DunelTest() : FirmTest("custom_dunel") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod, dunel_szorzo) VALUES "
             "(911, 1, 'Alma', 0, 0, 1), (912, 1, 'Barack', 0, 0, 1), "
             "(921, 2, 'Nyári', 0, 911, 1), (922, 2, 'Téli', 0, 0, 1), "
             "(931, 3, 'Piros', 0, 911, 1.5), (932, 3, 'Sárga', 0, 912, 1), (933, 3, 'Zöld', 0, 921, 1), (934, 3, 'Lila', 0, 0, 1)");
        setSuperuser(true);
    }
    static QStringList nevek(TZQuery& q)
    {
        QStringList out;
        const int rec = q.recNo();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("lang_0000040e")).asString();
        q.setRecNo(rec);
        return out;
    }
    static void ra(TZQuery& q, int kod) { ASSERT_TRUE(q.locate(QStringLiteral("kod"), kod)); }
};

TEST_F(DunelTest, LowerLevelsFollowEveryLevelAbove)
{
    DunelSzorzo d(dm(), conn());
    d.open();
    ra(d.Fajta(1), 911);
    // Level 3 chained to level 1's current category whatever level 2 shows.
    for (int kod2 : {921, 922}) {
        ra(d.Fajta(2), kod2);
        const QStringList l = nevek(d.Fajta(3));
        EXPECT_TRUE(l.contains(QStringLiteral("Piros"))) << kod2;
        EXPECT_EQ(l.first(), QStringLiteral("< üres >")) << kod2;
        EXPECT_TRUE(l.contains(QStringLiteral("Lila"))) << kod2;
        EXPECT_FALSE(l.contains(QStringLiteral("Sárga"))) << kod2;
        EXPECT_EQ(l.contains(QStringLiteral("Zöld")), kod2 == 921) << kod2;
    }
    // A re-read keeps the category still listed.
    ra(d.Fajta(3), 931);
    ra(d.Fajta(2), 921);
    EXPECT_EQ(d.AktualisKod(3), 931);
    d.Frissit();
    EXPECT_EQ(d.AktualisKod(1), 911);
    EXPECT_EQ(d.AktualisKod(3), 931);
    // Moving level 1 drops it.
    ra(d.Fajta(1), 912);
    EXPECT_FALSE(nevek(d.Fajta(3)).contains(QStringLiteral("Piros")));
    EXPECT_TRUE(nevek(d.Fajta(3)).contains(QStringLiteral("Sárga")));
}

TEST_F(DunelTest, PlaceholderRightsAndWebName)
{
    DunelSzorzo d(dm(), conn());
    d.open();
    ASSERT_TRUE(d.UresSor(1));
    EXPECT_THROW(d.Modositas(1), platform::db::SilentAbort);
    EXPECT_THROW(d.Torles(1), platform::db::SilentAbort);
    EXPECT_FALSE(d.Folyamatban());

    exec("UPDATE _setup SET torzs_jog_fajta_e = 0, torzs_jog_fajta_d = 0, torzs_jog_fajta_i = 0");
    ra(d.Fajta(1), 911);
    for (const auto& op : {std::function<void()>([&] { d.Modositas(1); }), std::function<void()>([&] { d.Torles(1); }),
                           std::function<void()>([&] { d.Uj(1); })}) {
        try {
            op();
            ADD_FAILURE() << "not refused";
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        }
    }
    EXPECT_FALSE(d.Folyamatban());
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE kod = 911"), 1);

    exec("UPDATE _setup SET torzs_jog_fajta_e = 1");
    d.Modositas(1);
    EXPECT_TRUE(d.Folyamatban(1));
    d.Fajta(1).fieldByName(QStringLiteral("dunel_szorzo")).setAsDecimal(platform::Decimal(2));
    // A pending edit stays through a re-read.
    d.DataFrissit(1);
    EXPECT_TRUE(d.Folyamatban(1));
    d.Rogzites(1);
    EXPECT_FALSE(d.Folyamatban());
    EXPECT_EQ(scalar("SELECT webboltban_nev FROM tetel_fajtak WHERE kod = 911"), QStringLiteral("Alma"));
    EXPECT_EQ(scalar("SELECT dunel_szorzo::numeric(6,2)::text FROM tetel_fajtak WHERE kod = 911"), QStringLiteral("2.00"));
    // A web name of its own stays.
    exec("UPDATE tetel_fajtak SET webboltban_nev = 'Almák' WHERE kod = 911");
    d.Frissit();
    d.Modositas(1);
    d.Rogzites(1);
    EXPECT_EQ(scalar("SELECT webboltban_nev FROM tetel_fajtak WHERE kod = 911"), QStringLiteral("Almák"));
    // Giving up an edit.
    d.Modositas(1);
    d.Fajta(1).fieldByName(QStringLiteral("dunel_szorzo")).setAsDecimal(platform::Decimal(9));
    d.VisszavonasMind();
    EXPECT_FALSE(d.Folyamatban());
    EXPECT_EQ(scalar("SELECT dunel_szorzo::numeric(6,2)::text FROM tetel_fajtak WHERE kod = 911"), QStringLiteral("2.00"));
}

TEST_F(DunelTest, RefreshRunsTheFunctionOnceForSuperusersOnly)
{
    exec("CREATE TABLE teszt_hivas (n integer)");
    exec("CREATE OR REPLACE FUNCTION dunel_szorzo_refresh() RETURNS void LANGUAGE sql AS "
         "'INSERT INTO teszt_hivas VALUES (1)'");
    DunelSzorzo d(dm(), conn());
    d.Aktualizalas();
    EXPECT_EQ(count("SELECT count(*) FROM teszt_hivas"), 1);
    // A plain user, and an administrator demoted since the login (the
    // database's flag decides): refused, nothing run.
    for (const bool remembered : {false, true}) {
        setSuperuser(false);
        IniFunct::MainTable.UserSuperuser = remembered ? 1 : 0;
        try {
            d.Aktualizalas();
            ADD_FAILURE() << "not refused";
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Csak adminisztrátori joggal indítható!"));
        }
        EXPECT_EQ(count("SELECT count(*) FROM teszt_hivas"), 1);
    }
}

TEST_F(DunelTest, TheSchemasFunctionTakesNoArguments)
{
    DunelSzorzo d(dm(), conn());
    EXPECT_NO_THROW(d.Aktualizalas());
}

} // namespace
