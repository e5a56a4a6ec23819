// The audit-log list: period, user and a literal text at the start of the
// description or category.

#include <gtest/gtest.h>

#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "settings/admin/tools/audit_log_list.h"
#include "support/firm_fixture.h"

namespace {

// Seeds seven log rows once for the suite, runs the audit-log list over them and compares the
// descriptions it returns, order included. The seeded texts hold a quote, a percent sign and an
// underscore, so a filter that took the typed text as SQL or as a pattern would return other rows.
// Each call of run() builds a new list and reads its query to the end. The login in
// IniFunct::MainTable outlives a single test, so the one that changes it sets it to the
// administrator again.
class AuditLogList : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // The log is emptied first, so rows already in the database cannot turn up in the expected
        // lists.
        openDatabase("audit_log",
                     QStringLiteral(
                         "DELETE FROM _masterlog;\n"
                         "INSERT INTO munkatars (kod, nev, userid) VALUES (901, 'Kovács Anna', 'anna'), (902, 'Béla', 'bela');\n"
                         "INSERT INTO _masterlog (datum, ido, felhasznalo, muvelet, leiras) VALUES"
                         " ('2024-03-01', '10:00', 'anna', 'MUNKATÁRS', 'új munkatárs'),"
                         " ('2024-03-02', '09:00', 'bela', 'PARTNER', 'O''Brien felvéve'),"
                         " ('2024-03-02', '08:00', 'anna', 'PARTNER', '50% kedvezmény'),"
                         " ('2024-03-03', '08:00', 'anna', 'PARTNER', '50 forint'),"
                         " ('2024-03-04', '08:00', 'bela', 'TÉTEL', 'a_b kód'),"
                         " ('2024-03-04', '09:00', 'bela', 'TÉTEL', 'axb kód'),"
                         " ('2024-04-01', '08:00', 'anna', 'MUNKATÁRS', 'később');\n"));
    }

    static QStringList run(const settings::AuditLogFilter& f)
    {
        settings::AuditLogList list(dm());
        list.run(f, QString());
        TZReadOnlyQuery& q = list.query();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("leiras")).asString();
        return out;
    }
};

TEST_F(AuditLogList, FiltersByPeriodUserAndLiteralText)
{
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    struct Case {
        int user;
        QString text;
        QStringList expected;
    };
    // User 0 means no user filter; 901 and 902 are munkatars codes, while the log stores the
    // userid. Rows come by date, then time: '50% kedvezmény' (08:00) precedes 'O'Brien felvéve'
    // (09:00) although it was inserted later. As a pattern, "50%" would also find '50 forint',
    // "a_b" also 'axb kód', and "_" all six March rows. "MUNK" matches through the category, since
    // 'új munkatárs' does not start with it.
    const Case cases[] = {
        {0, {}, {"új munkatárs", "50% kedvezmény", "O'Brien felvéve", "50 forint", "a_b kód", "axb kód"}},
        {901, {}, {"új munkatárs", "50% kedvezmény", "50 forint"}},
        {0, "MUNK", {"új munkatárs"}},
        {0, "O'B", {"O'Brien felvéve"}},
        {0, "50%", {"50% kedvezmény"}},
        {0, "a_b", {"a_b kód"}},
        {0, "_", {}},
        {902, "PART", {"O'Brien felvéve"}},
        {0, "munk", {}}, // as the database compares: case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(run({from, to, c.user, c.text}), c.expected) << c.user << " " << c.text.toStdString();
    // A period whose first day is after its last lists nothing.
    EXPECT_TRUE(run({to, from, 0, {}}).isEmpty());
}

TEST_F(AuditLogList, OnlyASuperuserAsTheDatabaseSaysNowReadsTheLog)
{
    // "anna" has no flag; the login's memory does not count.
    for (const bool remembered : {false, true}) {
        IniFunct::MainTable.UserId = QStringLiteral("anna");
        IniFunct::MainTable.UserSuperuser = remembered ? 1 : 0;
        settings::AuditLogList list(dm());
        EXPECT_THROW(list.run({QDate(2024, 3, 1), QDate(2024, 3, 31), 0, {}}, QString()), platform::UserError);
    }
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
}

TEST_F(AuditLogList, StatementKeepsItsLinesAndBindsEveryValue)
{
    // Code 901 has to arrive as the bound userid 'anna'. The typed quote may sit in the parameters
    // but not in the SQL text.
    const settings::AuditLogQuery q = settings::BuildAuditLogQuery(dm(), {QDate(2024, 3, 1), QDate(2024, 3, 31), 901, "O'B"});
    ASSERT_EQ(q.lines.size(), 11);
    EXPECT_EQ(q.lines[7], "   and  (felhasznalo = :felhasznalo)");
    EXPECT_EQ(q.lines[8], "   and ( (leiras LIKE :szoveg) or (muvelet LIKE :szoveg) )");
    EXPECT_EQ(q.params.value("felhasznalo").toString(), "anna");
    EXPECT_FALSE(q.sql().contains("O'B"));
    const QString line = settings::AuditLogFilterLine({QDate(2024, 3, 1), QDate(2024, 3, 31), 901, "x"}, "Kovács Anna");
    EXPECT_TRUE(line.contains("Időszak: 2024.03.01. - 2024.03.31.")) << line.toStdString();
    EXPECT_LT(line.indexOf("Ügyintéző: Kovács Anna"), line.indexOf("Szöveges szűrő: x"));
}

} // namespace
