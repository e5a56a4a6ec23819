#pragma once

// The name of a staff member, as the lists and grids show it beside a code.

#include <QtCore/QString>

#include "data/info_lookups.h"

// The name of staff member `kod`; empty for 0 (nobody) and for a code the
// table no longer has.
inline QString munkatarsNev(TDM& dm, int kod)
{
    if (kod == 0) return {};
    TMunkatarsInfo info;
    lookupsOf(dm).GetMunkatarsInfo(kod, info);
    return info.kod != 0 ? info.Nev : QString();
}
