#pragma once

// The booking's print as the print dispatcher drives it
// ("TEGYEDI_57_rendeles_crForm"): the composite report of the booking
// document, on paper through the program's print output, or as a preview
// copy opened in the system's PDF reader.

#include "printing/bizonylat_nyomtatas.h"

namespace hotel {

class FoglalasLayout : public printing::BizonylatLayout {
public:
    explicit FoglalasLayout(TDM& dm) : m_dm(dm) {}
    void Print_all(bool Csoportos) override;
    void Preview() override;

private:
    TDM& m_dm;
};

// Registers the layout with the dispatcher (the shell at start-up, a test).
void installFoglalasNyomtatas();

} // namespace hotel
