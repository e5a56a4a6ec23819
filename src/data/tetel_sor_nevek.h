#pragma once

// Item lists that start their rows with the item's key and printed names:
// kod, lang_0000040e, sor2, sor3 and sor4.

#include <QtCore/QString>

#include "platform/db/result.h"

namespace tetelsor {

template <class Sor>
void tetelSorNevek(const platform::db::Result& r, int i, Sor& s)
{
    s.kod = int(r.asInteger(i, QStringLiteral("kod")));
    s.nev = r.asString(i, QStringLiteral("lang_0000040e"));
    s.sor2 = r.asString(i, QStringLiteral("sor2"));
    s.sor3 = r.asString(i, QStringLiteral("sor3"));
    s.sor4 = r.asString(i, QStringLiteral("sor4"));
}

} // namespace tetelsor
