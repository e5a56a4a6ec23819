#pragma once

// The operations of the main documents window that change the selected
// document: turn a picking document into its final one, book a delivery
// note as invoiced outside the program, mark an advance invoice as offset,
// flip the strict-accountability mark of a line or the deleted mark of a
// proforma, and make courier label files. Each runs without the window:
// questions and messages go through the dialog service.

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

namespace documents::registers {

// Picking document → final document; true when turned (and printed).
bool KomissioFordito(FoBizonylatKornyezet& env);

// Books every open quantity of a delivery note (and of its serial rows) as
// invoiced outside the program, all or nothing; true when booked.
bool SzallitoSzamlazasa(FoBizonylatKornyezet& env);

// Marks an advance invoice as offset (superusers); true when marked. Lines
// already fully invoiced are left as they are, so a repeated run changes
// nothing.
bool ElolegszamlaBeszamitott(FoBizonylatKornyezet& env);

// Flips the strict-accountability mark of the selected line, as the
// database holds it. Only the document's creator or a superuser: anyone else
// gets "Nincs jogosultsága ehhez a művelethez!" and nothing changes. An audit
// row follows the change.
bool SzigoruszamadasuJel(FoBizonylatKornyezet& env);

// Flips the deleted mark of the selected proforma, as the database holds it;
// the same right and audit row as the line's mark.
bool TorolveJel(FoBizonylatKornyezet& env);

// The courier label file of the document's shipping method; the hand-over
// point selector of the method (0 when the document has none).
int MPL_cimke_keszites(FoBizonylatKornyezet& env);

} // namespace documents::registers
