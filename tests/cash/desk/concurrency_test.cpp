/*
 * Lets eight workers post cash vouchers into one database at the same time, then checks the rows
 * they left. Each worker reports a line per voucher, and these lines supply the expected counts
 * and net amount. The stored numbers, dates and balance are then compared with them, so the
 * workers must have finished before any query runs.
 */
#include <gtest/gtest.h>

#include <map>

#include "cash_fixture.h"
#include "support/workstations.h"

namespace {

class VoucherConcurrency : public cashtest::CashTest {};

TEST_F(VoucherConcurrency, EightWorkstationsNumberTheirVouchersWithoutGapsAndDatesNeverFall)
{
    constexpr int kStations = 8;
    constexpr int kVouchers = 50;
    exec("INSERT INTO _setup (userid) VALUES ('admin') ON CONFLICT DO NOTHING");
    testsupport::Workstations ws(QStringLiteral(LUMARO_VOUCHER_WORKER));
    for (int i = 0; i < kStations; ++i)
        ws.start(conn().params().database.toStdString(), {QString::number(i), QString::number(kVouchers)});
    // All workers must be ready before go() releases them; started one by one, the early ones
    // could be done before the last had begun.
    ASSERT_TRUE(ws.ready());
    ws.go();
    ASSERT_TRUE(ws.finish());

    std::map<int, int> committed;
    qint64 expectedNet = 0;
    for (int i = 0; i < kStations; ++i) {
        const QByteArrayList& lines = ws.lines(i);
        ASSERT_EQ(lines.size(), kVouchers) << i;
        for (int v = 0; v < kVouchers; ++v) {
            const QByteArray& l = lines[v];
            // The vouchers 6, 13, 20 and so on up to 48 are meant to fail, seven per worker. They
            // must use up no number, or the counters below would show a gap.
            if (v % 7 == 6) {
                EXPECT_EQ(l, "FAIL") << i << '/' << v;
                continue;
            }
            ASSERT_TRUE(l.startsWith("OK ")) << l.constData();
            const QList<QByteArray> parts = l.split(' ');
            const int irany = parts[1].toInt();
            ++committed[irany];
            // The direction is 1 or -1 and gives the amount its sign.
            expectedNet += irany * parts[3].toLongLong();
        }
    }
    // 50 / 7 = 7 failures leave 43 vouchers per worker, so 4 * 43 = 172 are expected in each
    // direction.
    EXPECT_EQ(committed[1], 4 * (kVouchers - kVouchers / 7));
    EXPECT_EQ(committed[-1], 4 * (kVouchers - kVouchers / 7));

    for (const int irany : {1, -1}) {
        SCOPED_TRACE(irany);
        // Per direction: counters 1..n without a gap or a twin, one date per
        // voucher, and dates that never fall as the counter rises.
        const platform::db::Result r = conn().exec(
            "SELECT right(penztar_bizonylat, 7)::int AS n, count(DISTINCT datum), min(datum) "
            "FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = $1 GROUP BY penztar_bizonylat ORDER BY 1",
            {irany});
        // Rows are grouped by voucher number, so a rounding line with the same number does not
        // raise the count.
        ASSERT_EQ(r.rowCount(), committed[irany]);
        QDate last;
        for (int i = 0; i < r.rowCount(); ++i) {
            EXPECT_EQ(r.asInteger(i, 0), i + 1);
            EXPECT_EQ(r.asInteger(i, 1), 1);
            const QDate d = r.asDate(i, 2);
            if (last.isValid()) {
                EXPECT_GE(d, last) << "voucher " << i + 1;
            }
            last = d;
        }
    }
    // The desk's balance is what the committed vouchers moved, with their
    // rounding lines.
    EXPECT_EQ(scalar("SELECT COALESCE(sum(CASE WHEN cel_penzeszkoz = 1 THEN osszeg ELSE -osszeg END), 0) "
                     "FROM penzeszkoz_iktato WHERE megjegyzes <> 'pénztári bizonylat kerekítése'"),
              QString::number(expectedNet));
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato p WHERE megjegyzes = 'pénztári bizonylat kerekítése' "
                    "AND NOT EXISTS (SELECT 1 FROM penzeszkoz_iktato o WHERE o.penztar_bizonylat = p.penztar_bizonylat "
                    "AND o.penztar_bizonylat_irany = p.penztar_bizonylat_irany AND o.kod <> p.kod)"),
              0);
}

} // namespace
