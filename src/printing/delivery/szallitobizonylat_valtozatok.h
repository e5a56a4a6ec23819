#pragma once

// The customer variants of the delivery note, each written as its
// differences from the generic page.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

// Every line on one row in the narrow face, the item's second name line in
// its own column, quantities with four decimals and no rounding row.
class TQuickRep_szallitobizonylat_PRAD : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_szallitobizonylat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
};

} // namespace printing
