// Storno twins of movement types, the category tree print, deletions of
// partner and reference rows, and loading schema and seed more than once.

#include <gtest/gtest.h>

#include "db_helpers.h"

using schemaref::Db;
using schemaref::Rows;

namespace {

// "name|tipus|forras|cel|kapcsolat|hasznalatban" of the twin of a main movement type, "" when it has none.
std::string twinOf(Db& db, const std::string& main)
{
    // The join goes from the main row to its twin and the WHERE clause checks the way back, so a
    // pair linked on one side only counts as having no twin. The returned string therefore tests
    // both links as well as the copied columns.
    return db.scalar("SELECT t.lang_0000040e || '|' || t.tipus || '|' || t.forras_raktar || '|' || t.cel_raktar"
                     " || '|' || t.bizonylat_kapcsolat || '|' || t.hasznalatban"
                     " FROM mozgasnem t JOIN mozgasnem m ON m.kapcsolt_mozgas = t.kod"
                     " WHERE m.kod = $1::integer AND t.sztorno = 1 AND t.kapcsolt_mozgas = m.kod",
                     {main});
}

// The result is compared as text: 1 after one main row without a twin was added, 0 when the run
// only updates, relinks or removes twins.
std::string refresh(Db& db) { return db.scalar("SELECT sztorno_mozgasnem_frissites()"); }

} // namespace

// The steps build on one another in a single database: the main row made first is renamed,
// retyped, unlinked and at last deleted, so moving a step changes what the later ones expect.
TEST(StornoTwins, MadeKeptInStepAndRemovedByTheRefresh)
{
    Db db("storno_twins");
    const std::string store = db.scalar("INSERT INTO raktar_nevek (lang_0000040e) VALUES ('Központ') RETURNING kod");
    const std::string shop = db.scalar("INSERT INTO raktar_nevek (lang_0000040e) VALUES ('Bolt') RETURNING kod");
    // The target warehouse and the in-use flag are left to their column defaults, which show up as
    // the 0 and the final 1 in the twin string expected below.
    const std::string main = db.scalar("INSERT INTO mozgasnem (lang_0000040e, tipus, forras_raktar, bizonylat_kapcsolat)"
                                       " VALUES ('Bolti eladás', 2, $1::integer, 3) RETURNING kod", {store});
    EXPECT_EQ(twinOf(db, main), "") << "no twin before the refresh";
    // A result of 1 also says that the seeded main rows already had their twins; otherwise those
    // would be made and counted here too.
    EXPECT_EQ(refresh(db), "1");
    EXPECT_EQ(twinOf(db, main), "Sztornó Bolti eladás|2|" + store + "|0|3|1");

    // Both date columns are in the snapshot, so a refresh that rewrote a row with equal values but
    // moved its m_date would be noticed. Ordering by kod keeps two snapshots comparable.
    const auto snapshot = [&db] {
        return db.query("SELECT kod, lang_0000040e, tipus, forras_raktar, cel_raktar, sztorno, kapcsolt_mozgas,"
                        " c_date, m_date FROM mozgasnem ORDER BY kod");
    };
    const Rows before = snapshot();
    EXPECT_EQ(refresh(db), "0");
    EXPECT_EQ(snapshot(), before) << "a second refresh changes nothing";

    // Each expected twin includes the changes of the steps before it: the third still has type 3
    // and the shop as target from the second. The shop's code is put into the SQL text because the
    // loop binds only the main row's code.
    struct Step {
        const char* what;
        std::string sql;
        std::string twin;
    } steps[] = {
        {"a renamed main row renames its twin",
         "UPDATE mozgasnem SET lang_0000040e = 'Pult eladás' WHERE kod = $1::integer",
         "Sztornó Pult eladás|2|" + store + "|0|3|1"},
        {"type and warehouses follow", "UPDATE mozgasnem SET tipus = 3, cel_raktar = " + shop + " WHERE kod = $1::integer",
         "Sztornó Pult eladás|3|" + store + "|" + shop + "|3|1"},
        {"so does the in-use flag", "UPDATE mozgasnem SET hasznalatban = 0 WHERE kod = $1::integer",
         "Sztornó Pult eladás|3|" + store + "|" + shop + "|3|0"},
        {"a main row that lost its link gets its own twin back",
         "UPDATE mozgasnem SET kapcsolt_mozgas = 0 WHERE kod = $1::integer",
         "Sztornó Pult eladás|3|" + store + "|" + shop + "|3|0"},
    };
    // Each refresh must return 0, meaning the existing twin was updated in place. In the last step
    // the main row's link is zeroed while the twin still points to the main row, and the refresh
    // has to restore the link from that instead of making another twin.
    for (const auto& s : steps) {
        db.query(s.sql, {main});
        EXPECT_EQ(refresh(db), "0") << s.what;
        EXPECT_EQ(twinOf(db, main), s.twin) << s.what;
    }
    // This count looks only at the twin's side of the link, so it would also find a second twin
    // that the main row does not point to, which twinOf cannot see.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = $1::integer", {main}), "1");

    // The foreign names get the prefix only when they are filled in.
    db.query("UPDATE mozgasnem SET lang_00000409 = 'Counter sale', lang_00000407 = '' WHERE kod = $1::integer", {main});
    refresh(db);
    // Three cases in one row: a filled name gets the prefix, an empty one stays empty instead of
    // becoming a bare prefix, and a name that was never set stays null.
    EXPECT_EQ(db.query("SELECT lang_00000409, lang_00000407, lang_0000040c FROM mozgasnem WHERE sztorno = 1"
                       " AND kapcsolt_mozgas = $1::integer", {main}),
              (Rows{{"Reversal Counter sale", "", "<null>"}}));

    // A second workstation cannot add a second twin.
    EXPECT_EQ(db.failure("INSERT INTO mozgasnem (lang_0000040e, sztorno, kapcsolt_mozgas) VALUES ('x', 1, $1::integer)",
                         {main}),
              "23505");

    // A deleted main row's twin goes with the next refresh, unless a document still carries it.
    const std::string used = db.scalar("INSERT INTO mozgasnem (lang_0000040e, tipus) VALUES ('Selejtezés', 2) RETURNING kod");
    // The new main row has no twin until this call, and the next query reads the twin's code from
    // the main row's link.
    refresh(db);
    const std::string usedTwin = db.scalar("SELECT kapcsolt_mozgas FROM mozgasnem WHERE kod = $1::integer", {used});
    // The probe table plays the document. Its foreign key has no ON DELETE action, so PostgreSQL
    // refuses to delete a movement type that the table refers to.
    db.query("CREATE TABLE doc_probe (mozgasnem_kod integer REFERENCES mozgasnem (kod))");
    db.query("INSERT INTO doc_probe VALUES ($1::integer)", {usedTwin});
    // The deletion must not cascade to the twins, since the probe row would then make the whole
    // statement fail. Removing them is left to the refresh.
    db.query("DELETE FROM mozgasnem WHERE kod IN ($1::integer, $2::integer)", {main, used});
    // Removed twins are not part of the result, hence 0. The refresh also has to get past the twin
    // that the probe row holds without raising an error.
    EXPECT_EQ(refresh(db), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = $1::integer", {main}), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM mozgasnem WHERE kod = $1::integer", {usedTwin}), "1");
    // Seeded main rows kept their twins throughout.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM mozgasnem m WHERE m.sztorno = 0 AND m.kod <> 0 AND NOT EXISTS"
                        " (SELECT 1 FROM mozgasnem t WHERE t.sztorno = 1 AND t.kapcsolt_mozgas = m.kod"
                        " AND m.kapcsolt_mozgas = t.kod)"),
              "0");
}

TEST(CategoryTreePrint, EachCategoryFollowedByThoseChainedUnderIt)
{
    Db db("category_tree");
    // Returns the new row's key as text, ready to be passed as the parent of the next category;
    // "0" as parent means chained to nothing.
    const auto add = [&db](int level, const std::string& name, const std::string& under) {
        return db.scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lanc_kapcsolt_kod)"
                         " VALUES ($1::integer, $2, $3::integer) RETURNING kod",
                         {std::to_string(level), name, under});
    };
    const std::string drinks = add(1, "Ital", "0");
    const std::string food = add(1, "Pékáru", "0");
    const std::string bread = add(2, "Kenyér", food);
    add(4, "Bio", bread);           // level 4 straight under level 2
    add(2, "Szénsavas", drinks);
    add(3, "Akciós", "0");          // free: a tree of its own
    add(3, "Árva", "999999");       // chained to nothing that exists

    // An older run stays as it is.
    db.query("INSERT INTO _temp_tetel_fajtak (lang_0000040e, alkalom, lista_kod) VALUES ('régi', 7, 1)");
    // The old row has run number 7, so this run becomes 8. The coalesce makes the first run 1 when
    // the table is empty.
    const std::string run = db.scalar("SELECT coalesce(max(alkalom), 0) + 1 FROM _temp_tetel_fajtak");
    EXPECT_EQ(run, "8");
    db.query("DELETE FROM _temp_tetel_fajtak WHERE alkalom = $1::integer", {run});
    // Parent 0 at depth 0 asks for all the trees. The 7 is the number of categories added above;
    // the placeholder categories of the seed are not counted.
    EXPECT_EQ(db.scalar("SELECT temp_fajta_lista_feltoltes(0, 0, $1::integer)", {run}), "7");

    // Read as the print reads it: no ORDER BY of its own.
    const Rows printed = db.query("SELECT szint, fajta_kod, lang_0000040e FROM _temp_tetel_fajtak"
                                  " WHERE lang_0000040e <> '' AND alkalom = $1::integer", {run});
    // The first column is the depth in the printed tree, the second the category's own level, and
    // they part where levels are skipped: Bio is level 4 but stands at depth 3 under Kenyér.
    // Akciós and Árva are level 3 yet roots at depth 1, so a category whose parent does not exist
    // still gets printed.
    const Rows expected = {
        {"1", "1", "Ital"}, {"2", "2", "Szénsavas"},
        {"1", "1", "Pékáru"}, {"2", "2", "Kenyér"}, {"3", "4", "Bio"},
        {"1", "3", "Akciós"}, {"1", "3", "Árva"},
    };
    // Row order is part of this comparison and the query names none, so the function has to write
    // its rows in print order.
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM _temp_tetel_fajtak WHERE alkalom = $1::integer"
                        " AND tetel_fajta_kod = $2::integer", {run, bread}),
              "1");

    // A sub-tree under one category, one level deeper.
    const std::string run2 = "9";
    // Only what hangs under the given category is listed, not the category itself. The depth
    // passed in is that of the parent, so starting from 1 the child Kenyér gets 2 and Bio below it
    // gets 3.
    EXPECT_EQ(db.scalar("SELECT temp_fajta_lista_feltoltes($1::integer, 1, $2::integer)", {food, run2}), "2");
    EXPECT_EQ(db.query("SELECT szint, lang_0000040e FROM _temp_tetel_fajtak WHERE alkalom = $1::integer", {run2}),
              (Rows{{"2", "Kenyér"}, {"3", "Bio"}}));

    // With run 8 gone, one old row of run 7 and two rows of run 9 remain, so runs share the table
    // without disturbing each other.
    db.query("DELETE FROM _temp_tetel_fajtak WHERE alkalom = $1::integer", {run});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM _temp_tetel_fajtak WHERE alkalom IN (7, 9)"), "3");
}

TEST(PartnerDeletion, SubRowsGoAlongUsedReferenceRowsStay)
{
    Db db("partner_deletion");
    const std::string group = db.scalar("INSERT INTO partner_csoport (lang_0000040e) VALUES ('Viszonteladók') RETURNING kod");
    const std::string agent = db.scalar("INSERT INTO uzletkoto (nev) VALUES ('Kiss Anna') RETURNING kod");
    const std::string discount = db.scalar("INSERT INTO kedvezmeny (kedvezmeny, lang_0000040e) VALUES (5, 'Törzsvevő') RETURNING kod");
    // The payment method, group and agent named here are what make the deletions of those three
    // rows fail further down. Method 2 is not created by this test; it comes from the seed.
    const std::string partner = db.scalar(
        "INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod, partner_csoport_kod, uzletkoto_kod)"
        " VALUES ('Minta Kft.', '1111', 'Budapest', 'Fő utca 1.', 2, $1::integer, $2::integer) RETURNING kod",
        {group, agent});
    // Each of the four sub-tables gets a row, so that the zero counts at the end prove a deletion
    // and not a table that was empty all along.
    db.query("INSERT INTO partner_cimtar (partner_kod, nev, iszam, telepules, cim) VALUES ($1::integer, 'Raktár', '2000',"
             " 'Szentendre', 'Ipar út 2.')", {partner});
    db.query("INSERT INTO partner_emailtar (partner_kod, nev, email) VALUES ($1::integer, 'Nagy Péter', 'np@minta.hu')",
             {partner});
    db.query("INSERT INTO partner_bank (partner_kod, bankszamla) VALUES ($1::integer, '11111111-22222222')", {partner});
    db.query("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES ($1::integer, $2::integer)",
             {partner, discount});

    // The order of the cases matters: the refusals run while the partner still exists, and its
    // deletion then frees the group and the discount for the last two. An empty sqlstate means the
    // statement succeeds; 23505 is a unique violation, 23503 a foreign key violation and 23514 a
    // check violation.
    struct Case {
        const char* what;
        std::string sql;
        std::vector<std::string> params;
        std::string sqlstate;
    } cases[] = {
        {"a discount assigned twice", "INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES ($1::integer, $2::integer)",
         {partner, discount}, "23505"},
        {"a group partners belong to", "DELETE FROM partner_csoport WHERE kod = $1::integer", {group}, "23503"},
        {"an agent partners have", "DELETE FROM uzletkoto WHERE kod = $1::integer", {agent}, "23503"},
        {"an assigned discount", "DELETE FROM kedvezmeny WHERE kod = $1::integer", {discount}, "23503"},
        {"a payment method partners use", "DELETE FROM fizetesmod WHERE kod = $1::integer", {"2"}, "23503"},
        {"both VAT-free flags at once", "UPDATE partner SET afa_mentes_forgalom = 1, afa_mentes_forgalom_eu = 1"
                                        " WHERE kod = $1::integer", {partner}, "23514"},
        {"the partner", "DELETE FROM partner WHERE kod = $1::integer", {partner}, ""},
        {"the group once empty", "DELETE FROM partner_csoport WHERE kod = $1::integer", {group}, ""},
        {"the discount once unassigned", "DELETE FROM kedvezmeny WHERE kod = $1::integer", {discount}, ""},
    };
    for (const auto& k : cases) EXPECT_EQ(db.failure(k.sql, k.params), k.sqlstate) << k.what;

    for (const char* table : {"partner_cimtar", "partner_emailtar", "partner_bank", "partner_kedvezmeny"})
        EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM ") + table + " WHERE partner_kod = $1::integer", {partner}), "0")
            << table;
}

namespace {

// What loading the seed must leave exactly once, and what must not move.
Rows seededState(Db& db)
{
    // Every branch gives a label and a text value, so that counts, lists and sequence positions
    // fit into one UNION. The outer SELECT sorts the whole by label, which makes two states
    // comparable with ==. A sequence not yet drawn from has a null last_value and shows as '-'.
    // The twin check uses <> 1, so it catches duplicate twins as well as missing ones.
    return db.query(
        "SELECT * FROM (SELECT 'deviza HUF', count(*)::text FROM deviza WHERE nev = 'HUF'"
        " UNION ALL SELECT 'raktar 0', count(*)::text FROM raktar_nevek WHERE kod = 0"
        " UNION ALL SELECT 'partner 0', count(*)::text FROM partner WHERE kod = 0"
        " UNION ALL SELECT 'tetel 0', count(*)::text FROM tetel WHERE kod = 0"
        " UNION ALL SELECT 'fizetesmod', count(*)::text FROM fizetesmod"
        " UNION ALL SELECT 'default fizetesmod', count(*)::text FROM fizetesmod WHERE alapertelmezett = 1"
        " UNION ALL SELECT 'afa_kulcs', count(*)::text FROM afa_kulcs"
        " UNION ALL SELECT 'default afa', count(*)::text FROM afa_kulcs WHERE alapertelmezett = 1"
        " UNION ALL SELECT 'units', count(*)::text FROM mennyisegi_egyseg"
        " UNION ALL SELECT 'price kinds', count(*)::text FROM egysegarak"
        " UNION ALL SELECT 'default HUF price kind', count(*)::text FROM egysegarak"
        "   WHERE deviza_nev = 'HUF' AND alapertelmezett = 1"
        " UNION ALL SELECT 'placeholder levels', string_agg(fajta_kod::text, ',' ORDER BY fajta_kod)"
        "   FROM tetel_fajtak WHERE ures = 1 AND lang_0000040e = '< üres >'"
        " UNION ALL SELECT 'movement types', count(*)::text FROM mozgasnem"
        " UNION ALL SELECT 'mains without one twin', count(*)::text FROM mozgasnem m WHERE m.sztorno = 0 AND m.kod <> 0"
        "   AND (SELECT count(*) FROM mozgasnem t WHERE t.sztorno = 1 AND t.kapcsolt_mozgas = m.kod) <> 1"
        " UNION ALL SELECT 'sequence ' || sequencename, coalesce(last_value::text, '-')"
        "   FROM pg_sequences WHERE sequencename IN ('mozgasnem_kod_seq', 'afa_kulcs_kod_seq', 'tetel_kod_seq',"
        "     'tetel_fajtak_kod_seq', 'fizetesmod_kod_seq', 'egysegarak_kod_seq', 'partner_kod_seq')"
        ") AS allapot ORDER BY 1");
}

std::string valueOf(const Rows& rows, const std::string& key)
{
    // A label that is not in the state gives a text no count can equal, so a mistyped key fails
    // the comparison instead of passing as empty.
    for (const auto& r : rows)
        if (r.at(0) == key) return r.at(1);
    return "<missing>";
}

} // namespace

TEST(SchemaAndSeedLoading, SecondLoadChangesNothing)
{
    Db db("seed_twice");
    // The single values are checked as well as the two states compared, because a seed that was
    // wrong from the start could still be unchanged by a second load.
    const Rows once = seededState(db);
    EXPECT_EQ(valueOf(once, "deviza HUF"), "1");
    EXPECT_EQ(valueOf(once, "raktar 0"), "1");
    EXPECT_EQ(valueOf(once, "partner 0"), "1");
    EXPECT_EQ(valueOf(once, "tetel 0"), "1");
    EXPECT_EQ(valueOf(once, "default fizetesmod"), "1");
    EXPECT_EQ(valueOf(once, "default afa"), "1");
    EXPECT_EQ(valueOf(once, "default HUF price kind"), "1");
    // The list would show a doubled placeholder as a repeated level, for example 1,1,2, and a lost
    // one as a gap.
    EXPECT_EQ(valueOf(once, "placeholder levels"), "1,2,3,4,5,6");
    EXPECT_EQ(valueOf(once, "mains without one twin"), "0");

    for (const char* f : {"database/schema/02_reference.sql", "database/schema/03_items.sql",
                          "database/seed/02_reference.sql"})
        ASSERT_NO_THROW(db.script(schemaref::sourceFile(f))) << f;
    // The state includes sequence positions, so a reload that inserts nothing but still draws
    // keys, or sets a sequence back, fails here too.
    EXPECT_EQ(seededState(db), once);

    // New rows after the reload get fresh keys: the sequences stand past the seeded rows.
    EXPECT_NO_THROW(db.query("INSERT INTO mozgasnem (lang_0000040e) VALUES ('Új')"));
    EXPECT_NO_THROW(db.query("INSERT INTO afa_kulcs (afakulcs, lang_0000040e) VALUES (12, '12%')"));
    // The sequence of this table is not among those listed in seededState, so this insert is what
    // checks it.
    EXPECT_NO_THROW(db.query("INSERT INTO mennyisegi_egyseg (lang_0000040e) VALUES ('doboz')"));
}

TEST(SchemaAndSeedLoading, LoadsIntoAnEmptyDatabaseTwice)
{
    // The false argument starts without the schema and seed that the other tests find loaded. The
    // first round has to create everything in file order, the second has to accept what is already
    // there.
    Db db("seed_empty", false);
    for (int round = 0; round < 2; ++round)
        for (const char* f : {"database/schema/02_reference.sql", "database/schema/03_items.sql",
                              "database/seed/02_reference.sql"})
            ASSERT_NO_THROW(db.script(schemaref::sourceFile(f))) << f << " round " << round;
    const Rows state = seededState(db);
    EXPECT_EQ(valueOf(state, "placeholder levels"), "1,2,3,4,5,6");
    EXPECT_EQ(valueOf(state, "mains without one twin"), "0");
}

TEST(SchemaAndSeedLoading, DemoFirmLoadsTwiceWithPricedItems)
{
    Db db("demo_firm");
    const std::string demo = schemaref::sourceFile("database/demo/01_demo_firm.sql");
    ASSERT_NO_THROW(db.script(demo));
    const auto counts = [&db] {
        // The rows with key 0 come from the seed and are left out, so the first three columns
        // count what the demo script added. The price log is included because a second load that
        // logged unchanged prices again would lengthen it.
        return db.query("SELECT (SELECT count(*) FROM tetel WHERE kod <> 0), (SELECT count(*) FROM partner WHERE kod <> 0),"
                        " (SELECT count(*) FROM raktar_nevek WHERE kod <> 0), (SELECT count(*) FROM munkatars"
                        " WHERE userid = 'admin'), (SELECT count(*) FROM tetel_egysegar_naplo),"
                        " (SELECT count(*) FROM partner_cimtar)");
    };
    const Rows once = counts();
    ASSERT_NO_THROW(db.script(demo));
    EXPECT_EQ(counts(), once);
    // Column 3, counted from zero, is the number of staff rows with the userid admin.
    EXPECT_EQ(once.at(0).at(3), "1");
    // Every demo item sells at a retail price.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel t JOIN tetel_egysegar p ON p.tetel_kod = t.kod AND p.egysegar_kod = 1"
                        " WHERE t.kod <> 0 AND p.egysegar_brutto <= 0"),
              "0");
}
