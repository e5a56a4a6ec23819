#pragma once

// "Lezárás" of the main documents window on a supplier order: asks, closes
// the order through the data module (the order keeps what has arrived, a
// replaced copy keeps it as it was) and offers to print the copy.

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

namespace documents::registers {

void RendelesLezaras(FoBizonylatKornyezet& env);

// Registers the closing with the main documents window (the shell at
// start-up).
void InstallRendelesLezaras();

} // namespace documents::registers
