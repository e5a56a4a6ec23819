#pragma once

// New documents made from the selected one in the main documents window: the
// credit invoice (header and every line with its negated open quantity), the
// correcting invoice (header only, linked to the invoice) and the copy
// (header, lines, serial and shelf rows as a new document of the same kind).
// Each fills the document-entry window's in-memory document through the
// document builder and shows the window, where the user finishes and saves
// it; the operations write nothing themselves.

#include <functional>

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace docbuild {
class DocumentBuilder;
}
namespace platform::db {
class Dataset;
}

namespace documents::registers {

// "Jóváíró számla készítés (kiválaszott számláról)"
void Jovairoszamla(FoBizonylatKornyezet& env);
// "Helyesbítő számla készítés (kiválaszott számláról)"
void Helyesbitoszamla(FoBizonylatKornyezet& env);
// "Bizonylat másolás"; with a document being fixed (JavitandoBizonylatKod)
// the copy cancels that document when it is saved.
void BizonylatMasolas(FoBizonylatKornyezet& env);

// The fillers, after the operation's checks: open the builder on the
// source's kind and fill the document from the saved document `kod`.
// `ablakFajta` is the kind the documents window shows. A line that cannot be
// added propagates its error; the line table's after-post handler is back
// and the totals recalculated by then.
void JovairoszamlaToltes(TDM& dm, int kod, int ablakFajta, docbuild::DocumentBuilder& b);
void HelyesbitoszamlaToltes(TDM& dm, int kod, docbuild::DocumentBuilder& b);
// `csakNyitott`: a customer order's open quantities only. `sztornozando`:
// the document the saved copy cancels (0: none).
void MasolatToltes(TDM& dm, int kod, bool csakNyitott, int sztornozando, docbuild::DocumentBuilder& b);

// The kinds each builder makes.
bool JovairasFajta(int fajta);
bool MasolhatoFajta(int fajta);

// The pieces of a copy other copies share. The serial/lot rows of a source
// line onto the new line `rmKod`, each with its quantity as `mennyiseg`
// gives it (a non-zero sum marks the line); its shelf rows; the lines added
// with the line table's after-post handler off (back, and the totals
// recalculated, however adding ends); the filled document shown.
void MasolatEgyediSorok(TDM& dm, docbuild::DocumentBuilder& b, int forrasSorKod, qlonglong rmKod,
                        const std::function<platform::Decimal(platform::db::Dataset&)>& mennyiseg);
void MasolatPolcSorok(TDM& dm, docbuild::DocumentBuilder& b, int forrasSorKod, qlonglong rmKod);
void MasolatSorokHozzaadasa(docbuild::DocumentBuilder& b, const std::function<void()>& hozzaad);
void MasolatBefejezes(docbuild::DocumentBuilder& b);

// A filled document reaches the user through app::services().finishCopy:
// unset, the entry window is shown modally.

} // namespace documents::registers
