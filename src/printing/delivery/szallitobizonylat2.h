#pragma once

// The delivery note on a 75 mm paper roll ("7,5 cm széles blokk"): Hungarian
// only, each line on three short rows, the paper as long as the print.

#include "printing/delivery/szallitobizonylat.h"
#include "printing/delivery/tekercs_layout.h"

namespace printing {

class TQuickRep_szallitobizonylat2 : public Tekercs75<TQuickRep_szallitobizonylat> {
public:
    explicit TQuickRep_szallitobizonylat2(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
};

} // namespace printing
