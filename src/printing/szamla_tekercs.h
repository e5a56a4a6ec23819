#pragma once

// The length of a print on a paper roll. A roll has no pages: its paper is
// exactly as long as what this print lays out, so the length is measured on
// the print itself (every band at its printed, stretched height) before it
// goes to the printer; the first print of a run is as long as any later one.

#include "platform/report/report.h"

namespace printing {

// The roll's blank tail under the last band, in screen pixels.
constexpr double kTekercsVegePx = 10;

// Lays the report out once on a page long enough for all of it and returns
// the paper length in millimetres: from the top margin to the lowest thing
// printed, plus the bottom margin and the blank tail. The report keeps its
// paper; the page overlay (stamps, background) does not count.
double TekercsHosszMm(platform::report::Report& r);

// Sets the report's paper to `szelessegMm` wide and as long as this print.
void TekercsMeretre(platform::report::Report& r, double szelessegMm);

} // namespace printing
