#pragma once

// The delivery note on a 75 mm paper roll ("7,5 cm széles blokk"): Hungarian
// only, each line on three short rows, the paper as long as the print.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

class TQuickRep_szallitobizonylat2 : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_szallitobizonylat2(TDM& dm);

    static constexpr double kSzelessegMm = 74.9;

protected:
    void Tervez(platform::report::Report& r) override;
    void OldalBeallitas(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    bool CsakMagyar() const override { return true; }
    int EgysorosFajta() const override { return 0; }
    std::vector<QStringList> SorLancok() const override { return {}; }
};

} // namespace printing
