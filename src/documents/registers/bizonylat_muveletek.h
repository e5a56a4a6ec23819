#pragma once

// The operations of the main documents window on the selected document that
// print it, open the cheque and the item windows; the bookings and marks
// are the rules' (bizonylat_jelolesek.h). Each runs without the window:
// questions and messages go through the dialog service.

#include "documents/registers/rules/bizonylat_jelolesek.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

namespace documents::registers {

// The print-dispatcher calls.
void FobizonylatNezet(FoBizonylatKornyezet& env);
void RaktarbizonylatNezet(FoBizonylatKornyezet& env);
void KomissioNezet(FoBizonylatKornyezet& env);
void UjraNyomtatas(FoBizonylatKornyezet& env);
void SzamlaCsoportosNyomtatasa(FoBizonylatKornyezet& env);

// The postal cheque window for the selected invoice.
void Csekk_print(FoBizonylatKornyezet& env);

// The item window in pick mode, standing on the selected line's item.
void Tetel_torzs(FoBizonylatKornyezet& env);

// The export window on the selected document's lines.
void Export(FoBizonylatKornyezet& env);

// Registers the operations above (and the list print and the data sheets)
// by their action names.
void InstallAdatlapokMuveletek();

} // namespace documents::registers
