#pragma once

// The purchase-ticket export: the purchase tickets of a period and of
// chosen warehouses as a table for the clipboard, one row per ticket, a
// quantity and an average net unit-price column for every sixth-level item
// category. The categories are read at the moment of the export; the
// ticket figures come from one grouped statement and are spread into the
// columns here, so no category name ever enters a statement. No window here.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/lista_alap.h"

namespace custom {

struct JegyKategoria {
    int kod = 0;
    QString nev;
};

struct JegyTabla {
    QStringList cimek;     // "Dátum", "Partner", ... then "<név> mennyiség" ..., "<név> egységár" ...
    QList<bool> szovegOszlop; // text columns are quoted by the clipboard export
    std::vector<QStringList> sorok; // every cell as the export writes it ("" for none)
};

// The note's start that marks a certified ticket ("IGEN" in the gap column).
QString gapSzoveg(); // "GLOBAL G.A.P. tanúsított termék."
// The message after a successful export.
QString jegyExportKesz(); // "A ctrl+v -vel beilleszthető a forgalmi adat. Jó munkát."

analyses::SqlSzoveg jegyKategoriaStatement();
analyses::SqlSzoveg jegyAdatStatement(const QDate& datum1, const QDate& datum2, const QList<int>& raktarak);

class FelvasarlasiJegyExport {
public:
    explicit FelvasarlasiJegyExport(platform::db::Connection& conn) : m_conn(conn) {}

    // The table of the tickets of kind "Felvásárlási jegy" dated from
    // `datum1` to `datum2` whose source or target warehouse is one of
    // `raktarak`. A category whose quantity sums to 0 on a ticket has an
    // empty unit price there.
    JegyTabla build(const QDate& datum1, const QDate& datum2, const QList<int>& raktarak);

private:
    platform::db::Connection& m_conn;
};

} // namespace custom
