#pragma once

// The printed bookings list ("Listázás" of the bookings register): the
// listed bookings as a list report, grouped by currency with sub-totals when
// a listed booking is not in HUF, handed to the list-report engine.

#include <functional>
#include <memory>

#include <QtCore/QString>

namespace platform::report {
class Report;
class MemoryDataSource;
} // namespace platform::report

namespace hotel {

class Foglalasok;

// The list as a report (rows copied; grouped by currency when the sort
// starts with "deviza_nev, "). Empty list: no report.
struct FoglalasokRiport {
    std::unique_ptr<platform::report::Report> report;
    std::unique_ptr<platform::report::MemoryDataSource> adat;
    int sorok = 0;
};
FoglalasokRiport foglalasokRiport(Foglalasok& f, const QString& szuroSor);

// "Listázás": refreshes first when `frissitendo`, re-sorts by currency when
// needed (and back afterwards); an empty list gives "A szűrésnek egyetlen
// tétel sem felel meg!". `elotte` runs just before the engine (the progress
// window).
void foglalasokListazasa(Foglalasok& f, bool frissitendo, const std::function<void()>& elotte = {});

} // namespace hotel
