/*
 * Writes document headers, lines and serial units straight into the tables and reads back the
 * stock that results. The inserts hand back the new row's key, so a header's key feeds the line
 * and a line's key feeds later updates or serial rows. No stock is computed here: the readers
 * return what the database keeps in its stock tables.
 */
#include "stock_db.h"

namespace stocktest {

int StockDb::header(int kind, int movementType, int source, int target, const std::string& table)
{
    // The table name is joined into the SQL because an identifier cannot be a bound parameter; the
    // values are bound. RETURNING yields the key as text, and stoi turns it into the int callers
    // pass on.
    return std::stoi(scalar("INSERT INTO " + table
                                + " (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, datum, ido)"
                                  " VALUES ($1, $2, $3, $4, current_date, localtime) RETURNING kod",
                            {std::to_string(kind), std::to_string(movementType), std::to_string(source),
                             std::to_string(target)}));
}

int StockDb::line(int header, int item, const std::string& quantity, int source, int target,
                  const std::string& valueHuf, int mainDocumentOnly, const std::string& table)
{
    return std::stoi(scalar("INSERT INTO " + table
                                + " (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf,"
                                  " csak_fobizonylat_tetel) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING kod",
                            {std::to_string(header), std::to_string(item), quantity, std::to_string(source),
                             std::to_string(target), valueHuf, std::to_string(mainDocumentOnly)}));
}

std::string StockDb::stock(int item, int warehouse)
{
    const auto r = rows("SELECT trim_scale(keszlet) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2",
                        {std::to_string(item), std::to_string(warehouse)});
    // "none" means that no row exists, which differs from "0", a row whose stock ran out.
    // trim_scale drops trailing zeros, so 10.0000 reads as "10" whatever the column's scale.
    return r.empty() ? "none" : r.front().front();
}

std::string StockDb::freeStock(int item, int warehouse)
{
    const auto r = rows("SELECT trim_scale(szabad) FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2",
                        {std::to_string(item), std::to_string(warehouse)});
    return r.empty() ? "none" : r.front().front();
}

std::string StockDb::unitStock(int item, int warehouse, int unit)
{
    const auto r = rows("SELECT trim_scale(mennyiseg) FROM tetel_raktar_egyedi"
                        " WHERE tetel_kod = $1 AND raktar_kod = $2 AND egyedi_azonosito_kod = $3",
                        {std::to_string(item), std::to_string(warehouse), std::to_string(unit)});
    return r.empty() ? "none" : r.front().front();
}

int StockDb::unit(const std::string& identifier)
{
    return std::stoi(scalar("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) RETURNING kod", {identifier}));
}

} // namespace stocktest
