// Rules the database keeps for items: one price row per item and price kind,
// the default barcode row that mirrors tetel.vonalkod, and the refusals and
// cascades of deletions.

#include <gtest/gtest.h>

#include "db_helpers.h"

using schemaref::Db;
using schemaref::Rows;

namespace {

// The new item's kod comes back as text, ready to be bound as a parameter of later statements.
// Each item gets measurement unit 1, which the deletion rules below rely on for rows of their own
// only. A null barcode and an empty one are different requests: "" would still be written to the
// column.
std::string newItem(Db& db, const std::string& name, const std::string& vat, const char* barcode)
{
    if (barcode)
        return db.scalar("INSERT INTO tetel (lang_0000040e, afa_kulcs, mennyisegi_egyseg, vonalkod)"
                         " VALUES ($1, $2, 1, $3) RETURNING kod", {name, vat, barcode});
    // Leaving vonalkod out of the column list lets the insert run as it does for an item entered
    // without a barcode, so the barcode test can check that no row appears for it.
    return db.scalar("INSERT INTO tetel (lang_0000040e, afa_kulcs, mennyisegi_egyseg)"
                     " VALUES ($1, $2, 1) RETURNING kod", {name, vat});
}

} // namespace

// The test never inserts into tetel_egysegar, so each price row it finds was made by the database.
// Two items exist before the new kind and one comes after it, which exercises both directions: a
// new kind must reach the old items, and a new item must pick up the old kinds.
TEST(ItemPriceRows, OneRowPerItemAndPriceKindWhicheverComesFirst)
{
    Db db("price_rows");
    const std::string a = newItem(db, "Alma", "1", nullptr);
    const std::string b = newItem(db, "Kenyér", "3", nullptr);
    const std::string kind = db.scalar("INSERT INTO egysegarak (lang_0000040e, deviza_nev) VALUES ('Akciós ár', 'HUF')"
                                       " RETURNING kod");
    const std::string c = newItem(db, "Tej", "2", nullptr);

    // Each case squeezes its rule into one scalar, mostly a count of violations that must be "0",
    // and what names the rule when it fails.
    struct Case {
        const char* what;
        std::string sql;
        std::vector<std::string> params;
        std::string expected;
    } cases[] = {
        {"every item has one row of every kind",
         "SELECT count(*) FROM tetel t CROSS JOIN egysegarak e WHERE t.kod <> 0"
         " AND (SELECT count(*) FROM tetel_egysegar p WHERE p.tetel_kod = t.kod AND p.egysegar_kod = e.kod) <> 1",
         {}, "0"},
        {"no price rows beyond those", "SELECT count(*) - (SELECT count(*) FROM tetel WHERE kod <> 0)"
                                       " * (SELECT count(*) FROM egysegarak) FROM tetel_egysegar", {}, "0"},
        {"the placeholder item has no prices", "SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = 0", {}, "0"},
        {"new rows start at zero", "SELECT count(*) FROM tetel_egysegar WHERE egysegar <> 0 OR egysegar_brutto <> 0",
         {}, "0"},
        {"a later kind takes each item's VAT key",
         "SELECT string_agg(t.lang_0000040e || '=' || p.afa_kulcs, ',' ORDER BY t.kod) FROM tetel_egysegar p"
         " JOIN tetel t ON t.kod = p.tetel_kod WHERE p.egysegar_kod = $1::integer", {kind}, "Alma=1,Kenyér=3,Tej=2"},
        {"a later item gets every kind",
         "SELECT count(*) = (SELECT count(*) FROM egysegarak) FROM tetel_egysegar WHERE tetel_kod = $1::integer",
         {c}, "t"},
    };
    // The cases only read, so their order is free. The first two complement each other: one finds
    // a missing or doubled pair, the other compares totals and so finds rows outside the pairs.
    // With three items and three kinds that is 9 - 3 * 3 = 0.
    for (const auto& k : cases) EXPECT_EQ(db.scalar(k.sql, k.params), k.expected) << k.what;

    // Prices typed in survive a new price kind; the kind's deletion takes its prices along.
    db.query("UPDATE tetel_egysegar SET egysegar = 100.5, egysegar_brutto = 127.6350 WHERE tetel_kod = $1::integer",
             {a});
    // This insert has to add a zero row for the item priced above without resetting its other
    // rows. Afterwards there are four kinds and three rows at 100.5, which is why the check below
    // expects the number of kinds less one.
    db.query("INSERT INTO egysegarak (lang_0000040e) VALUES ('Viszonteladói ár')");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = $1::integer AND egysegar = 100.5"
                        " AND egysegar_brutto = 127.635", {a}),
              db.scalar("SELECT count(*) - 1 FROM egysegarak"));
    // Each real change of a price is logged once, with the VAT key of the row; rewriting the same
    // price and the zero rows of new items and kinds are not changes.
    db.query("UPDATE tetel_egysegar SET egysegar = 100.5, m_userid = 'anna' WHERE tetel_kod = $1::integer"
             " AND egysegar_kod = 1", {a});
    // Only the gross price differs here, from 127.635 to 130, so this update adds a log entry
    // while the one before it adds none. That earlier update still matters: it left 'anna' in the
    // row's m_userid, and the entry made now carries that name.
    db.query("UPDATE tetel_egysegar SET egysegar_brutto = 130 WHERE tetel_kod = $1::integer AND egysegar_kod = 1", {a});
    // The first three entries come from the single update that priced the item in all three kinds
    // of that time, before a user name was set, hence the empty names. The log holds the new
    // values, and the numeric columns print with four decimals.
    EXPECT_EQ(db.query("SELECT egysegar_kod::text, egysegar::text, egysegar_brutto::text, afa_kulcs::text,"
                       " coalesce(c_userid, '') FROM tetel_egysegar_naplo ORDER BY kod"),
              (Rows{{"1", "100.5000", "127.6350", "1", ""}, {"2", "100.5000", "127.6350", "1", ""},
                    {"3", "100.5000", "127.6350", "1", ""}, {"1", "100.5000", "130.0000", "1", "anna"}}));
    // The first item still has 100.5 under this kind, so the deletion has to go through although a
    // filled-in price hangs on it.
    db.query("DELETE FROM egysegarak WHERE kod = $1::integer", {kind});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel_egysegar WHERE egysegar_kod = $1::integer", {kind}), "0");
    db.query("DELETE FROM tetel WHERE kod = $1::integer", {b});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = $1::integer", {b}), "0");
}

TEST(ItemDefaultBarcode, FollowsTheItemsBarcode)
{
    Db db("default_barcode");
    const std::string item = newItem(db, "Csavar", "1", "5991234567890");
    const std::string other = newItem(db, "Anya", "1", nullptr);
    // A barcode entered by hand beside the default one is never touched.
    db.query("INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett, egyseg_szorzo)"
             " VALUES ($1::integer, 'DOBOZ-10', 0, 10)", {item});
    // The key is read before any step runs, so that the first step can tell a row updated in place
    // from one deleted and made again.
    const std::string defaultKey = db.scalar(
        "SELECT kod FROM tetel_vonalkod WHERE tetel_kod = $1::integer AND alapertelmezett = 1", {item});

    // Gives an item's barcodes as one string, the default first, such as
    // "5991234567890:1,DOBOZ-10:0". string_agg over no rows yields NULL, which coalesce turns into
    // "" for an item without barcodes.
    const auto barcodes = [&db](const std::string& kod) {
        return db.scalar("SELECT coalesce(string_agg(vonalkod || ':' || alapertelmezett, ',' ORDER BY alapertelmezett DESC,"
                         " vonalkod), '') FROM tetel_vonalkod WHERE tetel_kod = $1::integer", {kod});
    };
    EXPECT_EQ(barcodes(item), "5991234567890:1,DOBOZ-10:0") << "made on insert";
    EXPECT_EQ(barcodes(other), "") << "no barcode, no row";

    // Each step states the expected barcodes of both items, so a change that spills over to the
    // other item shows up too.
    struct Step {
        const char* what;
        std::string sql;
        std::string itemBarcodes;
        std::string otherBarcodes;
    } steps[] = {
        {"changing the barcode changes the row", "UPDATE tetel SET vonalkod = '5990000000001' WHERE kod = $1::integer",
         "5990000000001:1,DOBOZ-10:0", ""},
        {"another column leaves it alone", "UPDATE tetel SET sor2 = 'M6' WHERE kod = $1::integer",
         "5990000000001:1,DOBOZ-10:0", ""},
        {"surrounding blanks are not stored", "UPDATE tetel SET vonalkod = ' 5990000000002 ' WHERE kod = $1::integer",
         "5990000000002:1,DOBOZ-10:0", ""},
        {"blanks only count as no barcode", "UPDATE tetel SET vonalkod = '   ' WHERE kod = $1::integer",
         "DOBOZ-10:0", ""},
        {"a barcode again makes the row again", "UPDATE tetel SET vonalkod = '5990000000003' WHERE kod = $1::integer",
         "5990000000003:1,DOBOZ-10:0", ""},
        {"emptying removes only the default row", "UPDATE tetel SET vonalkod = NULL WHERE kod = $1::integer",
         "DOBOZ-10:0", ""},
        {"the first barcode of an item without one", "UPDATE tetel SET vonalkod = '123' WHERE kod <> 0 AND $1::integer IS NOT NULL",
         "123:1,DOBOZ-10:0", "123:1"},
    };
    // The steps build on each other and must keep this order: the blank barcode removes the
    // default row, for example, and only then can the next step show that it is made again.
    for (const auto& s : steps) {
        // The item's key is bound for every step. The last one updates all real items and needs no
        // key, so it names $1 in a condition that is true anyway; otherwise the parameter count
        // would not match the statement.
        db.query(s.sql, {item});
        EXPECT_EQ(barcodes(item), s.itemBarcodes) << s.what;
        EXPECT_EQ(barcodes(other), s.otherBarcodes) << s.what;
        // Comparing addresses works because s is a reference into the array; a copy would never
        // match. The key is checked at this step only, since later steps delete the default row
        // and make a new one.
        if (&s == &steps[0]) { // a changed barcode keeps its row and key
            EXPECT_EQ(db.scalar("SELECT kod FROM tetel_vonalkod WHERE tetel_kod = $1::integer AND alapertelmezett = 1",
                                {item}),
                      defaultKey);
        }
    }

    // Two default rows for one item are refused; the item's deletion takes its barcodes.
    EXPECT_EQ(db.failure("INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett) VALUES ($1::integer, 'X', 1)",
                         {item}),
              "23505");
    // Two rows are left to go here, the default '123' and the hand-entered DOBOZ-10. The refused
    // 'X' differed from both, so it was turned down as a second default and not as a repeated
    // barcode.
    db.query("DELETE FROM tetel WHERE kod = $1::integer", {item});
    EXPECT_EQ(barcodes(item), "");
}

// The setup hangs one item on a category, a fee and a property, and gives it rows of its own. What
// the item points at must hold against deletion, while what belongs to the item must disappear
// with it.
TEST(ItemDeletion, UsedRowsAreRefusedSubRowsGoAlong)
{
    Db db("item_deletion");
    const std::string level1 = db.scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (1, 'Ital') RETURNING kod");
    // The item below names only this second level. The first level is therefore held by the chain
    // link alone, which lets its refusal be tested apart from use by an item.
    const std::string level2 = db.scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lanc_kapcsolt_kod)"
                                         " VALUES (2, 'Üdítő', $1::integer) RETURNING kod", {level1});
    const std::string unused = db.scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (3, 'Üveges') RETURNING kod");
    const std::string item = db.scalar("INSERT INTO tetel (lang_0000040e, afa_kulcs, mennyisegi_egyseg, fajta2)"
                                       " VALUES ('Narancslé', 1, 1, $1::integer) RETURNING kod", {level2});
    const std::string fee = db.scalar("INSERT INTO termekdij (tipus, csomagolas_neve) VALUES (0, 'PET palack') RETURNING kod");
    db.query("UPDATE tetel SET termekdij_kod = $1::integer WHERE kod = $2::integer", {fee, item});
    const std::string prop = db.scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag) VALUES ('Szín') RETURNING kod");
    db.query("INSERT INTO tetel_tulajdonsag (tetel_kod, tulajdonsag_kod, tulajdonsag) VALUES ($1::integer, $2::integer, 'narancs')",
             {item, prop});
    // The item is linked to itself, so both key columns of this row point at the item that is
    // deleted later, and neither may block it.
    db.query("INSERT INTO tetel_kapcsolat (tetel_kod, tetel_kod_kapcsolt, mennyiseg_szorzo) VALUES ($1::integer, $1::integer, 1)",
             {item});
    db.query("INSERT INTO tetel_kepek (tetel_kod, nev, tipus) VALUES ($1::integer, 'elöl', 1)", {item});

    // An empty sqlstate means the deletion must succeed; 23503 is the foreign key violation.
    struct Case {
        const char* what;
        std::string sql;
        std::string param;
        std::string sqlstate;
    } cases[] = {
        {"a category an item uses", "DELETE FROM tetel_fajtak WHERE kod = $1::integer", level2, "23503"},
        {"a category others are chained under", "DELETE FROM tetel_fajtak WHERE kod = $1::integer", level1, "23503"},
        {"a product fee an item uses", "DELETE FROM termekdij WHERE kod = $1::integer", fee, "23503"},
        {"a VAT key items use", "DELETE FROM afa_kulcs WHERE kod = $1::integer", "1", "23503"},
        {"a unit items use", "DELETE FROM mennyisegi_egyseg WHERE kod = $1::integer", "1", "23503"},
        {"a property items carry", "DELETE FROM tetel_tulajdonsagok WHERE kod = $1::integer", prop, "23503"},
        {"an unused category", "DELETE FROM tetel_fajtak WHERE kod = $1::integer", unused, ""},
        {"the item itself", "DELETE FROM tetel WHERE kod = $1::integer", item, ""},
        {"the fee once unused", "DELETE FROM termekdij WHERE kod = $1::integer", fee, ""},
        {"the chained category once unused", "DELETE FROM tetel_fajtak WHERE kod = $1::integer", level2, ""},
        {"the top category once nothing hangs on it", "DELETE FROM tetel_fajtak WHERE kod = $1::integer", level1, ""},
    };
    // Order matters here. The refusals need the item in place, the eighth case deletes it, and
    // only then do the fee and the second level come free. The first level has to wait until the
    // second is gone.
    for (const auto& k : cases) EXPECT_EQ(db.failure(k.sql, {k.param}), k.sqlstate) << k.what;

    // A table name cannot be a bound parameter, so it is joined into the text from this fixed
    // list.
    for (const char* table : {"tetel_egysegar", "tetel_tulajdonsag", "tetel_kapcsolat", "tetel_kepek", "tetel_vonalkod"})
        EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM ") + table + " WHERE tetel_kod = $1::integer", {item}), "0")
            << table;
}

TEST(ItemCategories, EmptyLevelsStandAtTheirPlaceholder)
{
    Db db("item_placeholders");
    const std::string drinks = db.scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (1, 'Ital') RETURNING kod");
    const std::string item = db.scalar("INSERT INTO tetel (lang_0000040e, afa_kulcs, fajta1) VALUES ('Szörp', 1, $1::integer)"
                                       " RETURNING kod", {drinks});
    // Lists the categories found in the item's six level columns, in level order, with 'üres' for
    // a placeholder. A NULL level would match no category and drop out, and a category shared by
    // two levels would appear once, so six words prove six separate rows.
    const auto levels = [&db](const std::string& kod) {
        return db.scalar("SELECT string_agg(CASE WHEN f.ures = 1 THEN 'üres' ELSE f.lang_0000040e END, ',' ORDER BY f.fajta_kod)"
                         " FROM tetel t JOIN tetel_fajtak f ON f.kod IN (t.fajta1, t.fajta2, t.fajta3, t.fajta4, t.fajta5,"
                         " t.fajta6) WHERE t.kod = $1::integer", {kod});
    };
    EXPECT_EQ(levels(item), "Ital,üres,üres,üres,üres,üres");
    // The insert above left five levels out; this clears one that was filled. The placeholder must
    // step in on update as well, or the list would shrink to five words.
    db.query("UPDATE tetel SET fajta1 = NULL WHERE kod = $1::integer", {item});
    EXPECT_EQ(levels(item), "üres,üres,üres,üres,üres,üres");
}
