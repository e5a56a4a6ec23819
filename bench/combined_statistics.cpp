// The combined sales, order and stock statistics over the generated firm's
// last 90 days, every row ("minden sor"), exported to the clipboard as the
// window's "direkt Export" does it: the program's road (filter → statement
// with its values, saved and opened in the read-only query, the clipboard
// text built from every field of every row, calculated ones included)
// against the same statement and values sent bare by PQexecParams, with the
// least text such an export needs built from the server's values, turn by
// turn. The plan is printed once with what it should
// be: the warehouse group's stock aggregated once and hash-joined, the sales
// documents found through raktar_mozgas_fej_fajta_kelte_idx.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "bare_query.h"
#include "custom/statistics/osszevont_statisztika.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_widgets.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kRounds = 5;
int g_failed = 0;

using benchsupport::Bare;
using benchsupport::readAll;

void printPlan(PGconn* c, const Bare& b)
{
    PGresult* r = b.exec(c, "EXPLAIN ");
    if (!benchsupport::baselineOk(r, "explain")) {
        PQclear(r);
        return;
    }
    int stockAggregates = 0;
    bool hashJoin = false, kindDateIndex = false, inStock = false;
    std::printf("plan of the combined statistics:\n");
    for (int i = 0; i < PQntuples(r); ++i) {
        const QByteArray line(PQgetvalue(r, i, 0));
        std::printf("  %s\n", line.constData());
        if (line.contains("Hash") && line.contains("Join")) hashJoin = true;
        if (line.contains("raktar_mozgas_fej_fajta_kelte_idx")) kindDateIndex = true;
        // The aggregate right above the stock table's scan is the stock sub-select's.
        if (line.contains("Aggregate")) inStock = true;
        if (inStock && line.contains(" on tetel_raktar")) {
            ++stockAggregates;
            inStock = false;
        }
    }
    PQclear(r);
    const bool ok = stockAggregates == 1 && hashJoin && kindDateIndex;
    std::printf("plan: stock aggregated %d time(s), hash join %s, kind and date index %s: %s\n", stockAggregates,
                hashJoin ? "yes" : "no", kindDateIndex ? "yes" : "no", ok ? "as planned" : "NOT as planned");
}

// The clipboard text the least export of a result needs: a header line of
// the column names, then every row's values as the server sent them,
// separated by tabs, text columns in quotes, numbers with the decimal comma
// a Hungarian spreadsheet reads. The program's export writes the same shape
// (and its calculated columns besides); without it the bare side would
// stop at receiving the rows, and the figure would weigh the text the
// export must build against nothing.
void appendUtf8(QString& out, const char* v, int len)
{
    bool ascii = true;
    for (int k = 0; k < len && ascii; ++k) ascii = static_cast<unsigned char>(v[k]) < 0x80;
    if (ascii) out += QLatin1StringView(v, len);
    else out += QString::fromUtf8(v, len);
}

qint64 bareExportText(PGconn* c, const Bare& b, int& rows)
{
    PGresult* r = b.exec(c);
    rows = 0;
    if (!benchsupport::baselineOk(r, "export")) {
        PQclear(r);
        return 0;
    }
    constexpr Oid kText = 25, kVarchar = 1043, kBpchar = 1042, kNumeric = 1700, kFloat8 = 701, kFloat4 = 700;
    const int columns = PQnfields(r);
    std::vector<char> kind(size_t(columns), 0);
    QString out;
    for (int f = 0; f < columns; ++f) {
        const Oid t = PQftype(r, f);
        kind[size_t(f)] = t == kText || t == kVarchar || t == kBpchar ? 'q' : t == kNumeric || t == kFloat8 || t == kFloat4 ? 'n' : 0;
        if (f > 0) out += QLatin1Char('\t');
        out += QString::fromUtf8(PQfname(r, f));
    }
    out += QLatin1StringView("\r\n");
    rows = PQntuples(r);
    // Reserved once from the values' lengths, and each value appended
    // straight from the server's bytes (plain ASCII as Latin-1, the rest
    // decoded), as a careful hand-written export would do it.
    qsizetype size = out.size();
    for (int i = 0; i < rows; ++i)
        for (int f = 0; f < columns; ++f) size += PQgetlength(r, i, f) + 3;
    out.reserve(size);
    for (int i = 0; i < rows; ++i) {
        for (int f = 0; f < columns; ++f) {
            if (f > 0) out += QLatin1Char('\t');
            if (PQgetisnull(r, i, f)) continue;
            const char* v = PQgetvalue(r, i, f);
            const int len = PQgetlength(r, i, f);
            switch (kind[size_t(f)]) {
            case 'q':
                out += QLatin1Char('"');
                appendUtf8(out, v, len);
                out += QLatin1Char('"');
                break;
            case 'n': {
                const qsizetype from = out.size();
                out += QLatin1StringView(v, len);
                std::replace(out.begin() + from, out.end(), QChar(u'.'), QChar(u','));
                break;
            }
            default:
                appendUtf8(out, v, len);
            }
        }
        out += QLatin1StringView("\r\n");
    }
    PQclear(r);
    return out.size();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The statement is saved in the temporary folder: one of this run's own.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("combined_statistics");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();

    custom::OsszevontSzuro sz;
    sz.datum2 = QDate::currentDate();
    sz.datum1 = sz.datum2.addDays(-90);
    sz.fajtaNev.fill(QStringLiteral("< üres >"));
    sz.teljesseg = custom::Teljesseg::MindenSor;
    custom::OsszevontStatisztika stat(&mainConnectionOf(dm));
    TZReadOnlyQuery& q = stat.TetelekZReadOnlyQuery();
    qint64 textSize = 0;
    const auto road = [&] {
        stat.run(sz);
        IniFunct::DatasetExportRows rows(q);
        textSize = IniFunct::BuildExportText(rows, true).size();
    };

    road();
    // LUMARO_BENCH_TEXT names a file for the clipboard text of the first
    // run (UTF-8), to compare two builds' texts byte for byte.
    if (const QByteArray to = qgetenv("LUMARO_BENCH_TEXT"); !to.isEmpty()) {
        QFile f(QFile::decodeName(to));
        IniFunct::DatasetExportRows rows(q);
        if (!f.open(QIODevice::WriteOnly) || f.write(IniFunct::BuildExportText(rows, true).toUtf8()) < 0) {
            std::printf("FAILED: cannot write %s\n", to.constData());
            return 1;
        }
    }
    const qint64 oursValues = readAll(q);
    const Bare b(q);
    int rows = 0;
    const qint64 bareValues = readAll(bare, b, rows);
    std::printf("combined statistics: %d rows, %lld values (bare %lld), clipboard text %lld characters\n", rows,
                static_cast<long long>(oursValues), static_cast<long long>(bareValues), static_cast<long long>(textSize));
    if (rows == 0 || q.recordCount() != rows) {
        std::printf("FAILED: the two sides read different rows\n");
        PQfinish(bare);
        return 1;
    }
    printPlan(bare, b);
    benchsupport::Times t_ours, t_base;
    std::printf("bare clipboard text: %lld characters\n", static_cast<long long>(bareExportText(bare, b, rows)));
    benchsupport::turnByTurn(kRounds, t_ours, road, t_base, [&] { bareExportText(bare, b, rows); });
    benchsupport::printRatio("combined statistics", t_ours, t_base, 1.5);
    PQfinish(bare);
    if (g_failed) std::printf("FAILED runs: %d\n", g_failed);
    return g_failed ? 1 : benchsupport::baselineStatus();
}
