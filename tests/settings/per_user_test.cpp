// The per-user settings: the row made on save, only the edited columns
// written and only by an administrator, the rights buttons, the rights table
// against the table's columns, and the allowed movement types and warehouses.

#include <functional>

#include <gtest/gtest.h>

#include "data/user_layouts.h"
#include "platform/core/user_error.h"
#include "settings/mukodesi_beallitasok.h"
#include "settings_fixture.h"

namespace {

// Here the user who saves and the user whose row is saved are separate arguments: ment() takes the
// acting user first, then the target.
class PerUser : public settingstest::SettingsTest {
protected:
    PerUser() : SettingsTest("settings_per_user") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Ubul gets an employee record but no _setup row, which is the state the first save has to
        // cope with.
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser) VALUES (904, 'Új Ubul', 'ubul', 0)"));
        exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (801, 'Bolt'), (802, 'Telep')"));
    }
    // Runs the call and returns the text of a UserError, or an empty string if it was not refused.
    QString refused(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const platform::UserError& e) {
            return e.text();
        }
        return {};
    }
    // Looks only at warehouses 801 and 802, so any others the fixture may bring do not disturb the
    // expected strings.
    QString allowed(int user)
    {
        return scalar(QStringLiteral("SELECT string_agg(raktar_kod::text, ',' ORDER BY raktar_kod) FROM _raktar_engedely "
                                     "WHERE munkatars_kod = $1 AND engedelyezett = 1 AND raktar_kod IN (801, 802)"),
                      {user});
    }
};

TEST_F(PerUser, SavingCreatesTheMissingRowWithOnlyTheEditedColumns)
{
    settings::MukodesiBeallitasok s(conn());
    EXPECT_TRUE(s.olvas(QStringLiteral("ubul")).isEmpty());
    // The map holds two editable columns, an empty value, and three keys that may not be written:
    // a column that is not edited here, the user id and a name that is no column. These three are
    // skipped without an error and the rest is saved.
    s.ment(QStringLiteral("fonok"), QStringLiteral("ubul"),
           {{QStringLiteral("datareclimit"), 250}, {QStringLiteral("torzs_jog_tetel_e"), 1},
            {QStringLiteral("betutipus_tablazatok"), QStringLiteral("Arial")}, {QStringLiteral("userid"), QStringLiteral("x")},
            {QStringLiteral("nincs_ilyen; DROP TABLE _setup"), 1}, {QStringLiteral("lang"), QVariant()}});
    const QVariantMap row = s.olvas(QStringLiteral("ubul"));
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value("datareclimit").toInt(), 250);
    EXPECT_EQ(row.value("torzs_jog_tetel_e").toInt(), 1);
    EXPECT_NE(row.value("betutipus_tablazatok").toString(), "Arial");
    EXPECT_TRUE(row.value("lang").isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'ubul'")), 1);
    // Saved again: the same row is updated; numbers may come as text from the boxes.
    s.ment(QStringLiteral("fonok"), QStringLiteral("ubul"),
           {{QStringLiteral("datareclimit"), QStringLiteral("500")}, {QStringLiteral("kizarolagos_raktar_kod"), QString()}});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'ubul'")), 1);
    EXPECT_EQ(s.olvas(QStringLiteral("ubul")).value("datareclimit").toInt(), 500);
    // An empty text in a number column is stored as NULL, not as 0.
    EXPECT_TRUE(s.olvas(QStringLiteral("ubul")).value("kizarolagos_raktar_kod").isNull());
    // Text that is no number stops the save with a message naming the value, and the 500 saved
    // before remains.
    EXPECT_EQ(refused([&] { s.ment(QStringLiteral("fonok"), QStringLiteral("ubul"), {{QStringLiteral("datareclimit"), "sok"}}); }),
              "Hibás számérték: sok");
    EXPECT_EQ(s.olvas(QStringLiteral("ubul")).value("datareclimit").toInt(), 500);
}

TEST_F(PerUser, OnlyAnAdministratorSavesAnyRowOwnOrAnothersAndNothingIsWritten)
{
    settings::MukodesiBeallitasok s(conn());
    // COALESCE is needed because joining a NULL with || makes the whole entry NULL, and string_agg
    // would then silently leave that user out.
    const QString before = scalar(QStringLiteral("SELECT string_agg(userid || ':' || COALESCE(datareclimit, 0) || ':' || "
                                                 "COALESCE(torzs_jog_munkatars_e, 0), ',' ORDER BY userid) FROM _setup"));
    // Six combinations, own row and foreign rows alike. Ubul has no row, so a refused save that
    // created one would add an entry to the string compared below.
    for (const char* user : {"kezelo", "bea"})
        for (const char* target : {"kezelo", "bea", "ubul"})
            EXPECT_EQ(refused([&] {
                          s.ment(QLatin1String(user), QLatin1String(target),
                                 {{QStringLiteral("datareclimit"), 5}, {QStringLiteral("torzs_jog_munkatars_e"), 1}});
                      }),
                      "Nincs jogosultsága ehhez a művelethez!")
                << user << " " << target;
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(userid || ':' || COALESCE(datareclimit, 0) || ':' || "
                                    "COALESCE(torzs_jog_munkatars_e, 0), ',' ORDER BY userid) FROM _setup")),
              before);
}

TEST_F(PerUser, SwappingTwiceRestoresZeroAndOneAndLeavesAnEmptyRightZero)
{
    // An empty right counts as 0: the first swap makes it 1 and the second 0, so it does not
    // return to empty. datareclimit sits in the map to show that columns other than rights are
    // left alone.
    QVariantMap row{{"torzs_jog_mee_i", 1}, {"torzs_jog_mee_e", 0}, {"torzs_jog_mee_d", QVariant()},
                    {"torzs_jog_projektek_statusz", 0}, {"datareclimit", 0}};
    settings::jogokFelcserelese(row);
    EXPECT_EQ(row.value("torzs_jog_mee_i").toInt(), 0);
    EXPECT_EQ(row.value("torzs_jog_mee_e").toInt(), 1);
    EXPECT_EQ(row.value("torzs_jog_mee_d").toInt(), 1);
    EXPECT_EQ(row.value("torzs_jog_projektek_statusz").toInt(), 1);
    settings::jogokFelcserelese(row);
    EXPECT_EQ(row.value("torzs_jog_mee_i").toInt(), 1);
    EXPECT_EQ(row.value("torzs_jog_mee_e").toInt(), 0);
    EXPECT_EQ(row.value("torzs_jog_mee_d").toInt(), 0);
    EXPECT_EQ(row.value("datareclimit").toInt(), 0);
    // Sets the rights to the given value whatever they held; datareclimit again keeps its 0.
    settings::mindenJog(row, 1);
    for (const char* c : {"torzs_jog_mee_i", "torzs_jog_mee_e", "torzs_jog_mee_d", "torzs_jog_projektek_statusz"})
        EXPECT_EQ(row.value(c).toInt(), 1) << c;
    EXPECT_EQ(row.value("datareclimit").toInt(), 0);
}

TEST_F(PerUser, TheRightsTableCoversEveryRightColumnOfTheTable)
{
    QStringList fromTable;
    for (const settings::TorzsJogSor& sor : settings::torzsJog()) fromTable << sor.oszlopok;
    // The backslashes make the underscores literal, as a bare underscore in LIKE matches any
    // character.
    const QStringList inDb = scalar(QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY column_name) "
                                                   "FROM information_schema.columns WHERE table_name = '_setup' "
                                                   "AND column_name LIKE 'torzs\\_jog\\_%'"))
                                 .split(u',');
    // Checked in both directions: a right column added to the database must be listed in
    // torzsJog() or named as not edited, and the list may not name a column the database lacks.
    for (const QString& c : inDb)
        EXPECT_TRUE(fromTable.contains(c) || settings::MukodesiBeallitasok::nemSzerkesztett().contains(c)) << c.toStdString();
    for (const QString& c : fromTable) EXPECT_TRUE(inDb.contains(c)) << c.toStdString();
    // removeDuplicates() returns how many entries it took out, so 0 means no right is listed
    // twice.
    EXPECT_EQ(fromTable.removeDuplicates(), 0);
}

TEST_F(PerUser, MovementTypeListsFollowTheirKindAndLink)
{
    // Only 9701 fits the invoice list. The other three differ from it in one respect each: 9702 is
    // a reversal, 9703 is out of use and 9704 has another document link.
    exec(QStringLiteral("INSERT INTO mozgasnem (kod, lang_0000040e, tipus, bizonylat_kapcsolat, sztorno, hasznalatban) VALUES "
                        "(9701, 'Számla eladás', 2, 5, 0, 1), (9702, 'Számla sztornó', 2, 5, 1, 1), "
                        "(9703, 'Régi számla', 2, 5, 0, 0), (9704, 'Nyugta eladás', 2, 3, 0, 1)"));
    settings::MukodesiBeallitasok s(conn());
    QStringList names;
    for (const auto& [kod, nev] : s.mozgasnemLista(QStringLiteral("szamla_mozgasnem"))) names << nev;
    EXPECT_TRUE(names.contains("Számla eladás"));
    EXPECT_FALSE(names.contains("Számla sztornó"));
    EXPECT_FALSE(names.contains("Régi számla"));
    EXPECT_FALSE(names.contains("Nyugta eladás"));
    // An unknown list name gives an empty list, not an error.
    EXPECT_TRUE(s.mozgasnemLista(QStringLiteral("nincs_ilyen")).empty());
}

TEST_F(PerUser, WarehousesAreAllowedAndWithdrawnAtOnceByAnAdministratorOnly)
{
    settings::MukodesiBeallitasok s(conn());
    // Without a warehouse code the call applies to all warehouses, so this clears the ground for
    // the single one allowed next.
    s.raktarEngedely(QStringLiteral("fonok"), 903, std::nullopt, false);
    EXPECT_EQ(allowed(903), "");
    s.raktarEngedely(QStringLiteral("fonok"), 903, 802, true);
    EXPECT_EQ(allowed(903), "802");
    // Counts beyond 801 and 802, so it also shows that the withdrawal above left no other
    // warehouse allowed.
    EXPECT_EQ(s.raktarEngedelyek(903, true).size(), 1u);
    s.raktarEngedely(QStringLiteral("fonok"), 903, std::nullopt, true);
    EXPECT_EQ(allowed(903), "801,802");
    EXPECT_EQ(refused([&] { s.raktarEngedely(QStringLiteral("kezelo"), 903, std::nullopt, false); }),
              "Nincs jogosultsága ehhez a művelethez!");
    EXPECT_EQ(refused([&] { s.mozgasnemEngedely(QStringLiteral("bea"), 903, std::nullopt, false); }),
              "Nincs jogosultsága ehhez a művelethez!");
    EXPECT_EQ(allowed(903), "801,802");
    // The refused movement type call would have written zeros for employee 903; none may be found.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _mozgasnem_engedely WHERE munkatars_kod = 903 AND engedelyezett = 0")), 0);
}

TEST_F(PerUser, EveryWarehouseWithdrawnLeavesARestrictedUserNone)
{
    // Switches the warehouse restriction on for the firm; the filter below is read under it.
    exec(QStringLiteral("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1"));
    settings::MukodesiBeallitasok(conn()).raktarEngedely(QStringLiteral("fonok"), 903, std::nullopt, false);
    // The filter takes the current user from these globals, not from an argument, so they have to
    // be set before the call.
    IniFunct::MainTable.UserKod = 903;
    IniFunct::MainTable.UserSuperuser = 0;
    QString condition;
    QList<QPair<QString, QVariant>> params;
    layoutsOf(dm()).get_engedelyezet_raktar_filter_sql(QStringLiteral("kod"), condition, params);
    // With nothing allowed the condition must match no row. An empty condition would lift the
    // restriction and show every warehouse.
    EXPECT_EQ(condition, " AND (False)");
}

TEST_F(PerUser, ThePartnerRestrictionNeedsAnAgent)
{
    settings::MukodesiBeallitasok s(conn());
    EXPECT_FALSE(s.uzletkotohozRendelt(903));
    // The link runs from the agent record to the employee code, so adding the agent is enough to
    // change the answer for 903.
    exec(QStringLiteral("INSERT INTO uzletkoto (nev, munkatars_kod) VALUES ('Bea ügynök', 903)"));
    EXPECT_TRUE(s.uzletkotohozRendelt(903));
}

} // namespace
