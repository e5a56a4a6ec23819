// The dataset layer alone: 1,000,000 values (200,000 rows of five columns: a
// whole number, a text, a price, a date and a quantity that is null in every
// seventh row) read by field through a read-only query against PQexec and
// PQgetvalue with the same conversions by hand, turn by turn in one run.
// Both sides fetch the same rows; each value is read once in its program
// type (the null column asked for its null state first, as lists do).
// Prints wall and client CPU time and the ratio of the wall times. A second
// figure reads the same rows as views do: each value as a QVariant, page by
// page, each page twice (the layer converts a value once and keeps it; the
// bare side converts it each time, as a view without the layer would).
#include <algorithm>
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

// The same rows read as a grid, a binder or a report reads them: every value
// as a QVariant of its kind (value()), each row read twice (a page painted
// again), against the same QVariants made by hand from PQgetvalue each time.
QVariant variantOfDate(const char* d, int len)
{
    const QDate date = dateOf(d, len);
    return date.isValid() ? QVariant(date) : QVariant();
}

void addVariants(Sink& s, const QVariant& kod, const QVariant& nev, const QVariant& ar, const QVariant& datum,
                 const QVariant& menny)
{
    s.sum += kod.toLongLong();
    s.chars += nev.toString().size();
    s.total += ar.value<Decimal>();
    s.days += datum.toDate().toJulianDay();
    if (!menny.isValid()) ++s.nulls;
    else s.quantity += menny.value<Decimal>();
    s.values += kColumns;
}

Sink readPlainVariants(PGconn* pg)
{
    Sink s;
    PGresult* r = PQexec(pg, kSql);
    benchsupport::baselineOk(r, "read");
    const int n = PQntuples(r);
    const auto decimal = [r](int i, int c) {
        return PQgetisnull(r, i, c) ? QVariant()
                                    : QVariant::fromValue(Decimal::fromPg(
                                          std::string_view(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)))));
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            long long kod = 0;
            const char* k = PQgetvalue(r, i, 0);
            std::from_chars(k, k + PQgetlength(r, i, 0), kod);
            addVariants(s, QVariant(qlonglong(kod)), QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)),
                        decimal(i, 2), variantOfDate(PQgetvalue(r, i, 3), PQgetlength(r, i, 3)), decimal(i, 4));
        }
    PQclear(r);
    return s;
}

Sink readDatasetVariants(platform::db::ReadOnlyQuery& q)
{
    Sink s;
    q.open();
    const int kod = q.fieldByName(QStringLiteral("kod")).index();
    const int nev = q.fieldByName(QStringLiteral("nev")).index();
    const int ar = q.fieldByName(QStringLiteral("ar")).index();
    const int datum = q.fieldByName(QStringLiteral("datum")).index();
    const int menny = q.fieldByName(QStringLiteral("menny")).index();
    // Page by page, as a grid scrolled through the list paints each page twice.
    constexpr int kPage = 40;
    for (int page = 0; page < q.recordCount(); page += kPage)
        for (int pass = 0; pass < 2; ++pass)
            for (int row = page; row < std::min(page + kPage, q.recordCount()); ++row)
                addVariants(s, q.valueAt(row, kod), q.valueAt(row, nev), q.valueAt(row, ar), q.valueAt(row, datum),
                            q.valueAt(row, menny));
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

    const Sink va = readPlainVariants(pg), vb = readDatasetVariants(q);
    if (va.values != 2 * kRows * kColumns || !same(va, vb)) {
        std::printf("FAILED: the two sides read different values as QVariants\n");
        ++failed;
    }
    benchsupport::Times v_ours, v_base;
    benchsupport::turnByTurn(
        kRounds, v_ours, [&] { failed += same(readDatasetVariants(q), va) ? 0 : 1; }, v_base,
        [&] { failed += same(readPlainVariants(pg), va) ? 0 : 1; });
    benchsupport::printRatio("dataset read as shown per value", v_ours, v_base, 1.5);
    if (failed) std::printf("FAILED runs: %d\n", failed);
    return failed ? 1 : benchsupport::baselineStatus();
}
