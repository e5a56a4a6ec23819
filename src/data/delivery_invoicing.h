#pragma once

// Invoiced quantities of delivery-note lines on a connection (the data
// module's main one for its callers): the counters an invoice made from
// delivery notes adds to, a storno or correction gives back, and the
// documents window books as invoiced outside the system.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace dmszamlazas {

// Books `mennyiseg` as invoiced on delivery-note line `sorKod` (negated
// when the line's document is an advance invoice, kind 16); the line's
// quantity may not be overrun (the rest, rounded to hundredths, keeps the
// line's sign). The line is locked until the caller's transaction ends,
// so two invoices cannot both pass the limit. `szoveg` receives the
// diagnostic text. True when booked or when the line does not exist.
// Database errors reach the caller (its transaction stays usable).
bool SzallitoSzamlazas(platform::db::Connection& conn, int sorKod, bool rendszerenKivul, QString& szoveg,
                       const platform::Decimal& mennyiseg);
// The same on one unique-item row by its key, compared exactly; false
// when refused or when there is no such row.
bool SzallitoEgyedSzamlazas(platform::db::Connection& conn, int kod, bool rendszerenKivul,
                            const platform::Decimal& mennyiseg);
// Adds to the unique-item row of line `sorKod` and identifier
// `egyediAzonositoKod` without any check; false when there is none.
bool SzallitoEgyedSzamlazas_str(platform::db::Connection& conn, int sorKod, int egyediAzonositoKod,
                                bool rendszerenKivul, const platform::Decimal& mennyiseg);
// The document number of every line invoiced from delivery-note line
// `sorKod`, one entry per line.
QStringList GetSzamlaNev(platform::db::Connection& conn, int sorKod);

} // namespace dmszamlazas
