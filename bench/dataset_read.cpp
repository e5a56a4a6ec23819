// The dataset layer alone: 1,000,000 values (200,000 rows of five columns: a
// whole number, a text, a price, a date and a quantity that is null in every
// seventh row) read by field through a read-only query against PQexec and
// PQgetvalue with the same conversions by hand, turn by turn in one run.
// Both sides fetch the same rows; each value is read once in its program
// type (the null column asked for its null state first, as lists do).
// Prints wall and client CPU time and the ratio of the wall times.
#include <charconv>
#include <cstdio>

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;
using platform::db::Connection;

constexpr int kRows = 200000;
constexpr int kColumns = 5;
constexpr int kRounds = 6;
const char* const kSql = "SELECT kod, nev, ar, datum, menny FROM bench_values ORDER BY kod";

// What a caller does with each value: keeps it in its program type.
struct Sink {
    qlonglong sum = 0;
    qsizetype chars = 0;
    Decimal total;
    qint64 days = 0;
    Decimal quantity;
    int nulls = 0;
    int values = 0;
};

QDate dateOf(const char* d, int len)
{
    if (len != 10) return {};
    auto num = [d](int at, int n) {
        int v = 0;
        for (int k = 0; k < n; ++k) v = v * 10 + (d[at + k] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

Sink readPlain(PGconn* pg)
{
    Sink s;
    PGresult* r = PQexec(pg, kSql);
    benchsupport::baselineOk(r, "read");
    const int n = PQntuples(r);
    for (int i = 0; i < n; ++i) {
        long long kod = 0;
        const char* k = PQgetvalue(r, i, 0);
        std::from_chars(k, k + PQgetlength(r, i, 0), kod);
        s.sum += kod;
        s.chars += QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)).size();
        s.total += Decimal::fromPg(std::string_view(PQgetvalue(r, i, 2), size_t(PQgetlength(r, i, 2))));
        s.days += dateOf(PQgetvalue(r, i, 3), PQgetlength(r, i, 3)).toJulianDay();
        if (PQgetisnull(r, i, 4)) ++s.nulls;
        else s.quantity += Decimal::fromPg(std::string_view(PQgetvalue(r, i, 4), size_t(PQgetlength(r, i, 4))));
        s.values += kColumns;
    }
    PQclear(r);
    return s;
}

Sink readDataset(platform::db::ReadOnlyQuery& q)
{
    Sink s;
    q.open();
    auto& kod = q.fieldByName(QStringLiteral("kod"));
    auto& nev = q.fieldByName(QStringLiteral("nev"));
    auto& ar = q.fieldByName(QStringLiteral("ar"));
    auto& datum = q.fieldByName(QStringLiteral("datum"));
    auto& menny = q.fieldByName(QStringLiteral("menny"));
    for (; !q.eof(); q.next()) {
        s.sum += kod.asInteger();
        s.chars += nev.asString().size();
        s.total += ar.asDecimal();
        s.days += datum.asDate().toJulianDay();
        if (menny.isNull()) ++s.nulls;
        else s.quantity += menny.asDecimal();
        s.values += kColumns;
    }
    q.close();
    return s;
}

bool same(const Sink& a, const Sink& b)
{
    return a.sum == b.sum && a.chars == b.chars && a.total == b.total && a.days == b.days && a.quantity == b.quantity
        && a.nulls == b.nulls && a.values == b.values;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_dataset_read", false);
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    Connection conn(QStringLiteral("BenchConnection"), p);
    conn.connect();
    conn.execScript(QStringLiteral(
        "CREATE TABLE bench_values (kod integer PRIMARY KEY, nev varchar(60), ar numeric(18,4), datum date,"
        " menny numeric(14,3));"
        "INSERT INTO bench_values SELECT g, 'Tétel ' || g, g * 1.2345, DATE '2024-01-01' + g % 365,"
        " CASE WHEN g % 7 = 0 THEN NULL ELSE g % 1000 * 0.125 END FROM generate_series(1, %1) g;"
        "ANALYZE bench_values;")
                        .arg(kRows));
    PGconn* pg = conn.handle();
    platform::db::ReadOnlyQuery q(&conn);
    q.sql().setText(QString::fromLatin1(kSql));

    int failed = 0;
    const Sink a = readPlain(pg), b = readDataset(q);
    std::printf("dataset read: %d values a side\n", a.values);
    if (a.values != kRows * kColumns || !same(a, b)) {
        std::printf("FAILED: the two sides read different values\n");
        ++failed;
    }

    benchsupport::Times t_ours, t_base;
    benchsupport::turnByTurn(
        kRounds, t_ours, [&] { failed += same(readDataset(q), a) ? 0 : 1; }, t_base,
        [&] { failed += same(readPlain(pg), a) ? 0 : 1; });
    benchsupport::printRatio("dataset read per value", t_ours, t_base, 1.5);
    if (failed) std::printf("FAILED runs: %d\n", failed);
    return failed ? 1 : benchsupport::baselineStatus();
}
