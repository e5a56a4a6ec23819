// The SQL console: the superuser's alone, read-only unless a write is
// confirmed, time-limited, and the document-number check.

#include <gtest/gtest.h>

#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "settings/maintenance/sql_service.h"
#include "support/firm_fixture.h"

namespace {

using platform::ui::DialogButton;

// The console depends on two marks of the right, the flag remembered at login and the superuser
// column in munkatars. SetUp sets both, and the tests take one or the other away.
class SqlConsole : public testsupport::FirmTest {
protected:
    SqlConsole() : FirmTest("sql_console") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 1;
        exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
        // One row with a known key, 9001, serves as the target of the writes, so text() can tell
        // whether a statement took effect.
        exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_formname, lang_object_type, lang_object) "
                            "VALUES (9001, 'eredeti', 'X', 'TBTN', 'y')"));
    }
    const QString update = QStringLiteral("UPDATE lang_text SET lang_0000040e = 'új' WHERE kod = 9001");
    QString text() { return scalar("SELECT lang_0000040e FROM lang_text WHERE kod = 9001"); }
};

TEST_F(SqlConsole, RefusedToAnyoneButASuperuser)
{
    // The table still says superuser here; the login flag alone is enough for the constructor to
    // refuse.
    IniFunct::MainTable.UserSuperuser = 0;
    EXPECT_THROW(settings::SqlService s(dm()), platform::UserError);
}

TEST_F(SqlConsole, ReadOnlyModeWritesNothing)
{
    settings::SqlService s(dm());
    // run() returns an optional result, which a reading statement fills; asString(0, 0) is its
    // first row and column.
    EXPECT_EQ(s.run(QStringLiteral("SELECT lang_0000040e FROM lang_text WHERE kod = 9001"), settings::SqlMode::ReadOnly)
                  ->asString(0, 0),
              "eredeti");
    try {
        s.run(update, settings::SqlMode::ReadOnly);
        FAIL() << "a write ran in read-only mode";
    } catch (const platform::UserError& e) {
        // Said in Hungarian, not the server's English.
        EXPECT_EQ(e.text(), settings::SqlReadOnlyMessage());
    }
    EXPECT_EQ(text(), "eredeti");
    // Neither the read nor the refused write leaves an audit row.
    EXPECT_TRUE(audit("SQL").isEmpty());
}

TEST_F(SqlConsole, EditableModeWritesOnlyAfterYesAndAudits)
{
    settings::SqlService s(dm());
    dialogs->expect(settings::SqlService::writeQuestion(), DialogButton::No);
    // An empty optional means the user said No, which differs from a statement that ran and
    // returned no rows.
    EXPECT_FALSE(s.run(update, settings::SqlMode::Editable).has_value());
    EXPECT_EQ(text(), "eredeti");
    dialogs->expect(settings::SqlService::writeQuestion(), DialogButton::Yes);
    EXPECT_TRUE(s.run(update, settings::SqlMode::Editable).has_value());
    EXPECT_EQ(text(), "új");
    // Exactly one entry, so the declined attempt was not logged.
    EXPECT_EQ(audit("SQL"), QStringList{update});
    // A reading statement asks nothing in editable mode.
    EXPECT_EQ(s.run(QStringLiteral("SELECT 1"), settings::SqlMode::Editable)->asString(0, 0), "1");
}

TEST_F(SqlConsole, ADemotedAdministratorLosesTheConsoleAtOnce)
{
    // Created while the right still holds; the refusals below therefore come from a check made in
    // each call and not from the constructor.
    settings::SqlService s(dm());
    exec(QStringLiteral("UPDATE munkatars SET superuser = 0 WHERE userid = 'teszt'"));
    // The login still remembers the right; the table decides.
    ASSERT_EQ(IniFunct::MainTable.UserSuperuser, 1);
    EXPECT_THROW(s.run(QStringLiteral("SELECT 1"), settings::SqlMode::ReadOnly), platform::UserError);
    EXPECT_THROW(s.refreshSequences(), platform::UserError);
    EXPECT_THROW(s.checkNumbers(), platform::UserError);
    EXPECT_THROW(s.openTable(QStringLiteral("lang_text"), true), platform::UserError);
    // Braces are needed: with parentheses the statement would be read as the declaration of a
    // function called dm, and nothing would be constructed.
    EXPECT_THROW(settings::SqlService{dm()}, platform::UserError);
}

TEST_F(SqlConsole, AStatementOnASecretColumnIsLoggedWithoutItsLiterals)
{
    // The cases cover the ways a literal can hide its end: a backslash-escaped quote in an E''
    // string, dollar quoting and a doubled quote. Once a secret column is named, numbers are
    // replaced as well, so kod = 1 becomes kod = ?.
    const struct {
        const char* sql;
        const char* logged;
    } cases[] = {
        {"UPDATE tulajdonos SET nav_password = 'Titok-123', nav_xmlkey1 = E'k\\'ulcs' WHERE kod = 1",
         "UPDATE tulajdonos SET nav_password = ?, nav_xmlkey1 = ? WHERE kod = ?"},
        {"UPDATE munkatars SET pass = $$x$$ WHERE userid = 'teszt'", "UPDATE munkatars SET pass = ? WHERE userid = ?"},
        {"UPDATE partner SET webbolt_password = 'a''b' WHERE kod = 5", "UPDATE partner SET webbolt_password = ? WHERE kod = ?"},
        // Nothing secret: the statement as it stands.
        {"UPDATE lang_text SET lang_0000040e = 'x' WHERE kod = 1", "UPDATE lang_text SET lang_0000040e = 'x' WHERE kod = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::SqlAuditText(QString::fromUtf8(c.sql)), QString::fromUtf8(c.logged)) << c.sql;

    settings::SqlService s(dm());
    dialogs->expect(settings::SqlService::writeQuestion(), DialogButton::Yes);
    // The same rule seen from the outside: the statement runs through the console, and its audit
    // row must not contain the password.
    s.run(QStringLiteral("UPDATE tulajdonos SET nav_password = 'Titok-123'"), settings::SqlMode::Editable);
    const QStringList logged = audit("SQL");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_FALSE(logged[0].contains("Titok-123")) << logged[0].toStdString();
}

TEST_F(SqlConsole, AnOpenedTableEditsRowByRowWithItsAuditRowAndOnlyForAnAdministrator)
{
    settings::SqlService s(dm());
    EXPECT_TRUE(s.tableNames().contains("lang_text"));
    // The name has to be that of a table; text with a second statement behind it is refused, not
    // passed on to the server.
    EXPECT_THROW(s.openTable(QStringLiteral("lang_text; DROP TABLE tetel"), true), platform::UserError);

    // Read-only: nothing can be changed.
    auto ro = s.openTable(QStringLiteral("lang_text"), false);
    EXPECT_FALSE(ro->canModify());

    auto t = s.openTable(QStringLiteral("lang_text"), true);
    ASSERT_TRUE(t->canModify());
    // Puts the cursor on the row to be changed; edit() and post() work on the current row.
    ASSERT_TRUE(t->locate(QStringLiteral("kod"), 9001));
    t->edit();
    t->fieldByName(QStringLiteral("lang_0000040e")).setAsString(QStringLiteral("táblából"));
    t->post();
    EXPECT_EQ(text(), "táblából");
    const QStringList logged = audit("SQL");
    ASSERT_EQ(logged.size(), 1);
    // The audit row names the table, the key and the changed column but not the new value, so
    // table edits cannot carry a secret into the log.
    EXPECT_EQ(logged[0], "lang_text tábla, mentés: kod=9001; oszlopok: lang_0000040e");

    // Demoted meanwhile: the next change is refused and nothing is written.
    exec(QStringLiteral("UPDATE munkatars SET superuser = 0 WHERE userid = 'teszt'"));
    // Editing may still begin after the demotion; the right is checked when post() is about to
    // write.
    t->edit();
    t->fieldByName(QStringLiteral("lang_0000040e")).setAsString(QStringLiteral("tilos"));
    EXPECT_THROW(t->post(), platform::UserError);
    // Leaves the edit state that the refused post() left open, so that the delete below is judged
    // on its own.
    t->cancel();
    EXPECT_EQ(text(), "táblából");
    EXPECT_THROW(t->deleteRecord(), platform::UserError);
    EXPECT_EQ(count("SELECT count(*) FROM lang_text WHERE kod = 9001"), 1);
    // The refused post and delete must not leave a transaction open, which would hold up the
    // statements that follow on this connection.
    EXPECT_FALSE(s.connection().inTransaction());
}

TEST_F(SqlConsole, AStatementPastTheTimeLimitIsEnded)
{
    settings::SqlService s(dm());
    // The limit is set well below the five seconds of pg_sleep, so the server has to break in.
    s.setStatementTimeout(1);
    try {
        s.run(QStringLiteral("SELECT pg_sleep(5)"), settings::SqlMode::ReadOnly);
        FAIL() << "the sleep was not ended";
    } catch (const platform::db::DbError& e) {
        // 57014 is PostgreSQL's code for a cancelled query; checking it rules out some other
        // database error.
        EXPECT_EQ(e.sqlState(), "57014");
    }
    // The console's connection goes on.
    EXPECT_EQ(s.run(QStringLiteral("SELECT 2"), settings::SqlMode::ReadOnly)->asString(0, 0), "2");
}

TEST_F(SqlConsole, NumberCheckFirstDuplicateEveryGapPrefixedNumbersAsGaps)
{
    // The invoices repeat both ...0001 and ...0003, and one number has a letter in front. The
    // single delivery note has a number without a warehouse part.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam) VALUES "
                        "(1, $1, '2024/1/0000001'), (2, $1, '2024/1/0000001'), (3, $1, '2024/1/0000003'),"
                        "(4, $1, '2024/1/0000003'), (5, $1, 'A2024/0000001'), (6, $2, '2024/0000002')"),
         {kinds::Fajta::Szamla, kinds::Fajta::Szallito});
    // The journal of issued numbers: invoices 1 to 4 for warehouse 1, number 1 without a warehouse
    // (raktar_kod 0), and delivery number 2. A journal row with no document of that number is a
    // gap.
    exec(QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod) VALUES "
                        "($1, 2024, 1, 1), ($1, 2024, 2, 1), ($1, 2024, 3, 1), ($1, 2024, 4, 1),"
                        "($1, 2024, 1, 0), ($2, 2024, 2, 0)"),
         {kinds::Fajta::Szamla, kinds::Fajta::Szallito});
    settings::SqlService s(dm());
    const settings::NumberCheck c = s.checkNumbers();
    // Only the first duplicate is reported, although ...0003 is repeated too.
    EXPECT_EQ(c.invoiceDuplicate, "2024/1/0000001");
    EXPECT_TRUE(c.deliveryDuplicate.isEmpty());
    // The prefixed invoice matches no journal row: its number is a gap.
    EXPECT_EQ(c.invoiceGaps, (QStringList{"2024/0000001", "2024/1/0000002", "2024/1/0000004"}));
    EXPECT_TRUE(c.deliveryGaps.isEmpty());
    // One message per finding, with the gaps joined by line feeds; the delivery notes have no
    // finding and add no message.
    EXPECT_EQ(settings::SqlService::numberCheckMessages(c),
              (QStringList{"szamlaszam_ismetlodes: \r2024/1/0000001",
                           "szamlaszam_kimaradas: \r2024/0000001\n2024/1/0000002\n2024/1/0000004"}));
}

TEST_F(SqlConsole, SequenceRefreshPutsNextKeysAboveTheTable)
{
    // A key given by hand does not move the sequence, which stays behind at a lower value.
    exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_formname, lang_object_type, lang_object) "
                        "VALUES (99999, 'x', 'X', 'TBTN', 'z')"));
    settings::SqlService s(dm());
    s.refreshSequences();
    // If the sequence were still below 99999, a later insert would run into the existing key.
    EXPECT_GT(count("SELECT nextval(pg_get_serial_sequence('lang_text', 'kod'))"), 99999);
}

} // namespace
