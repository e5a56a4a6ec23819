#pragma once

// The delivery family's layouts on a 75 mm paper roll.

#include <algorithm>
#include <vector>

#include <QtCore/QStringList>

#include "platform/report/report.h"

class TDM;

namespace printing {

// A layout of the family `Alap` on a 75 mm paper roll ("7,5 cm széles
// blokk"): Hungarian only, without the one-line mode and the caption
// chains, 5 mm margins all round. The paper is as long as the print: the
// layout measures it in its per-print steps (TekercsMeretre).
template <typename Alap>
class Tekercs75 : public Alap {
public:
    Tekercs75(TDM& dm, const QString& className) : Alap(dm, className) {}

    static constexpr double kSzelessegMm = 74.9;
    static constexpr double kMargoMm = 5;

protected:
    void OldalBeallitas(platform::report::Report& r) override
    {
        r.margins = platform::report::Margins{kMargoMm, kMargoMm, kMargoMm, kMargoMm};
        // The real length is measured once the print is prepared.
        r.setCustomPaper(kSzelessegMm, std::max(100.0, r.pageSize().height()));
    }
    bool CsakMagyar() const override { return true; }
    int EgysorosFajta() const override { return 0; }
    std::vector<QStringList> SorLancok() const override { return {}; }
};

} // namespace printing
