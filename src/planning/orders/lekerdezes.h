#pragma once

// A list statement of the order windows: its lines and the values of its
// named parameters, opened on a query after its text and values are saved
// as "<window>_<query>.sql" in the program's temporary folder.

#include <array>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace platform::db {
class Connection;
class Query;
class Result;
}

namespace planning::orders {

struct Lekerdezes {
    QStringList lines;
    QVariantMap params;
    void add(const QString& line) { lines << line; }
    void bind(const QString& name, const QVariant& value) { params.insert(name, value); }
    // "  AND <oszlop> = :<nev>" with the code bound, unless the code is 0
    // (no filter). `oszlop` is the program's own text, never outside input.
    void kodSzuro(const QString& oszlop, const QString& nev, int kod)
    {
        if (kod == 0) return;
        add(QStringLiteral("  AND %1 = :%2").arg(oszlop, nev));
        bind(nev, kod);
    }
    // "  AND t.fajta<n> = :fajta<n>" for each category level whose code is
    // not 0, when the category filter is on.
    void fajtaSzuro(bool be, const std::array<int, 6>& fajta)
    {
        if (!be) return;
        for (int i = 0; i < 6; ++i)
            if (fajta[size_t(i)] != 0) {
                add(QStringLiteral("  AND t.fajta%1 = :fajta%1").arg(i + 1));
                bind(QStringLiteral("fajta%1").arg(i + 1), fajta[size_t(i)]);
            }
    }
    QString text() const { return lines.join(u'\n'); }
};

// Closes `q`, sets the statement and its values, saves it as `fajlNev` and opens it.
void megnyit(platform::db::Query& q, const Lekerdezes& l, const QString& fajlNev);

// The statement with its named values numbered ($1, $2, ...), their values
// in `values` by number.
QString pozicios(const Lekerdezes& l, QVariantList& values);
// Runs the statement on `conn` with its values by position, after saving its
// text and values as `fajlNev` in the temporary folder.
platform::db::Result futtat(platform::db::Connection& conn, const Lekerdezes& l, const QString& fajlNev);

} // namespace planning::orders
