/*
 * Holds the code to facts fixed outside it: column names and types in the firm database, two
 * constants of the invoice sender, and the way Hungarian names sort. Both tests build their own
 * TestDm and query through its main connection; the sort test also puts the same names through an
 * in-memory table, so server and client are held to one expected list.
 */
#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/online_invoice_sender.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "support/test_dm.h"

namespace {

const QStringList kNames{"Zebra", "Ábel", "Csaba", "Cukor", "Öcsi", "Ozor", "abel"};
// Cs counts as a letter after C, so Cukor comes before Csaba, and Ö as a letter after O, so Ozor
// comes before Öcsi. Á differs from a only when the rest is equal, hence abel next to Ábel.
const QStringList kHungarianOrder{"abel", "Ábel", "Cukor", "Csaba", "Ozor", "Öcsi", "Zebra"};

} // namespace

TEST(SenderContract, TheSharedColumnsStandInTheSchema)
{
    testsupport::TestDm t("sender_contract");
    // A column that is absent or has another type changes the list, and ORDER BY 1 fixes the row
    // order for the comparison.
    const auto r = mainConnectionOf(t.dm()).exec(
        "SELECT table_name || '.' || column_name || ':' || data_type FROM information_schema.columns "
        "WHERE (table_name = '_currentip_nav' AND column_name IN ('local_ip', 'lastsign_date', 'lastsign_time')) "
        "OR (table_name = 'raktar_mozgas_fej' AND column_name = 'nav_kuldendo') ORDER BY 1");
    QStringList got;
    for (int i = 0; i < r.rowCount(); ++i) got << r.asString(i, 0);
    EXPECT_EQ(got, (QStringList{"_currentip_nav.lastsign_date:date",
                                "_currentip_nav.lastsign_time:time without time zone",
                                "_currentip_nav.local_ip:text", "raktar_mozgas_fej.nav_kuldendo:smallint"}));
    EXPECT_EQ(OnlineInvoiceSender::SignWindowSeconds, 225);
    EXPECT_EQ(OnlineInvoiceSender::Queued, 1);
}

TEST(SortOrder, HungarianInTheServersCollationAndTheInMemoryTable)
{
    testsupport::TestDm t("sort_order");
    QVariantList params;
    QString values;
    for (int i = 0; i < kNames.size(); ++i) {
        // Server parameters count from 1 and i from 0, so seven names give "($1), ($2)" and so on
        // up to "($7)".
        values += QString(i ? ", ($%1)" : "($%1)").arg(i + 1);
        params << kNames[i];
    }
    const auto r = mainConnectionOf(t.dm()).exec(
        "SELECT n FROM (VALUES " + values + ") v(n) ORDER BY n COLLATE \"hu-HU-x-icu\"", params);
    QStringList fromServer;
    for (int i = 0; i < r.rowCount(); ++i) fromServer << r.asString(i, 0);
    EXPECT_EQ(fromServer, kHungarianOrder);

    platform::db::MemTable m;
    m.addField("nev", platform::db::FieldType::String);
    m.open();
    for (const QString& n : kNames) m.appendRecord({n});
    m.sortBy("nev");
    QStringList fromMemory;
    for (m.first(); !m.eof(); m.next()) fromMemory << m.fieldByName("nev").asString();
    EXPECT_EQ(fromMemory, kHungarianOrder);
}
