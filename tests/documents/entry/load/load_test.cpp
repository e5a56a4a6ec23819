// Eight workstations building and saving invoices through the document
// builder at once, with items running short, one build in twenty rolled back
// by its caller and a ninth workstation killed while it saves: the numbers
// run without gap or repeat, every committed invoice is whole, stock agrees
// with the lines, and a refusal is only ever the stock guard.
//
// LUMARO_LOAD_WORKERS and LUMARO_LOAD_INVOICES change the number of
// workstations (8) and of invoices per workstation (500).

#include <cstdio>
#include <map>
#include <set>

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>

#include "support/test_dm.h"
#include "support/workstations.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "platform/db/connection.h"

namespace {

constexpr int kFirstItem = 7000;
constexpr int kItems = 40;
constexpr int kPartner = 504;
// Items that run short: little stock against the other items' plenty.
constexpr int kShortItems = 4;
constexpr int kShortStock = 40;
constexpr int kPlentyStock = 100000;

int envOr(const char* name, int fallback)
{
    const int v = qEnvironmentVariableIntValue(name);
    return v > 0 ? v : fallback;
}

int openingStock(int item) { return item - kFirstItem < kShortItems ? kShortStock : kPlentyStock; }

class LoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new testsupport::TestDm("load");
        mainConnectionOf(s_db->dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, szamla_mozgasnem) VALUES ('admin', 6);
-- The customer pays by transfer: thousands of invoices in cash would cross
-- the monthly cash limit, whose question nobody at these workstations answers.
INSERT INTO partner (kod, nev, fizetesmod, fizetesi_hat_ido, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 2, 8, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1)
  ON CONFLICT DO NOTHING;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, alapertelmezett, deviza_nev)
  VALUES (1, 'Házipénztár', 1, 1, 'HUF'), (2, 'Bankszámla', 2, 1, 'HUF')
  ON CONFLICT DO NOTHING;
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 7000 + g, 'Terhelt áru ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 39) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 7000 + g, 1, 100 + g, round((100 + g) * 1.27, 2), 1 FROM generate_series(0, 39) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT 7000 + g, 1, s, 0, s FROM generate_series(0, 39) g,
         LATERAL (SELECT CASE WHEN g < 4 THEN 40 ELSE 100000 END AS s) x
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = EXCLUDED.keszlet, foglalt = 0, szabad = EXCLUDED.szabad;
-- No counter row for the year: the first saves create it between them.
DELETE FROM szszb; DELETE FROM szszb_max;
)SQL"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    static QString scalar(const QString& sql)
    {
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(s_db->dm()), sql, v);
        return v;
    }
    static platform::db::Result rows(const QString& sql) { return mainConnectionOf(s_db->dm()).exec(sql); }

    static testsupport::TestDm* s_db;
};

testsupport::TestDm* LoadTest::s_db = nullptr;

// The running number at the end of a document number ("2026/0000017" → 17).
int trailingNumber(const QString& szam)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    const auto m = re.match(szam);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_F(LoadTest, EightWorkstationsSaveInvoicesThroughTheBuilder)
{
    const int workers = envOr("LUMARO_LOAD_WORKERS", 8);
    const int invoices = envOr("LUMARO_LOAD_INVOICES", 500);
    ASSERT_EQ(scalar(QStringLiteral("SELECT count(*) FROM szszb_max")), QStringLiteral("0"));

    testsupport::Workstations ws(QStringLiteral(LUMARO_LOAD_WORKER));
    auto args = [](int count, int seed) {
        return QStringList{QString::number(count), QString::number(seed), QString::number(kFirstItem),
                           QString::number(kItems), QString::number(kPartner)};
    };
    for (int w = 0; w < workers; ++w) ws.start((*s_db).database().name(), args(invoices, 1000 + w));
    // The ninth saves without end until it is killed.
    const int victim = ws.start((*s_db).database().name(), args(1000000, 999));
    ASSERT_TRUE(ws.ready(120000));
    ws.go();
    // Killed in the middle of its run: most of its time goes into saving.
    ASSERT_TRUE(ws.waitForLines(victim, 8)) << "the ninth workstation saved nothing";
    ws.kill(victim);
    ASSERT_TRUE(ws.finish({victim}));

    // What the workstations reported.
    int saved = 0, rolledBack = 0, refused = 0;
    std::set<int> okKeys, rolledBackKeys;
    std::map<int, int> okPerItem; // quantities of the eight's committed lines
    QStringList faults;
    QMap<QString, int> refusals; // refusal text → how many
    for (int w = 0; w < ws.count(); ++w) {
        int builds = 0;
        for (const QByteArray& line : ws.lines(w)) {
            const QList<QByteArray> f = line.split(' ');
            if (f[0] == "OK") {
                ++builds;
                ++saved;
                okKeys.insert(f.value(1).toInt());
                if (w != victim)
                    for (const QByteArray& l : f.value(3).split(',')) okPerItem[l.split(':')[0].toInt()] += l.split(':')[1].toInt();
            } else if (f[0] == "ROLLEDBACK") {
                ++builds;
                ++rolledBack;
                rolledBackKeys.insert(f.value(1).toInt());
            } else if (f[0] == "REFUSED") {
                ++builds;
                ++refused;
                const QString text = QString::fromUtf8(line.mid(8));
                // Only the stock guard may refuse: never a deadlock, a
                // serialization failure, a numbering clash or a lost line.
                if (!text.startsWith(QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség"))
                    || !text.contains(QStringLiteral("A művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén."))
                    || text.contains(QStringLiteral("tetel_raktar_ch3")))
                    ++refusals[text];
            } else if (f[0] == "ERROR") {
                faults << QStringLiteral("workstation %1 failed: %2").arg(w).arg(QString::fromUtf8(line));
            }
        }
        if (w != victim) {
            EXPECT_EQ(builds, invoices) << "workstation " << w;
        }
    }
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        faults << QStringLiteral("%1 times refused with: %2").arg(it.value()).arg(it.key());
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 20).join(u'\n').toStdString();
    EXPECT_GT(refused, 0) << "no item ran short";
    EXPECT_GT(rolledBack, 0);

    // The committed headers: the reported ones, and perhaps the killed
    // workstation's last save, committed before it could report it.
    const auto heads = rows(QStringLiteral(
        "SELECT kod, bizonylatszam, raktar_mozgas_bizonylat, megjegyzes FROM raktar_mozgas_fej ORDER BY kod"));
    const int n = heads.rowCount();
    std::set<int> dbKeys;
    std::set<int> mainNumbers, stockNumbers;
    for (int i = 0; i < n; ++i) {
        const int kod = heads.asString(i, 0).toInt();
        dbKeys.insert(kod);
        mainNumbers.insert(trailingNumber(heads.asString(i, 1)));
        stockNumbers.insert(trailingNumber(heads.asString(i, 2)));
        if (!okKeys.count(kod)) {
            EXPECT_TRUE(heads.asString(i, 3).startsWith(QStringLiteral("w%1-").arg(victim)))
                << "unreported header " << kod << ' ' << heads.asString(i, 3).toStdString();
        }
        EXPECT_FALSE(rolledBackKeys.count(kod)) << "rolled-back header " << kod << " is there";
    }
    for (int k : okKeys) EXPECT_TRUE(dbKeys.count(k)) << "reported header " << k << " is missing";
    // The workstations saved side by side, not one after another: each one's
    // first header comes before every one's last.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (max(elso) < min(utolso))::int FROM (SELECT split_part(megjegyzes, '-', 1), "
                                    "min(kod) AS elso, max(kod) AS utolso FROM raktar_mozgas_fej "
                                    "WHERE megjegyzes NOT LIKE $$w%1-%$$ GROUP BY 1) x").arg(victim)),
              QStringLiteral("1"));
    EXPECT_GE(n, saved);
    EXPECT_LE(n, saved + 1);

    // Main and stock numbers each run 1..N, one szszb row each.
    EXPECT_EQ(static_cast<int>(mainNumbers.size()), n);
    EXPECT_EQ(static_cast<int>(stockNumbers.size()), n);
    if (n > 0) {
        EXPECT_EQ(*mainNumbers.begin(), 1);
        EXPECT_EQ(*mainNumbers.rbegin(), n);
        EXPECT_EQ(*stockNumbers.begin(), 1);
        EXPECT_EQ(*stockNumbers.rbegin(), n);
    }
    const auto series = rows(QStringLiteral(
        "SELECT bizonylat_fajta, count(*), count(DISTINCT szam), min(szam), max(szam) FROM szszb GROUP BY bizonylat_fajta, "
        "raktar_kod, ev ORDER BY 1"));
    ASSERT_EQ(series.rowCount(), 2) << "one main and one stock series";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(series.asString(i, 1).toInt(), n) << "series " << series.asString(i, 0).toStdString();
        EXPECT_EQ(series.asString(i, 2).toInt(), n);
        EXPECT_EQ(series.asString(i, 3).toInt(), 1);
        EXPECT_EQ(series.asString(i, 4).toInt(), n);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(szam::text, ',' ORDER BY bizonylat_fajta) FROM szszb_max")),
              QStringLiteral("%1,%1").arg(n));

    // Every committed invoice has its lines and its snapshots.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej h WHERE NOT EXISTS "
                                    "(SELECT 1 FROM raktar_mozgas m WHERE m.fej_kod = h.kod)")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej h WHERE NOT EXISTS "
                                    "(SELECT 1 FROM bizonylatszoveg_fej s WHERE s.fej_kod = h.kod)")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas m WHERE NOT EXISTS "
                                    "(SELECT 1 FROM bizonylatszoveg s WHERE s.sor_kod = m.kod)")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM bizonylatszoveg_fej")), QString::number(n));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas m LEFT JOIN raktar_mozgas_fej h ON h.kod = m.fej_kod "
                                    "WHERE h.kod IS NULL")),
              QStringLiteral("0"));

    // Stock: opening less the committed lines, as the movement lines say
    // and, for the eight, as they reported.
    const auto stock = rows(QStringLiteral(
        "SELECT r.tetel_kod, r.keszlet::numeric(18,2)::text, r.szabad::numeric(18,2)::text, "
        "coalesce((SELECT sum(m.mennyiseg) FROM raktar_mozgas m WHERE m.tetel_kod = r.tetel_kod), 0)::numeric(18,0)::text, "
        "coalesce((SELECT sum(m.mennyiseg) FROM raktar_mozgas m JOIN raktar_mozgas_fej h ON h.kod = m.fej_kod "
        "          WHERE m.tetel_kod = r.tetel_kod AND h.megjegyzes NOT LIKE $$w%1-%$$), 0)::numeric(18,0)::text "
        "FROM tetel_raktar r WHERE r.raktar_kod = 1 AND r.tetel_kod BETWEEN 7000 AND 7039 ORDER BY 1").arg(victim));
    ASSERT_EQ(stock.rowCount(), kItems);
    int shortOnes = 0;
    for (int i = 0; i < kItems; ++i) {
        const int item = stock.asString(i, 0).toInt();
        const int left = openingStock(item) - stock.asString(i, 3).toInt();
        EXPECT_EQ(stock.asString(i, 1), QStringLiteral("%1.00").arg(left)) << "item " << item;
        EXPECT_EQ(stock.asString(i, 2), stock.asString(i, 1)) << "item " << item;
        EXPECT_EQ(stock.asString(i, 4).toInt(), okPerItem[item]) << "item " << item;
        if (item - kFirstItem < kShortItems && left < 3) ++shortOnes;
    }
    EXPECT_GT(shortOnes, 0) << "no item ran short";

    // Nobody left a transaction open.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND state LIKE 'idle in transaction%'")),
              QStringLiteral("0"));

    // (formatted without the process locale, which would write a decimal comma)
    const double seconds = ws.elapsedMs() / 1000.0;
    std::printf("load: %d workstations x %d invoices: %d saved, %d refused, %d rolled back in %s s: %s saves/s\n",
                workers, invoices, saved, refused, rolledBack, QString::number(seconds, 'f', 1).toUtf8().constData(),
                QString::number(seconds > 0 ? saved / seconds : 0.0, 'f', 1).toUtf8().constData());
}

} // namespace
