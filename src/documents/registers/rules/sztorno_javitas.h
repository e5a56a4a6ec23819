#pragma once

// Storno ("Bizonylat sztornózás") and fix ("Bizonylat javítás") of the
// document selected in the main documents window. The storno makes the
// negating document through the data module and prints it; the fix opens a
// copy of the document in the entry window, and saving the copy cancels the
// fixed document.

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

namespace documents::registers {

void BizonylatSztorno(FoBizonylatKornyezet& env);
void BizonylatJavitas(FoBizonylatKornyezet& env);

// The key of the document being fixed while its copy is built (0: none).
int JavitandoBizonylatKod();

// Registers the storno, the fix, the copy, the credit and the correcting
// invoice with the main documents window (the shell at start-up).
void InstallSztornoMasolas();

} // namespace documents::registers
