// Copying one user's set-up onto another: one transaction, new keys, the
// report columns on the new reports, permissions without a source kept, and
// only by an administrator.

#include <gtest/gtest.h>

#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "settings/beallitas_masolas.h"
#include "settings_fixture.h"

namespace {

// The cast is the same throughout: fonok is the administrator who runs the copy, kezelo is the
// source and bea the target.
class SettingsCopy : public settingstest::SettingsTest {
protected:
    SettingsCopy() : SettingsTest("settings_copy") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The two users get different rows in each table, so that a copy which only adds, or which
        // skips a table, shows up. Reports 501 and 502 of kezelo own three item rows together;
        // report 503 of bea owns one, with the telltale size 99.
        conn().execScript(QStringLiteral(
            "INSERT INTO _buttons (userid, button, caption, menuobject) VALUES ('kezelo', 1, 'Számla', 'Szmlzs1'), "
            "  ('kezelo', 2, 'Partner', 'Partner1'), ('bea', 7, 'Régi', 'Regi1');"
            "INSERT INTO _grids (userid, formname, columnname, index, width) VALUES ('kezelo', 'TPartnerForm', 'nev', 0, 120);"
            "INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('kezelo', 'Szmlzs1', -1), ('bea', 'Regi1', -2);"
            "INSERT INTO _reports (kod, userid, reportname, page) VALUES (501, 'kezelo', 'Lista1', 2), (502, 'kezelo', 'Lista2', 3),"
            "  (503, 'bea', 'Lista1', 9);"
            "INSERT INTO _reports_items (report_kod, fieldid, fieldno, size_max) VALUES (501, 1, 1, 40), (501, 2, 2, 50),"
            "  (502, 1, 1, 60), (503, 1, 1, 99);"
            "UPDATE _setup SET datareclimit = 77, torzs_jog_munkatars_d = 0 WHERE userid = 'kezelo';"));
    }
    // Wraps a one-column query and joins its values in sorted order, so the result does not depend
    // on the order in which the database returns rows.
    QString rows(const QString& sql) { return scalar(QStringLiteral("SELECT string_agg(x, '|' ORDER BY x) FROM (") + sql + QStringLiteral(") q(x)")); }
    // Describes a user's set-up without user id or keys, so two users with the same settings give
    // the same string. One arg() call fills in all the %1 places. Reports are joined to their
    // items, so a report without items would not appear.
    QString snapshot(const QString& user)
    {
        return rows(QStringLiteral("SELECT caption FROM _buttons WHERE userid = '%1' UNION ALL "
                                   "SELECT menuitem || menuitemvisible FROM _menus WHERE userid = '%1' UNION ALL "
                                   "SELECT r.reportname || ':' || r.page || ':' || i.fieldid || '/' || i.size_max FROM _reports r "
                                   "JOIN _reports_items i ON i.report_kod = r.kod WHERE r.userid = '%1' UNION ALL "
                                   "SELECT 'limit' || datareclimit || ',' || torzs_jog_munkatars_d FROM _setup WHERE userid = '%1'")
                        .arg(user));
    }
};

TEST_F(SettingsCopy, TheTargetGetsTheSourcesSetUpUnderNewKeysAndTheSourceStays)
{
    const QString source = snapshot(QStringLiteral("kezelo"));
    // count() returns the first value as a number, which serves here to read a key.
    const int setupKod = count(QStringLiteral("SELECT kod FROM _setup WHERE userid = 'kezelo'"));
    settings::BeallitasMasolas copy(conn());
    ASSERT_TRUE(copy.masol(QStringLiteral("fonok"), QStringLiteral("kezelo"), QStringLiteral("bea")));
    // Equality also proves that bea's earlier button, menu entry and report are gone, since any
    // leftover would lengthen her string.
    EXPECT_EQ(snapshot(QStringLiteral("bea")), source);
    EXPECT_EQ(snapshot(QStringLiteral("kezelo")), source);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _grids WHERE userid = 'bea' AND width = 120")), 1);
    // new keys: the items hang on the target's reports, none on the source's
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _reports_items i JOIN _reports r ON r.kod = i.report_kod "
                                   "WHERE r.userid = 'bea'")), 3);
    // The source keeps its own items, two on report 501 and one on 502; they are copied, not
    // moved.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _reports_items WHERE report_kod IN (501, 502)")), 3);
    // The item of the replaced report must go with it, or it would be left pointing at a report of
    // the old set-up.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _reports_items WHERE report_kod = 503")), 0);
    EXPECT_NE(count(QStringLiteral("SELECT kod FROM _setup WHERE userid = 'bea'")), setupKod);
    // Her earlier row is replaced: a second one would make the settings of this user ambiguous.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'bea'")), 1);
}

TEST_F(SettingsCopy, PermissionsFollowTheSourceAndARowWithoutSourceKeepsItsValue)
{
    exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'A', 1, 1), (2, 'B', 1, 1), (3, 'C', 1, 1)"));
    // Employee 902 is the source and 903 the target. The updates count on permission rows being
    // there for both as soon as the warehouses are inserted.
    exec(QStringLiteral("UPDATE _raktar_engedely SET engedelyezett = 0 WHERE munkatars_kod = 902 AND raktar_kod = 1"));
    exec(QStringLiteral("UPDATE _raktar_engedely SET engedelyezett = 0 WHERE munkatars_kod = 903 AND raktar_kod = 3"));
    exec(QStringLiteral("DELETE FROM _raktar_engedely WHERE munkatars_kod = 902 AND raktar_kod = 3"));
    ASSERT_TRUE(settings::BeallitasMasolas(conn()).masol(QStringLiteral("fonok"), QStringLiteral("kezelo"), QStringLiteral("bea")));
    // Warehouse 1 takes the source's 0 and warehouse 2 its 1. For warehouse 3 the source row was
    // deleted above, so the target's own 0 stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT raktar_kod || '=' || engedelyezett FROM _raktar_engedely WHERE munkatars_kod = 903")),
              "1=0|2=1|3=0");
    // A missing source row must not turn into a NULL permission through the join.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _raktar_engedely WHERE engedelyezett IS NULL")), 0);
}

TEST_F(SettingsCopy, NothingHappensForTheSameOrAnEmptyUser)
{
    const QString before = snapshot(QStringLiteral("kezelo"));
    settings::BeallitasMasolas copy(conn());
    // These cases return false instead of throwing. The administrator is the acting user in all
    // three, so it is not the rights check that stops them.
    EXPECT_FALSE(copy.masol(QStringLiteral("fonok"), QStringLiteral("kezelo"), QStringLiteral("kezelo")));
    EXPECT_FALSE(copy.masol(QStringLiteral("fonok"), QString(), QStringLiteral("bea")));
    EXPECT_FALSE(copy.masol(QStringLiteral("fonok"), QStringLiteral("kezelo"), QString()));
    EXPECT_EQ(snapshot(QStringLiteral("kezelo")), before);
}

TEST_F(SettingsCopy, OnlyAnAdministratorCopiesAndARefusalWritesNothing)
{
    const QString target = snapshot(QStringLiteral("bea"));
    // Neither owning the source nor owning the target is enough, and senki is turned away with the
    // same message.
    for (const char* user : {"kezelo", "bea", "senki"}) {
        try {
            settings::BeallitasMasolas(conn()).masol(QLatin1String(user), QStringLiteral("kezelo"), QStringLiteral("bea"));
            ADD_FAILURE() << user << " copied";
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), "Nincs jogosultsága ehhez a művelethez!");
        }
        EXPECT_EQ(snapshot(QStringLiteral("bea")), target) << user;
        // The connection is shared with whatever runs next, so a refusal may not leave a
        // transaction open on it.
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(SettingsCopy, AFailureHalfWayLeavesTheTargetAsItWas)
{
    // Makes every insert into _setup fail, so the copy breaks off at that table whatever it has
    // done to the others.
    conn().execScript(QStringLiteral("CREATE FUNCTION fail_setup() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$ BEGIN RAISE EXCEPTION 'no'; END $$;"
                        "CREATE TRIGGER fail_setup BEFORE INSERT ON _setup FOR EACH ROW EXECUTE FUNCTION fail_setup()"));
    const QString target = snapshot(QStringLiteral("bea"));
    EXPECT_THROW(settings::BeallitasMasolas(conn()).masol(QStringLiteral("fonok"), QStringLiteral("kezelo"),
                                                          QStringLiteral("bea")),
                 platform::db::DbError);
    // PostgreSQL rejects queries in a failed transaction until it is rolled back. That this query
    // runs at all shows the rollback has happened, and its result shows bea's old rows are back.
    EXPECT_EQ(snapshot(QStringLiteral("bea")), target);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _buttons WHERE userid = 'bea'")), 1);
}

} // namespace
