#pragma once

// The category sales pivot: one row per buyer, one column per item category
// of the first one, two or three levels (each category followed by its
// sub-categories), the invoiced net sales of a period in the documents'
// own currency, and the total row last. Built in memory from two read-only
// statements: nothing is written to the database, so two users building at
// once do not meet. No window here.

#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace custom {

// "Első szintű", "Két szintű", "Három szintű".
enum class PivotSzint { Elso = 1, Ket = 2, Harom = 3 };

struct PivotOszlop {
    QString nev;
    int key1 = 0, key2 = 0, key3 = 0; // the category's path: level 1, 2, 3 (0: above it)
};

struct PivotSor {
    int partnerKod = 0; // 0: the total row
    QString partnerNev;
    std::vector<std::optional<platform::Decimal>> cellak; // one per column; empty: no sales
    bool osszesen() const { return partnerKod == 0; }
};

// The category columns of the levels, in path order.
analyses::SqlSzoveg pivotOszlopStatement(PivotSzint szint);
// The invoiced net sales per buyer and category (every level), by buyer name.
analyses::SqlSzoveg pivotAdatStatement(const QDate& datum1, const QDate& datum2);

class KategoriaPivot {
public:
    explicit KategoriaPivot(platform::db::Connection& conn) : m_conn(conn) {}

    // Reads both statements once and builds the rows: each buyer's sales
    // in a category, rounded to whole units (halves to even), added to the
    // category's column; the total row sums the columns.
    void build(const QDate& datum1, const QDate& datum2, PivotSzint szint);

    const std::vector<PivotOszlop>& oszlopok() const { return m_oszlopok; }
    const std::vector<PivotSor>& sorok() const { return m_sorok; }
    bool built() const { return m_built; }
    // "Partner" and the category names.
    QStringList cimek() const;
    // A cell as the grid and the clipboard show it: whole units, empty for
    // no sales.
    QString cellaSzoveg(int sor, int oszlop) const;

private:
    platform::db::Connection& m_conn;
    std::vector<PivotOszlop> m_oszlopok;
    std::vector<PivotSor> m_sorok;
    bool m_built = false;
};

} // namespace custom
