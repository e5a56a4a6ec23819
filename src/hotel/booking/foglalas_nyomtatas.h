#pragma once

// The printed booking ("Hotel modul szervíz ablak"'s composite report) as a
// page model: the priced document, the stay, the meals and the rooms with
// their guests, one part after the other; its PDF; and the calendar fill of
// the same window. No window: the print, the preview and the window bind to
// these.

#include <QtCore/QString>

#include "platform/decimal/decimal.h"
#include "platform/report/page_model.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace hotel {

// The report title of a booking status ("Ajánlat", "Visszaigazolás",
// "Foglalási lap", "Elszámoló lap"; the layout's own title otherwise).
QString statuszCim(int statusz);

// "Kedv.%": the discount as a percentage of the undiscounted amount; 0 when
// that is 0.
platform::Decimal kedvezmenySzazalek(const platform::Decimal& nettoArbevetel, const platform::Decimal& nettoKedvezmeny);

// The composite report of booking document `fejKod` (kind 57), laid out.
platform::report::Document foglalasiLapNyomtatas(TDM& dm, int fejKod);
// The same as a PDF file; false when it cannot be written.
bool foglalasiLapPdf(TDM& dm, int fejKod, const QString& fileName);

// How many copies of a booking a print makes (at least 1).
int foglalasPeldanyszam(TDM& dm);

// "Naptár feltöltése 2010 - 2030-ig": every day of 2010-01-01 .. 2030-12-31
// that the calendar has not got yet, Saturdays marked 1 and Sundays 2, in
// one statement. The number of days added.
int naptarFeltoltes(platform::db::Connection& conn);

} // namespace hotel
