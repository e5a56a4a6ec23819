// The whole schema loads into an empty database, and loading it again changes nothing.

#include <gtest/gtest.h>


#include "stock_db.h"

using stocktest::StockDb;

namespace {

// Every table column, constraint, index, trigger and function of the schema, as one text.
std::string catalogue(StockDb& db)
{
    // string_agg gives NULL when it finds no rows, and concat_ws leaves NULL parts out, so a kind
    // of object the schema lacks just drops from the text. The ORDER BY in the aggregates keeps
    // two calls comparable. Functions enter by signature and md5 of their body, and sequences by
    // last_value, so a reload that replaced a body or drew a key shows up as well.
    return db.scalar(
        "SELECT concat_ws(E'\\n',"
        " (SELECT string_agg(table_name || '.' || column_name || ' ' || data_type || ' ' || coalesce(column_default, ''),"
        "                    E'\\n' ORDER BY table_name, ordinal_position)"
        "    FROM information_schema.columns WHERE table_schema = current_schema()),"
        " (SELECT string_agg(conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid), E'\\n'"
        "                    ORDER BY conrelid::regclass::text, conname)"
        "    FROM pg_constraint WHERE connamespace = current_schema()::regnamespace),"
        " (SELECT string_agg(indexdef, E'\\n' ORDER BY indexdef) FROM pg_indexes WHERE schemaname = current_schema()),"
        " (SELECT string_agg(tgrelid::regclass || ' ' || tgname, E'\\n' ORDER BY tgrelid::regclass::text, tgname)"
        "    FROM pg_trigger WHERE NOT tgisinternal),"
        " (SELECT string_agg(p.oid::regprocedure::text || md5(p.prosrc), E'\\n' ORDER BY p.oid::regprocedure::text)"
        "    FROM pg_proc p WHERE p.pronamespace = current_schema()::regnamespace),"
        " (SELECT string_agg(sequencename || ' ' || coalesce(last_value, 0), E'\\n' ORDER BY sequencename)"
        "    FROM pg_sequences WHERE schemaname = current_schema()))");
}

TEST(SchemaLoad, AllFilesLoadTwiceIntoAnEmptyDatabase)
{
    // The fixtures of the stock suites omit the second argument and find their tables ready; here
    // the loop below loads them.
    StockDb db("schema_stock_load", false);
    const auto files = testsupport::sourceSqlFiles("schema");
    // With no files both rounds would run nothing and compare two equal catalogues.
    ASSERT_FALSE(files.empty());
    std::string afterFirst;
    for (int round = 1; round <= 2; ++round) {
        for (const auto& f : files) {
            SCOPED_TRACE(f.filename().string() + ", round " + std::to_string(round));
            // one file, one transaction, as the loader runs them
            EXPECT_NO_THROW(db.scalar("BEGIN"));
            // A failed script leaves its transaction aborted, so the ROLLBACK has to come before
            // the next file's BEGIN. ADD_FAILURE records the error without leaving the loop, and
            // one run reports the failing files of both rounds.
            try {
                db.script(testsupport::readSourceFile(f));
                db.scalar("COMMIT");
            } catch (const std::exception& e) {
                db.scalar("ROLLBACK");
                ADD_FAILURE() << e.what();
            }
        }
        // The first round sets the reference text, and the second must reproduce it exactly.
        if (round == 1)
            afterFirst = catalogue(db);
        else
            EXPECT_EQ(catalogue(db), afterFirst);
    }
    // the functions the program calls are there
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT proname) FROM pg_proc WHERE pronamespace = current_schema()::regnamespace"
                        " AND proname IN ('atlagar_tetel', 'get_kiskerar', 'get_kiskerar_netto', 'getpartner_tartozas',"
                        " 'get_egyedi_megjegyzes', 'null_to_zero', 'iif', 'sys_refresh_sequences',"
                        " 'fill_temp_tetel_rendeles', 'rendeles_rendezes', 'foglalas_rendezes')"),
              "11");
}

} // namespace
