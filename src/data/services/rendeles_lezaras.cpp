/*
 * Checks whether a supplier order may be closed, returning the message of the first obstacle or an
 * empty string, all from one read-only query.
 */
#include "data/rendeles_lezaras.h"

#include "data/document_kinds.h"
#include "platform/db/connection.h"

QString RendelesLezarasAkadaly(platform::db::Connection& conn, int kod)
{
    const auto r = conn.exec(
        QStringLiteral("SELECT f.bizonylat_fajta, COALESCE(f.sztornozott_bizonylat_kod, 0), "
                       "COALESCE(f.sztornozo_bizonylat_kod, 0), COALESCE(z.sztornozott_bizonylat_kod, 0) AS helyettesitett, "
                       "EXISTS (SELECT 1 FROM raktar_mozgas_fej m WHERE m.sztornozo_bizonylat_kod = f.kod "
                       "AND m.kod <> f.kod AND COALESCE(m.sztornozott_bizonylat_kod, 0) = 0) AS lezart_masolat "
                       "FROM raktar_mozgas_fej f LEFT JOIN raktar_mozgas_fej z ON z.kod = f.sztornozo_bizonylat_kod "
                       "WHERE f.kod = $1::integer"),
        {kod});
    if (r.rowCount() == 0) return QStringLiteral("A bizonylat nem található, talán időközben törölték!");
    if (r.asInteger(0, 0) != kinds::Fajta::SzallitoiRendeles)
        return QStringLiteral("Csak szállítói rendelés zárható le!");
    if (r.asInteger(0, 1) != 0) return QStringLiteral("Sztornó bizonylat nem zárható le!");
    // A storno and a closing both fill sztornozo_bizonylat_kod; the difference is whether the
    // document it names points back. For order 10 replaced by 15, a 15 that points back to 10
    // means storno, anything else means closed.
    const qlonglong helyettesito = r.asInteger(0, 2);
    // Replaced by its storno document, or the copy a closing kept.
    if (helyettesito != 0)
        return r.asInteger(0, QStringLiteral("helyettesitett")) == kod ? QStringLiteral("Sztornózott bizonylat nem zárható le!")
                                        : QStringLiteral("Lezárt bizonylat nem zárható le ismét!");
    // The closing seen from its other end: another document that is no storno itself names this
    // one as its replacement.
    if (r.asBool(0, QStringLiteral("lezart_masolat"))) return QStringLiteral("Lezárt bizonylat nem zárható le ismét!");
    return {};
}
