/*
 * Checks the list of items staged for label printing and the table built from it. A test stages
 * items with a copy count and three free texts, then BuildCimkeTable expands them into one row per
 * label, after the requested number of empty ones. The suite shares one database, while the
 * staging list is reset before each test, so a test that changes settings has to put them back.
 * Other tests cover the events of the staging list and the deletion of a layout.
 */
#include <gtest/gtest.h>

#include "data/label_staging.h"
#include "data/dm_connection.h"
#include "platform/db/mem_table.h"
#include "support/firm_fixture.h"

namespace {

using testsupport::FirmSuiteTest;
using testsupport::FirmTest;

class LabelStaging : public FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Item 101 comes on top of the goods script, which supplies item 100. The upsert sets the
        // wanted prices even if a price row for this item and price list already exists.
        openDatabase("label_staging", testsupport::warehouseWithGoodsSql(5) + QStringLiteral(R"SQL(
INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, vonalkod)
  VALUES (101, 'Bárány', 'tavaszi', 1, 1, 1, 1, '5991234');
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (101, 1, 972.05, 1234.5, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE SET egysegar = EXCLUDED.egysegar,
    egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO _cimke_fej (kod, name) VALUES (7, 'polc'), (8, 'doboz');
INSERT INTO _cimke (fej_kod, fieldname) VALUES (7, 'kod'), (7, 'vonalkod'), (8, 'kod');
)SQL"));
    }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        labelsOf(dm()).Reset_TableTemp_alap();
    }
    // Lists the labels in print order, one entry per row, and tells an empty label by its null
    // kod. It moves the table's cursor to the end, so a caller has to position it again before
    // reading fields.
    static QStringList printOrder()
    {
        QStringList out;
        platform::db::MemTable& t = labelsOf(dm()).TableTemp();
        for (t.first(); !t.eof(); t.next())
            out << (t.fieldByName("kod").isNull() ? QStringLiteral("empty") : t.fieldByName("lang_0000040e").asString());
        return out;
    }
};

TEST_F(LabelStaging, EmptyLabelsFirstThenTheStagingRowsFromTheLast)
{
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 2, "a1", "a2", "a3"));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(101, 1, "b1", "", ""));
    platform::db::MemTable& alap = labelsOf(dm()).TableTemp_alap();
    alap.first();
    EXPECT_EQ(alap.fieldByName("tetel_nev").asString(), "Áru");
    EXPECT_EQ(alap.fieldByName("peldany").asInteger(), 2);
    alap.last();
    EXPECT_EQ(alap.fieldByName("tetel_sor2").asString(), "tavaszi");

    // The 2 asks for two empty labels. The staged rows then follow from the last to the first: one
    // copy of 101, then two of 100, five rows in all.
    ASSERT_TRUE(labelsOf(dm()).BuildCimkeTable(2));
    EXPECT_EQ(printOrder(), QStringList({"empty", "empty", "Bárány", "Áru", "Áru"}));
    platform::db::MemTable& t = labelsOf(dm()).TableTemp();
    // Record numbers start at 1, so with two empty labels in front, 3 is the single label of item
    // 101 and 5 is the last copy of item 100.
    t.setRecNo(3);
    EXPECT_EQ(t.fieldByName("kod").asInteger(), 101);
    EXPECT_EQ(t.fieldByName("vonalkod").asString(), "5991234");
    EXPECT_EQ(t.fieldByName("adat1").asString(), "b1");
    EXPECT_EQ(t.fieldByName("deviza_nev").asString(), "HUF");
    // a forint gross price is printed whole, the half to the even neighbour
    EXPECT_EQ(t.fieldByName("egysegar1_brutto").asDecimal(), platform::Decimal(1234));
    // The net price keeps its decimals; the rounding to whole forints applies to the gross price.
    EXPECT_EQ(t.fieldByName("egysegar1_netto").asDecimal(), *platform::Decimal::parse(QStringLiteral("972.05")));
    // no second currency: zero prices, no name
    EXPECT_EQ(t.fieldByName("deviza_nev_masodlagos").asString(), "");
    EXPECT_EQ(t.fieldByName("egysegar1_brutto_masodlagos").asDecimal(), platform::Decimal(0));
    t.setRecNo(5);
    EXPECT_EQ(t.fieldByName("adat3").asString(), "a3");
    EXPECT_EQ(t.fieldByName("egysegar1_brutto").asDecimal(), platform::Decimal(127));
}

TEST_F(LabelStaging, TheSecondPriceIsTheForintPriceAtTheRateOfTheMoment)
{
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró') ON CONFLICT DO NOTHING;"
        "INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', CURRENT_DATE, 390);"
        "UPDATE _setup_main SET deviza_nev_masodlagos = 'EUR';"));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(101, 1, "", "", ""));
    // The result is kept and checked after the setting is restored. A failing ASSERT leaves the
    // test at once, and the EUR setting would then stay in the shared database for the tests that
    // follow.
    const bool built = labelsOf(dm()).BuildCimkeTable(0);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET deviza_nev_masodlagos = ''"));
    ASSERT_TRUE(built);
    platform::db::MemTable& t = labelsOf(dm()).TableTemp();
    t.first();
    EXPECT_EQ(t.fieldByName("deviza_nev_masodlagos").asString(), "EUR");
    // 972.05 / 390 and 1234.5 / 390, to 4 decimals; a euro gross stays as it is
    EXPECT_EQ(t.fieldByName("egysegar1_netto_masodlagos").asDecimal(), *platform::Decimal::parse(QStringLiteral("2.4924")));
    // The division starts from the stored 1234.5, which gives 3.1654. Starting from the printed
    // 1234 would give 3.1641.
    EXPECT_EQ(t.fieldByName("egysegar1_brutto_masodlagos").asDecimal(), *platform::Decimal::parse(QStringLiteral("3.1654")));
    EXPECT_EQ(t.fieldByName("egysegar1_brutto").asDecimal(), platform::Decimal(1234));
}

TEST_F(LabelStaging, AMissingItemOrNoCopiesAddNoLabel)
{
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 3, "", "", ""));
    // An unknown item and a copy count of zero are both accepted with true; they simply yield no
    // label, so the three copies of item 100 are all that is printed.
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(999, 2, "", "", ""));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(101, 0, "", "", ""));
    ASSERT_TRUE(labelsOf(dm()).BuildCimkeTable(0));
    EXPECT_EQ(printOrder(), QStringList({"Áru", "Áru", "Áru"}));
}

TEST_F(LabelStaging, TheStagingWindowIsToldOfTheListsEvents)
{
    QStringList events;
    // A reference to the observer that the label data keeps, so the handlers set here outlive the
    // test unless they are removed. Each one writes to the local events list.
    auto& o = labelsOf(dm()).Observer();
    o.beforeInsert = [&] { events << "beforeInsert"; };
    o.afterInsert = [&] { events << "afterInsert"; };
    o.afterEdit = [&] { events << "afterEdit"; };
    o.afterPost = [&] { events << "afterPost"; };
    o.beforeCancel = [&] { events << "beforeCancel"; };
    o.afterCancel = [&] { events << "afterCancel"; };
    platform::db::MemTable& alap = labelsOf(dm()).TableTemp_alap();
    alap.append(); // a row added by hand
    EXPECT_EQ(alap.fieldByName("peldany").asInteger(), 1);
    // Setting the item code is enough to fill in the name, before the row is posted.
    alap.fieldByName("tetel_kod").setAsInteger(101);
    EXPECT_EQ(alap.fieldByName("tetel_nev").asString(), "Bárány");
    alap.post();
    alap.edit();
    alap.cancel();
    // Removes the handlers while events still exists; a later change to the list would otherwise
    // write to a destroyed local.
    o = {};
    EXPECT_EQ(events, QStringList({"beforeInsert", "afterInsert", "afterPost", "afterEdit", "beforeCancel",
                                   "afterCancel"}));
}

TEST_F(LabelStaging, DeletingALayoutTakesItsLinesWithIt)
{
    labelsOf(dm()).DeleteCimke(7);
    EXPECT_EQ(one("SELECT count(*) FROM _cimke_fej"), "1");
    // Layout 7 had two lines and layout 8 one. The joined text shows both how many are left and
    // whose they are, so a leftover line of 7 would appear in it.
    EXPECT_EQ(one("SELECT string_agg(fej_kod::text, ',') FROM _cimke"), "8");
}

} // namespace
