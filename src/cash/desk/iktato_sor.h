#pragma once

// The columns every list of the cash journal (penzeszkoz_iktato) reads the
// same way, by name, into a row struct that has them.

#include <QtCore/QString>

#include "platform/db/result.h"

namespace cash {

template <class Sor>
void readIktatoSor(const platform::db::Result& r, int i, Sor& s)
{
    s.kod = int(r.asInteger(i, QStringLiteral("kod")));
    s.datum = r.asDate(i, QStringLiteral("datum"));
    s.penztar_bizonylat = r.asString(i, QStringLiteral("penztar_bizonylat"));
    s.penztar_bizonylat_irany = int(r.asInteger(i, QStringLiteral("penztar_bizonylat_irany")));
    s.partner_kod = int(r.asInteger(i, QStringLiteral("partner_kod")));
    s.nev = r.asString(i, QStringLiteral("nev"));
    s.forras_penzeszkoz = int(r.asInteger(i, QStringLiteral("forras_penzeszkoz")));
    s.cel_penzeszkoz = int(r.asInteger(i, QStringLiteral("cel_penzeszkoz")));
    s.megjegyzes = r.asString(i, QStringLiteral("megjegyzes"));
    s.bizonylatszam = r.asString(i, QStringLiteral("bizonylatszam"));
    s.fokonyviszam = r.asString(i, QStringLiteral("fokonyviszam"));
}

} // namespace cash
