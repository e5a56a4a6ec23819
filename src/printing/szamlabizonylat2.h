#pragma once

// The invoice on a 75 mm paper roll ("7,5 cm széles blokk"): one column,
// Hungarian only, no page footer; the roll is as long as the print.

#include "printing/szamla_layout.h"

namespace printing {

class TQuickRep_szamlabizonylat2 : public SzamlaLayout {
public:
    explicit TQuickRep_szamlabizonylat2(TDM& dm);

    // Paper and band widths of the roll, in screen pixels.
    static constexpr double kPapirSzelessegPx = 283;
    static constexpr double kSavSzelessegPx = 245;
    // The design length, which a print replaces by its measured length.
    static constexpr double kTervHosszPx = 1200;

protected:
    void Tervez(platform::report::Report& r) override;
    void OldalBeallitas(platform::report::Report& r) override;
    QString SztornoMegjegyzes() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    bool CsakMagyar() const override { return true; }
    bool ElojelCsoportok() const override { return false; }
    int EgysorosFajta() const override { return 0; }
};

} // namespace printing
