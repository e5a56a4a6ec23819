/*
 * Reads one item's pending supplier and customer order lines in one warehouse as plain rows of
 * partner, date and quantity. The supplier side has a database function fill a work table and
 * reads the result back by run number; the customer side is a single query on the order lines.
 * Both pass their result through sorok, which depends on the column order.
 */
#include "planning/orders/fuggo_rendelesek.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace planning::orders {

namespace {

// Columns are read by position: name, date, quantity. The first two may be null, as the partner is
// left-joined; the quantity is read unchecked because both queries' inequality conditions already
// drop null quantities.
QList<FuggoSor> sorok(const platform::db::Result& r)
{
    QList<FuggoSor> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << FuggoSor{r.isNull(i, 0) ? QString() : r.asString(i, 0), r.isNull(i, 1) ? QDate() : r.asDate(i, 1),
                        r.asDecimal(i, 2)};
    return out;
}

} // namespace

QList<FuggoSor> fuggoSzallitoiRendelesek(platform::db::Connection& conn, int tetelKod, int raktarKod)
{
    platform::db::Transaction tx(conn);
    const platform::db::Result futas =
        conn.exec(QStringLiteral("SELECT fill_temp_tetel_rendeles($1::integer, $2::integer)"), {tetelKod, raktarKod});
    bool ok = false;
    // No row, a null or text that is not a number all give 0, and the list then stays empty.
    const int lekerdezes = futas.rowCount() && !futas.isNull(0, 0) ? futas.asString(0, 0).toInt(&ok) : 0;
    QList<FuggoSor> out;
    if (ok && lekerdezes != 0) {
        out = sorok(conn.exec(QStringLiteral("SELECT p.nev, t.datum, t.mennyiseg FROM _temp_tetel_rendeles t "
                                             "LEFT JOIN partner p ON p.kod = t.partner_kod "
                                             "WHERE t.lekerdezes = $1::integer AND t.mennyiseg <> 0 ORDER BY p.nev, t.datum"),
                              {lekerdezes}));
        // The rows are already copied into out. Deleting by run number leaves the rows of other
        // runs alone.
        conn.exec(QStringLiteral("DELETE FROM _temp_tetel_rendeles WHERE lekerdezes = $1::integer"), {lekerdezes});
    }
    tx.commit();
    return out;
}

// The warehouse is matched on the order line, not on the header. An over-invoiced line is listed
// with a negative quantity.
QList<FuggoSor> fuggoVevoiRendelesek(platform::db::Connection& conn, int tetelKod, int raktarKod)
{
    return sorok(conn.exec(
        QStringLiteral("SELECT p.nev, rmf.telj_datum, rm.mennyiseg - rm.mennyiseg_szamlazva "
                       "FROM raktar_mozgas rm JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod "
                       "LEFT JOIN partner p ON p.kod = rmf.partner_kod "
                       "WHERE rmf.bizonylat_fajta = $3::integer AND rmf.sztornozott_bizonylat_kod = 0 AND rmf.sztornozo_bizonylat_kod = 0 "
                       "AND rm.mennyiseg <> rm.mennyiseg_szamlazva AND rm.tetel_kod = $1::integer "
                       "AND rm.forras_raktar_kod = $2::integer "
                       "ORDER BY rmf.telj_datum DESC, rm.kod"),
        {tetelKod, raktarKod, kinds::Fajta::VevoiRendeles}));
}

} // namespace planning::orders
