// Closing and opening documents: one numbered opening receipt per warehouse
// in one transaction, lines only for stock-kept items with stock, the stock
// rows untouched, and no second run for the same date.

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "settings/maintenance/opening_documents.h"
#include "support/firm_fixture.h"

namespace {

using platform::Decimal;
using platform::ui::DialogButton;
using settings::OpeningDocuments;

// Sets up three warehouses with movements on both sides of 2024-12-31. The stock rows are
// remembered as text, so a test can show that opening receipts leave them alone.
class OpeningDocumentsRun : public testsupport::FirmTest {
protected:
    OpeningDocumentsRun() : FirmTest("opening_documents") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        setSuperuser(true);
        // By the end of 2024 item 100 has 10 received in warehouse 1 for 1000 and 4 moved on to
        // warehouse 3. Item 102 goes in and out of warehouse 2 and sums to zero, and item 101 is a
        // service. The receipt of 50 in January lies after the closing date and must not count.
        // Keys are given by hand, so the sequences are refreshed at the end for the tool's own
        // inserts.
        conn().execScript(
            testsupport::warehouseWithGoodsSql(0)
            + QStringLiteral(
                "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (2, 'Bolt', 1, 1), (3, 'Külső', 1, 0);\n"
                "INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
                "(101, 'Szolgáltatás', 0, 1, 1, 1), (102, 'Elfogyott', 1, 1, 1, 1);\n"
                "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, datum) VALUES (1, 1, '2024-12-01'), "
                "(2, 6, '2024-12-02'), (3, 1, '2025-01-05');\n"
                "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf, "
                "csak_fobizonylat_tetel) VALUES (1, 100, 10, 0, 1, 1000, 0), (1, 101, 5, 0, 1, 50, 0), "
                "(1, 102, 3, 0, 2, 30, 0), (2, 102, 3, 2, 0, 0, 0), (2, 100, 4, 1, 3, 0, 0), "
                "(3, 100, 50, 0, 1, 9000, 0);\n"
                "SELECT sys_refresh_sequences();\n"));
        // Taken last, once the movements are in, so later comparisons measure the tool's effect
        // and not the fixture's.
        m_stock = stock();
    }
    // Joins the stock rows into one string in a fixed order, so a single comparison covers every
    // row and both quantities.
    QString stock()
    {
        return scalar("SELECT string_agg(concat_ws(':', tetel_kod, raktar_kod, keszlet, szabad), ',' "
                      "ORDER BY tetel_kod, raktar_kod) FROM tetel_raktar");
    }
    // The fixture's own lines carry 0 in csak_fobizonylat_tetel, so a filter on 99 counts the
    // lines the tool wrote.
    int openingLines() { return count("SELECT count(*) FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 99"); }
    QString m_stock;
};

TEST_F(OpeningDocumentsRun, ClosingStockSkipsServicesAndZeroSums)
{
    const auto w1 = settings::ClosingStock(conn(), 1, QDate(2024, 12, 31));
    ASSERT_EQ(w1.size(), 1u);
    EXPECT_EQ(w1[0].tetel_kod, 100);
    // 10 received less 4 moved out leaves 6. At 1000 / 10 = 100 a piece that is 600 net, and 600 ×
    // 1.27 = 762 gross.
    EXPECT_EQ(w1[0].mennyiseg, Decimal(6));
    EXPECT_EQ(w1[0].netto_osszeg, Decimal(600));
    EXPECT_EQ(w1[0].brutto_osszeg, Decimal(762));
    // Item 102 came in with 3 and left with 3; a zero sum gives no line.
    EXPECT_TRUE(settings::ClosingStock(conn(), 2, QDate(2024, 12, 31)).empty());
    const auto w3 = settings::ClosingStock(conn(), 3, QDate(2024, 12, 31));
    ASSERT_EQ(w3.size(), 1u);
    EXPECT_EQ(w3[0].mennyiseg, Decimal(4));
    // The transfer line itself has a value of 0, so the 400 is 4 pieces at the purchase average of
    // 100. Counting January's receipt would have changed that average.
    EXPECT_EQ(w3[0].netto_osszeg, Decimal(400));
}

TEST_F(OpeningDocumentsRun, NumberedReceiptsPerWarehouseStockUnchangedRerunRefused)
{
    // The answer has to be queued before run(), which asks the question itself.
    dialogs->expect(OpeningDocuments::question(QDate(2024, 12, 31)), DialogButton::Yes);
    OpeningDocuments tool(dm());
    const settings::OpeningOutcome out = tool.run(QDate(2024, 12, 31));
    // Three receipts but two lines: warehouse 2 has no stock left and still gets its numbered
    // receipt, and warehouse 3 gets one although its hasznalatban is 0.
    EXPECT_EQ(out.documents, 3);
    EXPECT_EQ(out.lines, 2);
    EXPECT_EQ(out.numbers.size(), 3);
    // Putting the numbers in a set drops repeats, so a size of 3 means that they all differ.
    EXPECT_EQ(QSet<QString>(out.numbers.begin(), out.numbers.end()).size(), 3);
    EXPECT_FALSE(out.numbers.contains("2021/0000000"));
    // Closing on 2024-12-31 dates the receipts to the next day at 00:00, ahead of that day's other
    // movements.
    EXPECT_EQ(count("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 1 AND kelte = '2025-01-01' "
                    "AND datum = '2025-01-01' AND ido = '00:00'"),
              3);
    EXPECT_EQ(scalar("SELECT netto_vegosszeg FROM raktar_mozgas_fej WHERE cel_raktar_kod = 1 AND kelte = '2025-01-01'"),
              "600");
    // 600 net over 6 pieces gives the average price of 100 that the new year starts from.
    EXPECT_EQ(scalar("SELECT cel_raktar_atlagar FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 99 AND cel_raktar_kod = 1"),
              "100");
    // The opening lines repeat stock that is already there; had they been booked as ordinary
    // receipts, the quantities would have doubled.
    EXPECT_EQ(stock(), m_stock);
    EXPECT_TRUE(tool.alreadyOpened(QDate(2024, 12, 31)));
    // No answer is queued for this run: the refusal is expected, with the closing date in its
    // message.
    try {
        tool.run(QDate(2024, 12, 31));
        FAIL() << "a second run was let through";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), OpeningDocuments::rerunMessage(QDate(2024, 12, 31)));
    }
    EXPECT_EQ(openingLines(), 2);
}

TEST_F(OpeningDocumentsRun, NoOrAFailureAtTheThirdWarehouseWritesNothing)
{
    OpeningDocuments tool(dm());
    dialogs->expect(OpeningDocuments::question(QDate(2024, 12, 31)), DialogButton::No);
    // After No the outcome comes back empty, without an exception.
    EXPECT_EQ(tool.run(QDate(2024, 12, 31)).documents, 0);
    // The trigger refuses the header for warehouse 3 alone, so the failure can strike after
    // receipts for the other warehouses were inserted.
    conn().execScript(QStringLiteral(
        "CREATE FUNCTION test_refuse_w3() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.cel_raktar_kod = 3 THEN RAISE EXCEPTION 'warehouse 3 refused'; END IF; RETURN NEW; END $$;\n"
        "CREATE TRIGGER test_refuse_w3 BEFORE INSERT ON raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION test_refuse_w3();\n"));
    dialogs->expect(OpeningDocuments::question(QDate(2024, 12, 31)), DialogButton::Yes);
    EXPECT_ANY_THROW(tool.run(QDate(2024, 12, 31)));
    // No header at all for the opening day: the receipts of warehouses 1 and 2 must go together
    // with the failed one.
    EXPECT_EQ(count("SELECT count(*) FROM raktar_mozgas_fej WHERE kelte = '2025-01-01'"), 0);
    EXPECT_EQ(openingLines(), 0);
    EXPECT_EQ(stock(), m_stock);
}

TEST_F(OpeningDocumentsRun, RefusedToAnyoneButASuperuser)
{
    OpeningDocuments tool(dm());
    // A plain user, and an administrator demoted since the login.
    for (const bool remembered : {false, true}) {
        setSuperuser(false);
        // Set after setSuperuser so that the second round has a login flag of 1 against a right
        // already withdrawn; run() must refuse both.
        IniFunct::MainTable.UserSuperuser = remembered ? 1 : 0;
        EXPECT_THROW(tool.run(QDate(2024, 12, 31)), platform::UserError);
    }
    EXPECT_EQ(count("SELECT count(*) FROM raktar_mozgas_fej WHERE kelte = '2025-01-01'"), 0);
    EXPECT_FALSE(OpeningDocuments::stockCorrectionMessage().isEmpty());
}

} // namespace
