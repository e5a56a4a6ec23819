#include "printing/szamla_tekercs.h"

#include <algorithm>

namespace printing {

using platform::report::Report;

namespace {
// Longer than any roll a document makes; the trial layout stays on one page.
constexpr double kProbaHosszMm = 100000;
} // namespace

double TekercsHosszMm(Report& r)
{
    const QSizeF eredeti = r.pageSize();
    const int masolat = r.currentCopy;
    r.setCustomPaper(eredeti.width(), kProbaHosszMm);
    const platform::report::Document d = r.layout();
    r.currentCopy = masolat;
    const QString atfedes = r.pageOverlay ? r.pageOverlay->name() : QString();
    double also = r.margins.top;
    double eltolas = 0; // pages after the first, should the trial spill over
    for (const auto& page : d.pages) {
        for (const auto& item : page.items)
            if (atfedes.isEmpty() || item.band != atfedes)
                also = std::max(also, eltolas + std::max(item.rect.top(), item.rect.bottom()));
        eltolas += page.size.height();
    }
    r.setCustomPaper(eredeti.width(), eredeti.height());
    return also + r.margins.bottom + platform::report::pxToMm(kTekercsVegePx);
}

void TekercsMeretre(Report& r, double szelessegMm)
{
    r.setCustomPaper(szelessegMm, r.pageSize().height());
    r.setCustomPaper(szelessegMm, TekercsHosszMm(r));
}

} // namespace printing
