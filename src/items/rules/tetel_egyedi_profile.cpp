/*
 * Builds the settings of the tetel_egyedi list: the query text with its two search parameters,
 * plus the log, mandatory, filter and grid definitions, laid over what master::tableProfile
 * returns. The query is kept as a list of lines because orderLine points at one of them by index.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile tetelEgyediProfile()
{
    auto p = master::tableProfile(QStringLiteral("Tetel_egyediForm"), QStringLiteral("Egyedi nyilvántartó"),
                                  QStringLiteral("Tetel_egyediZQuery"), QStringLiteral("tetel_egyedi"),
                                  QStringLiteral("partner"), QStringLiteral("TÉTEL EGYEDI"));
    p.sql
        = {QStringLiteral("select tetel_egyedi.*,"),
           QStringLiteral("       (SELECT nev FROM munkatars WHERE munkatars.kod = tetel_egyedi.munkatars LIMIT 1) as "
                          "munkatars_str_prl,"),
           QStringLiteral("       (SELECT nev FROM munkatars WHERE munkatars.kod = tetel_egyedi.minosito LIMIT 1) as "
                          "minosito_str_prl"),
           QStringLiteral("  from tetel_egyedi"),
           QStringLiteral("  where upper(egyedi_azonosito) like upper(CAST(:egyedi_azonosito AS text))"),
           QStringLiteral("    and kod <> 0"),
           QStringLiteral("    and upper(megjegyzes) like upper(CAST(:megjegyzes AS text))")};
    // The seven lines above are padded with empty ones up to index 19, so the ORDER BY appended
    // next lands at index 20, the value orderLine gets. New conditions fit above as long as the
    // list stays within 20 lines.
    while (p.sql.size() < 20)
        p.sql << QString();
    p.sql << QStringLiteral("  order by egyedi_azonosito");
    p.orderLine = 20;
    p.logFields = {QStringLiteral("egyedi_azonosito"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("egyedi_azonosito"), QStringLiteral("Az egyedi azonosító nem maradhat üresen!")}};
    p.helpPage = 0;
    p.rowLimit = true;
    // Each filter name is also a parameter of the query, :egyedi_azonosito and :megjegyzes, so
    // rename both together.
    p.filters = {{QStringLiteral("egyedi_azonosito"), QStringLiteral("Egyed azonosító:")},
                 {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés:")}};
    p.firstField = QStringLiteral("egyedi_azonosito");
    // The query delivers these names with the suffix _prl; the grid below shows the calculated
    // fields without it.
    p.calcFields = {{QStringLiteral("munkatars_str"), platform::db::FieldType::String},
                    {QStringLiteral("minosito_str"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("egyedi_azonosito"), QStringLiteral("Egyed azonosító")},
                                     {QStringLiteral("gyartas_datum"), QStringLiteral("Gyártás dátum")},
                                     {QStringLiteral("muszak"), QStringLiteral("Műszak")},
                                     {QStringLiteral("munkatars_str"), QStringLiteral("Munkatárs")},
                                     {QStringLiteral("minosites"), QStringLiteral("Minősítés")},
                                     {QStringLiteral("minosito_str"), QStringLiteral("Minősítő")}});
    return p;
}

} // namespace items
