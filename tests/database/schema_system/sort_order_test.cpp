// Names sort the Hungarian way in a firm database: accented letters next to their base
// letter, "cs" after "c", lower case before upper case of the same letter.

#include <gtest/gtest.h>

#include "support/sql_session.h"

namespace {

TEST(SortOrder, NamesSortHungarianInTheDatabase)
{
    testsupport::SqlSession db("schema_sort_order");
    EXPECT_EQ(db.scalar("SELECT string_agg(nev, ', ' ORDER BY nev)"
                        "  FROM unnest(ARRAY['Zebra', 'Ábel', 'Csaba', 'Cukor', 'Öcsi', 'Ozor', 'abel']) AS nev"),
              "abel, Ábel, Cukor, Csaba, Ozor, Öcsi, Zebra");
    EXPECT_EQ(db.scalar("SELECT datlocprovider::text || ' ' || daticulocale FROM pg_database WHERE datname = current_database()"),
              "i hu-HU");
}

} // namespace
