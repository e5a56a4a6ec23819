// The schema files load into an empty database and load again without error,
// and the rules of the system tables hold: single owner and settings rows,
// numbering that never repeats or overflows, the defaults a new user and the
// global settings row start with, and the permission rows that the database
// keeps for every user, warehouse and movement type.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "support/sql_session.h"
#include "support/test_database.h"

namespace {

using testsupport::execScalar;

// Owns a connection taken from libpq. PQfinish both closes the session and frees the handle, so
// the raw pointer must not be used or finished elsewhere once a Conn holds it. unique_ptr skips
// the call when it holds null. Closing a session with a transaction still open makes the server
// roll that transaction back.
struct ConnCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;

// Runs a whole file as one statement string: the server runs it in one
// transaction, as the loader does.
void loadFiles(PGconn* c, const std::string& folder)
{
    // Files run one by one in the order sourceSqlFiles returns them, so a file can build on what
    // the earlier ones created. An error undoes the failing file's own statements, but files that
    // were already loaded stay in the database.
    for (const auto& f : testsupport::sourceSqlFiles(folder)) {
        SCOPED_TRACE(f.string());
        execScalar(c, testsupport::readSourceFile(f));
    }
}

// Outcome of a statement: empty when it succeeded, otherwise the name of the
// constraint that refused it (or the error text when no constraint did).
std::string refusal(PGconn* c, const std::string& sql)
{
    // The statement runs inside whatever transaction the caller has open. If it is refused there,
    // PostgreSQL rejects further work until a ROLLBACK. A null result from PQexec needs no branch
    // of its own: libpq reports it as a fatal error with no constraint name, which gives the
    // "error: " form.
    PGresult* r = PQexec(c, sql.c_str());
    const auto st = PQresultStatus(r);
    std::string out;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The name points into memory owned by the result, so it is copied into out before PQclear
        // frees it. Inserting a second tulajdonos row with kod 2, for example, gives
        // "tulajdonos_ch1".
        const char* name = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
        out = name ? name : std::string("error: ") + PQresultErrorMessage(r);
    }
    PQclear(r);
    return out;
}

TEST(SchemaLoad, LoadsIntoAnEmptyDatabaseTwiceWithSeedRowsOnce)
{
    // Declared before the connection, so it is destroyed after it: the session is closed by the
    // time the database object goes away.
    testsupport::TestDatabase db("schema_twice", false);
    Conn c(db.connect());
    // With an empty file list loadFiles would loop over nothing and both rounds would pass without
    // loading anything.
    ASSERT_FALSE(testsupport::sourceSqlFiles("schema").empty());
    // Round 2 runs over the tables and rows left by round 1, on the same connection. Within a
    // round the schema goes first because the seed rows need its tables.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_THROW(loadFiles(c.get(), "schema"));
        ASSERT_NO_THROW(loadFiles(c.get(), "seed"));
    }
    // These counts are taken after both rounds, so 1 means that the first load created the row and
    // the second did not add another.
    EXPECT_EQ(execScalar(c.get(), "SELECT count(*) FROM tulajdonos"), "1");
    EXPECT_EQ(execScalar(c.get(), "SELECT count(*) FROM _setup_main"), "1");
    EXPECT_EQ(execScalar(c.get(), "SELECT count(*) FROM munkatars WHERE userid = 'admin' AND superuser = 1"), "1");
    // Ordering inside the aggregate makes the text depend on key_order alone, not on how the rows
    // are stored. One comparison covers the set of keys, their order and their number: a key
    // seeded twice would appear twice in the list.
    EXPECT_EQ(execScalar(c.get(), "SELECT string_agg(key_code, ',' ORDER BY key_order) FROM lang_key"),
              "0000040E,00000409,00000407");
    EXPECT_EQ(execScalar(c.get(), "SELECT count(*) FROM penzeszkoz_nevek WHERE kod = 0"), "1");
}

// One database serves the whole suite, while every test gets its own connection. Tests keep apart
// by working between BEGIN and ROLLBACK, so a new test must not commit. When a test leaves early,
// its fixture is destroyed, the connection closes and the server drops the unfinished transaction.
class SystemTables : public ::testing::Test {
protected:
    // The tests count on seeded rows being present here, such as the admin user, the owner row and
    // the global settings row.
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDatabase>("schema_system"); }
    // Runs after the last test, when the fixtures and their connections are already gone, so the
    // database is released then and not at static destruction.
    static void TearDownTestSuite() { s_db.reset(); }
    void SetUp() override { c.reset(s_db->connect()); }

    // Results come back as text, which is why numbers are compared with strings such as "1" and a
    // key from RETURNING can be appended directly to the next statement.
    std::string q(const std::string& sql) { return execScalar(c.get(), sql); }

    inline static std::unique_ptr<testsupport::TestDatabase> s_db;
    Conn c;
};

TEST_F(SystemTables, ConstraintsRefuseWhatTheyShould)
{
    struct Case {
        const char* what;
        // Runs in the same transaction just before the statement and has to succeed; an empty
        // string means that no preparation is needed.
        const char* setup;
        const char* statement;
        const char* refusedBy; // "" = accepted
    };
    // Related cases mark both sides of a rule. For type 5, counter 9999999 is accepted and
    // 10000000 is refused by szszb_max_ch1, yet type 50 may store 10000000. Number 7 of type 5 in
    // 2025 is refused a second time, but accepted with warehouse 3 or year 2026, so both belong to
    // the key. The long audit text joins 400 hashes of 32 characters with 399 spaces, 13199
    // characters in all, and must fit in leiras.
    const Case cases[] = {
        {"a second owner row", "", "INSERT INTO tulajdonos (kod) VALUES (2)", "tulajdonos_ch1"},
        {"the owner row again", "", "INSERT INTO tulajdonos DEFAULT VALUES", "tulajdonos_pkey"},
        {"a second global settings row", "", "INSERT INTO _setup_main (kod) VALUES (2)", "_setup_main_ch1"},
        {"a login name taken twice", "", "INSERT INTO munkatars (nev, userid) VALUES ('Más', 'admin')",
         "munkatars_userid_uq"},
        {"staff members without login names", "", "INSERT INTO munkatars (nev) VALUES ('Egy'), ('Kettő')", ""},
        {"a second settings row of a user", "INSERT INTO _setup (userid) VALUES ('u1')",
         "INSERT INTO _setup (userid) VALUES ('u1')", "_setup_userid_uq"},
        {"a document number handed out twice",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2025, 7)",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2025, 7)", "szszb_pkey"},
        {"the same counter in another warehouse",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2025, 7)",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod) VALUES (5, 2025, 7, 3)", ""},
        {"the same counter in the next year",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2025, 7)",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (5, 2026, 7)", ""},
        {"a journal counter beyond seven digits", "",
         "INSERT INTO szszb (bizonylat_fajta, ev, szam) VALUES (1, 2025, 10000000)", "szszb_ch1"},
        {"a last counter beyond seven digits", "",
         "INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2025, 10000000)", "szszb_max_ch1"},
        {"the largest seven-digit counter", "",
         "INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2025, 9999999)", ""},
        {"a production counter beyond seven digits", "",
         "INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (50, 2025, 10000000)", ""},
        {"a second counter row of a key, warehouse and year",
         "INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) VALUES (5, 0, 2025, 1)",
         "INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) VALUES (5, 0, 2025, 2)", "szszb_max_pkey"},
        {"a menu state stored twice", "INSERT INTO _menus (userid, menuitem) VALUES ('u1', 'Fjl1')",
         "INSERT INTO _menus (userid, menuitem) VALUES ('u1', 'Fjl1')", "_menus_userid_menuitem_uq"},
        {"a grid column stored twice",
         "INSERT INTO _grids (userid, formname, columnname) VALUES ('u1', 'TTetelForm', 'DBGridMAIN0kod')",
         "INSERT INTO _grids (userid, formname, columnname) VALUES ('u1', 'TTetelForm', 'DBGridMAIN0kod')",
         "_grids_column_uq"},
        {"a report column slot past 40", "",
         "INSERT INTO _reports_items (report_kod, fieldid) VALUES (1, 41)", "_reports_items_ch1"},
        {"a second presence row of a workstation",
         "INSERT INTO _currentip (ip, host, local_ip) VALUES ('1.2.3.4', 'gep1', '10.0.0.5')",
         "INSERT INTO _currentip (ip, host, local_ip) VALUES ('1.2.3.4', 'gep1', '10.0.0.5')",
         "_currentip_workstation_uq"},
        {"another workstation behind the same public address",
         "INSERT INTO _currentip (ip, host, local_ip) VALUES ('1.2.3.4', 'gep1', '10.0.0.5')",
         "INSERT INTO _currentip (ip, host, local_ip) VALUES ('1.2.3.4', 'gep2', '10.0.0.6')", ""},
        {"an update script recorded twice", "INSERT INTO _scriptlog (script, statusz) VALUES ('update_7.55#1.sql', 1)",
         "INSERT INTO _scriptlog (script, statusz) VALUES ('update_7.55#1.sql', 0)", "_scriptlog_script_uq"},
        {"a document phrase number used twice", "INSERT INTO bizonylat_nyelv (order_field) VALUES (90010)",
         "INSERT INTO bizonylat_nyelv (order_field) VALUES (90010)", "bizonylat_nyelv_order_field_uq"},
        {"a cash voucher direction of 2", "",
         "INSERT INTO penzeszkoz_iktato (penztar_bizonylat_irany) VALUES (2)", "penzeszkoz_iktato_ch1"},
        {"an outgoing cash voucher", "", "INSERT INTO penzeszkoz_iktato (penztar_bizonylat_irany) VALUES (-1)", ""},
        {"a billed month 13", "",
         "INSERT INTO szerzodes_szaml_idoszak (szerzodes_kod, ev, honap) VALUES (1, 2025, 13)",
         "szerzodes_szaml_idoszak_ch1"},
        {"a long audit description", "",
         "INSERT INTO _masterlog (muvelet, leiras) SELECT 'TÉTEL, EGYSÉGÁR', string_agg(md5(i::text), ' ')"
         " FROM generate_series(1, 400) i",
         ""},
        {"a warehouse permission of an unknown user", "",
         "INSERT INTO _raktar_engedely (munkatars_kod, raktar_kod) VALUES (-5, 0)",
         "_raktar_engedely_fk_munkatars_kod"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets its own transaction, so the rows of one setup cannot collide with the
        // next case, several of which insert the same key.
        q("BEGIN");
        if (*k.setup) q(k.setup);
        // Uses refusal instead of q because an error is an expected outcome here. The exact name
        // is compared, so a statement stopped by a different constraint, or by a syntax error,
        // fails the case. Nothing is committed, so a constraint deferred to commit time would not
        // show up.
        EXPECT_EQ(refusal(c.get(), k.statement), k.refusedBy);
        // ROLLBACK is accepted even after a refused statement has aborted the transaction, so the
        // connection is usable again for the next case.
        q("ROLLBACK");
    }
}

TEST_F(SystemTables, NewRowsStartWithTheDefaultsTheProgramReliesOn)
{
    // One transaction spans the inserts and all the queries below. A query that fails with an SQL
    // error would abort it and take the remaining cases down too.
    q("BEGIN");
    // The inserts name only the columns needed to find the rows again; the other values read below
    // are filled in by the database. Adding a checked column to an insert would defeat its case.
    q("INSERT INTO munkatars (nev, userid) VALUES ('Új Felhasználó', 'uj_felhasznalo')");
    q("INSERT INTO _setup (userid) VALUES ('uj_felhasznalo')");
    q("INSERT INTO naptar (userid, cim) VALUES ('uj_felhasznalo', 'Teendő')");
    q("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ('admin', 'TESZT', 'x')");
    struct Case {
        const char* what;
        const char* query;
        const char* expected;
    };
    // Some cases check several columns at once: five rights of 1 add up to 5, and names are joined
    // with a bar. A NULL in any of the columns makes the whole sum or text NULL. Queries on
    // _setup_main need no WHERE because it holds a single row. current_date is fixed at the start
    // of the transaction, so it does not change if the test runs past midnight.
    const Case cases[] = {
        // a user's first settings row: theme 1, Hungarian, 50 rows, every right
        {"theme", "SELECT color_main FROM _setup WHERE userid = 'uj_felhasznalo'", "1"},
        {"language", "SELECT lang FROM _setup WHERE userid = 'uj_felhasznalo'", "0000040E"},
        {"row limit", "SELECT datareclimit FROM _setup WHERE userid = 'uj_felhasznalo'", "50"},
        {"window titles", "SELECT showwindowtitles FROM _setup WHERE userid = 'uj_felhasznalo'", "1"},
        {"multi-language mode", "SELECT multilangmode FROM _setup WHERE userid = 'uj_felhasznalo'", "0"},
        {"may change the receipt's partner",
         "SELECT nyugta_partnermezo_modosithato FROM _setup WHERE userid = 'uj_felhasznalo'", "1"},
        {"sees purchase prices", "SELECT beszerzesiar_lathato FROM _setup WHERE userid = 'uj_felhasznalo'", "1"},
        {"master-table rights",
         "SELECT torzs_jog_tetel_i + torzs_jog_tetel_e + torzs_jog_tetel_d + torzs_jog_naptar_d"
         " + torzs_jog_projektek_statusz FROM _setup WHERE userid = 'uj_felhasznalo'",
         "5"},
        {"retail mode off", "SELECT kiskermod FROM _setup WHERE userid = 'uj_felhasznalo'", "0"},
        // the seeded global settings row, completed as the program completes it
        {"receipt title", "SELECT nyugta_cime FROM _setup_main", "Nyugta kísérő"},
        {"category level names", "SELECT fajta1_nev || '|' || fajta6_nev FROM _setup_main", "Fajta 1.|Fajta 6."},
        {"item line names", "SELECT tetel_nevsor2 || '|' || tetel_nevsor4 FROM _setup_main", "2. sor|4. sor"},
        {"item name composition", "SELECT tetel_megnevezes FROM _setup_main", "000001234"},
        {"currency", "SELECT deviza_nev FROM _setup_main", "HUF"},
        {"picture size limit", "SELECT tetel_kep_max_meret FROM _setup_main", "50"},
        {"pricing mode", "SELECT arazasimod FROM _setup_main", "1"},
        {"payment term counted from fulfilment", "SELECT fizetesi_hatarido_automatikus_szamitas FROM _setup_main",
         "2"},
        {"line references on invoices",
         "SELECT szamla_bizonylat_hivatkozas_szallito + szamla_bizonylat_hivatkozas_projektszallito FROM _setup_main",
         "2"},
        {"voucher copies and printing",
         "SELECT penztarbiz_peldanyszam + penztarbiz_ki_peldanyszam + penztarbiz_be_nyomtatas_letrejottekor"
         " + penztarbiz_ki_nyomtatas_letrejottekor FROM _setup_main",
         "4"},
        {"no letter prefix", "SELECT bizonylat_betujel_5 FROM _setup_main", ""},
        // the audit log is stamped by the server; a calendar alarm starts not due;
        // a new row is not stamped as edited, so a search for m_userid = '' finds it
        {"audit date", "SELECT datum = current_date FROM _masterlog WHERE muvelet = 'TESZT'", "t"},
        {"audit time", "SELECT ido IS NOT NULL FROM _masterlog WHERE muvelet = 'TESZT'", "t"},
        {"alarm not due", "SELECT hangjelzes_elerve FROM naptar WHERE cim = 'Teendő'", "0"},
        {"not stamped yet", "SELECT m_userid FROM munkatars WHERE userid = 'uj_felhasznalo'", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(q(k.query), k.expected);
    }
    q("ROLLBACK");
}

TEST_F(SystemTables, PermissionRowsFollowUsersWarehousesAndMovementTypes)
{
    q("BEGIN");
    // The order of these inserts matters. The warehouse and movement type exist before the new
    // user, so that user must receive rows for them, while admin was there before both and must be
    // given rows when they appear. The two directions are checked separately below.
    const std::string wh = q("INSERT INTO raktar_nevek (lang_0000040e) VALUES ('Teszt raktár') RETURNING kod");
    const std::string mt = q("INSERT INTO mozgasnem (lang_0000040e) VALUES ('Teszt mozgás') RETURNING kod");
    const std::string user = q("INSERT INTO munkatars (nev, userid) VALUES ('Teszt Elek', 'teszt') RETURNING kod");
    const std::string admin = q("SELECT kod FROM munkatars WHERE userid = 'admin'");

    // A new user gets one allowed row per real warehouse and movement type.
    EXPECT_EQ(q("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = " + user),
              q("SELECT count(*) FROM raktar_nevek WHERE kod <> 0"));
    // The expected number is read from the table, so seeding more movement types does not break
    // the check. It is at least 1 because of the row inserted above.
    EXPECT_EQ(q("SELECT count(*) FROM _mozgasnem_engedely WHERE munkatars_kod = " + user),
              q("SELECT count(*) FROM mozgasnem WHERE kod <> 0"));
    // A minimum of 1 means that no row starts with a lower value. Over no rows it would be NULL,
    // so a missing set of rows does not pass as allowed.
    EXPECT_EQ(q("SELECT min(engedelyezett) FROM _raktar_engedely WHERE munkatars_kod = " + user), "1");
    EXPECT_EQ(q("SELECT min(engedelyezett) FROM _mozgasnem_engedely WHERE munkatars_kod = " + user), "1");
    // The placeholder rows 0 get no permission rows.
    EXPECT_EQ(q("SELECT count(*) FROM _raktar_engedely WHERE raktar_kod = 0"), "0");
    // Not limited to one user, so it covers the new user as well as those already there.
    EXPECT_EQ(q("SELECT count(*) FROM _mozgasnem_engedely WHERE mozgasnem_kod = 0"), "0");
    // A new warehouse or movement type reaches the users that already existed.
    EXPECT_EQ(q("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = " + admin + " AND raktar_kod = " + wh),
              "1");
    // Exactly 1 rules out both a missing row and a duplicate for the same user and movement type.
    EXPECT_EQ(q("SELECT count(*) FROM _mozgasnem_engedely WHERE munkatars_kod = " + admin +
                " AND mozgasnem_kod = " + mt),
              "1");
    // Rows go with the user, warehouse or movement type they belong to, so
    // none of those is held back by its permission rows.
    q("DELETE FROM munkatars WHERE kod = " + user);
    // The user goes first, while the warehouse and movement type still exist, so these rows can
    // only have gone with the user.
    EXPECT_EQ(q("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = " + user), "0");
    EXPECT_EQ(q("SELECT count(*) FROM _mozgasnem_engedely WHERE munkatars_kod = " + user), "0");
    // The admin still has rows for this movement type and warehouse, so these deletes test removal
    // from the other side, with the user staying.
    q("DELETE FROM mozgasnem WHERE kod = " + mt);
    q("DELETE FROM raktar_nevek WHERE kod = " + wh);
    EXPECT_EQ(q("SELECT count(*) FROM _raktar_engedely WHERE raktar_kod = " + wh), "0");
    EXPECT_EQ(q("SELECT count(*) FROM _mozgasnem_engedely WHERE mozgasnem_kod = " + mt), "0");
    q("ROLLBACK");
}

TEST_F(SystemTables, DependentRowsGoWithTheirHeader)
{
    struct Case {
        const char* what;
        const char* parent; // returns the new key
        const char* child;  // %1 stands for the key
        const char* deleteParent;
        const char* countChildren;
    };
    const Case cases[] = {
        {"label layout objects", "INSERT INTO _cimke_fej (name) VALUES ('Polccímke') RETURNING kod",
         "INSERT INTO _cimke (fej_kod, objecttype) VALUES (%1, 'TEXT')", "DELETE FROM _cimke_fej WHERE kod = %1",
         "SELECT count(*) FROM _cimke WHERE fej_kod = %1"},
        {"printed form pages", "INSERT INTO doc_fej (nev) VALUES ('Szerződés') RETURNING kod",
         "INSERT INTO doc (fej_kod, lap) VALUES (%1, 1)", "DELETE FROM doc_fej WHERE kod = %1",
         "SELECT count(*) FROM doc WHERE fej_kod = %1"},
        {"supplier invoice VAT lines", "INSERT INTO szallitoi_szamlak (partner_kod) VALUES (0) RETURNING kod",
         "INSERT INTO szallitoi_szamlak_tetel (fej_kod, netto_vegosszeg) VALUES (%1, 100)",
         "DELETE FROM szallitoi_szamlak WHERE kod = %1", "SELECT count(*) FROM szallitoi_szamlak_tetel WHERE fej_kod = %1"},
    };
    // Works on its own copy, so the table texts stay reusable. With key 17, "WHERE kod = %1"
    // becomes "WHERE kod = 17"; the 2 is the length of the placeholder. The search restarts from
    // the beginning after each replacement, so it ends only if the key itself does not contain %1,
    // which holds for the numeric keys used here.
    auto with = [](std::string s, const std::string& key) {
        for (auto p = s.find("%1"); p != std::string::npos; p = s.find("%1")) s.replace(p, 2, key);
        return s;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        q("BEGIN");
        // The parent must be inserted first, as its generated key is what ties the child rows to
        // it.
        const std::string key = q(k.parent);
        // The same child is inserted twice, so the delete has to remove a set of rows and not just
        // one.
        q(with(k.child, key));
        q(with(k.child, key));
        // Proves that the children exist and are found by the count query; without it, the 0
        // expected after the delete could come from rows that were never stored. It stops the test
        // on failure, since the remaining steps would mean nothing.
        ASSERT_EQ(q(with(k.countChildren, key)), "2");
        q(with(k.deleteParent, key));
        EXPECT_EQ(q(with(k.countChildren, key)), "0");
        q("ROLLBACK");
    }
}

} // namespace
