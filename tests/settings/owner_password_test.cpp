// The owner firm's row (read-only columns kept, secrets write-only, only an
// administrator) and the change of one's own password.

#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/password/password.h"
#include "settings/jelszo_modositas.h"
#include "settings/tulajdonos_adatok.h"
#include "settings_fixture.h"

namespace {

// Works on the single owner row. As in the other settings tests, fonok acts as administrator,
// while kezelo and bea are ordinary users.
class Owner : public settingstest::SettingsTest {
protected:
    Owner() : SettingsTest("settings_owner") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Cleared first so that exactly one known row exists; the queries below read the table
        // without a WHERE.
        exec(QStringLiteral("DELETE FROM tulajdonos"));
        exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, adoszam, telefon, nav_password, nav_xmlkey1) "
                            "VALUES (1, 'Cég Kft.', '12345678-2-13', '1', 'nav-titok', 'kulcs-1')"));
    }
    // Mixes the cases a save has to tell apart: two read-only columns (nev1, adoszam), two
    // editable ones, a secret sent empty and a secret sent with a value.
    QVariantMap changes()
    {
        return {{QStringLiteral("nev1"), QStringLiteral("Más Kft.")}, {QStringLiteral("adoszam"), QStringLiteral("1")},
                {QStringLiteral("telefon"), QStringLiteral("06-1-555")}, {QStringLiteral("kisadozo"), 1},
                {QStringLiteral("nav_password"), QString()}, {QStringLiteral("nav_xmlkey2"), QStringLiteral("kulcs-2")}};
    }
};

TEST_F(Owner, AnAdministratorSavesTheEditableColumnsAndTheReadOnlyOnesStay)
{
    settings::TulajdonosAdatok(conn()).ment(QStringLiteral("fonok"), changes());
    // The read-only values are ignored without an error. An empty secret means "unchanged", so
    // nav-titok survives, and nav_xmlkey1, which was not sent at all, stays too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev1 || '|' || adoszam || '|' || telefon || '|' || kisadozo || '|' || nav_password "
                                    "|| '|' || nav_xmlkey1 || '|' || nav_xmlkey2 FROM tulajdonos")),
              "Cég Kft.|12345678-2-13|06-1-555|1|nav-titok|kulcs-1|kulcs-2");
    const QVariantMap read = settings::TulajdonosAdatok(conn()).olvas();
    EXPECT_EQ(read.value("nev1").toString(), "Cég Kft.");
    for (const QString& secret : settings::TulajdonosAdatok::titkos()) EXPECT_FALSE(read.contains(secret));
    // Since reading leaves the secrets out, this list of names is how a caller learns which of
    // them have a value.
    EXPECT_EQ(settings::TulajdonosAdatok(conn()).beallitottTitkok(),
              QStringList({"nav_password", "nav_xmlkey1", "nav_xmlkey2"}));
}

TEST_F(Owner, OthersAreRefusedEvenWithEveryRightAndNothingIsWritten)
{
    for (const char* user : {"kezelo", "bea"}) {
        try {
            settings::TulajdonosAdatok(conn()).ment(QLatin1String(user), changes());
            ADD_FAILURE() << user;
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), "Nincs jogosultsága ehhez a művelethez!");
        }
    }
    // The phone number is still 1 and nav_xmlkey2 is still NULL, which COALESCE turns into
    // nothing, so the whole string is "1".
    EXPECT_EQ(scalar(QStringLiteral("SELECT telefon || COALESCE(nav_xmlkey2, '') FROM tulajdonos")), "1");
}

TEST_F(Owner, SavingOnAnEmptyTableMakesTheRow)
{
    exec(QStringLiteral("DELETE FROM tulajdonos"));
    EXPECT_TRUE(settings::TulajdonosAdatok(conn()).olvas().isEmpty());
    // With no row to update, the save inserts one and gives it key 1.
    settings::TulajdonosAdatok(conn()).ment(QStringLiteral("fonok"), {{QStringLiteral("nev2"), QStringLiteral("Második")}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT kod || nev2 FROM tulajdonos")), "1Második");
}

TEST_F(Owner, TheDataModulesOwnerRowHoldsNoSecret)
{
    // The owner row belongs to the shared queries, so these have to be opened before it can be
    // asked for.
    dm().StartupSteps.OpenSharedQueries();
    ASSERT_TRUE(ownerRowOf(dm()));
    EXPECT_TRUE(ownerRowOf(dm())->findField(QStringLiteral("nev1")));
    // The login name is not counted among the secrets and stays available to the rest of the
    // program.
    EXPECT_TRUE(ownerRowOf(dm())->findField(QStringLiteral("nav_loginname")));
    for (const QString& secret : settings::TulajdonosAdatok::titkos())
        EXPECT_FALSE(ownerRowOf(dm())->findField(secret)) << secret.toStdString();
}

class Password : public settingstest::SettingsTest {
protected:
    Password() : SettingsTest("settings_password") {}
    QString hash() { return scalar(QStringLiteral("SELECT pass FROM munkatars WHERE userid = 'kezelo'")); }
    // Tries a password change for kezelo and returns the refusal text, or an empty string when the
    // change went through. Only UserError is caught; any other exception fails the test.
    QString refusal(const QString& current, const QString& n1, const QString& n2)
    {
        try {
            settings::jelszoModositas(dm(), mainConnectionOf(dm()), QStringLiteral("kezelo"), current, n1, n2);
        } catch (const platform::UserError& e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(Password, AChangeStoresAHashAndASecondChangeChecksTheNewOne)
{
    // The fixture's password for kezelo is "titok", which is the starting point of the tests here.
    EXPECT_EQ(refusal("titok", "Új-jelszó", "Új-jelszó"), "");
    EXPECT_NE(hash(), "Új-jelszó");
    EXPECT_TRUE(platform::verifyPassword("Új-jelszó", hash()));
    EXPECT_FALSE(platform::verifyPassword("titok", hash()));
    // The old password must stop working at once, so the second change is checked against the hash
    // just stored.
    EXPECT_EQ(refusal("titok", "harmadik", "harmadik"), settings::hibasJelszoText());
    // "harmadik" has eight characters, the shortest length accepted, as seven are refused below.
    EXPECT_EQ(refusal("Új-jelszó", "harmadik", "harmadik"), "");
    EXPECT_TRUE(platform::verifyPassword("harmadik", hash()));
}

TEST_F(Password, RefusalsStoreNothing)
{
    const QString before = hash();
    // The cases also fix the order of the checks. A wrong current password is reported although
    // "x" is too short as well, and a mismatch or an empty password is reported before the length.
    // "hétkar7" fills eight bytes in UTF-8 but counts as seven characters. "TITOK" shows that case
    // matters.
    struct Case {
        const char *current, *n1, *n2;
        QString message;
    } cases[] = {
        {"rossz", "x", "x", settings::hibasJelszoText()},
        {"TITOK", "x", "x", settings::hibasJelszoText()},
        {"", "x", "x", settings::hibasJelszoText()},
        {"titok", "egyik", "másik", settings::nemEgyezikText()},
        {"titok", "", "", settings::uresJelszoText()},
        // Seven characters are too few for a new password (the current, shorter
        // one still counts as current).
        {"titok", "hétkar7", "hétkar7", platform::shortPasswordText()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.current, c.n1, c.n2), c.message) << c.current << "/" << c.n1;
        // Checked after each case, so a refusal that still wrote a hash is pinned to the case that
        // caused it.
        EXPECT_EQ(hash(), before);
    }
    EXPECT_THROW(settings::jelszoModositas(dm(), mainConnectionOf(dm()), QStringLiteral("senki"), "titok", "x", "x"), platform::UserError);
}

TEST_F(Password, TheUserLookUpIsReadAgainAfterAChange)
{
    TUserInfo info;
    // The first look-up fills the copy that later calls are answered from.
    lookupsOf(dm()).GetUserInfo(QStringLiteral("kezelo"), info);
    EXPECT_EQ(info.superuser, 0);
    // Written straight to the table, so the look-up does not hear of it and goes on answering 0.
    exec(QStringLiteral("UPDATE munkatars SET superuser = 1 WHERE userid = 'kezelo'"));
    lookupsOf(dm()).GetUserInfo(QStringLiteral("kezelo"), info);
    EXPECT_EQ(info.superuser, 0); // still the run's copy
    // A successful password change discards the kept copy, and the next look-up therefore sees the
    // new superuser value.
    EXPECT_EQ(refusal("titok", "uj-jelszo", "uj-jelszo"), "");
    lookupsOf(dm()).GetUserInfo(QStringLiteral("kezelo"), info);
    EXPECT_EQ(info.superuser, 1);
}

} // namespace
