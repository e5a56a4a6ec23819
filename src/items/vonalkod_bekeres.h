#pragma once

// The road other windows reach the barcode prompt by; its search is in
// items/rules/vonalkod_kereso.h.

#include <functional>
#include <memory>

#include <QtCore/QString>

#include "items/rules/vonalkod_kereso.h"

namespace items {

// What a caller gives the prompt and gets back.
struct VonalkodKeres {
    QString KezdoVonalkod; // searched at once; empty: asked
    int KezdoMennyiseg = 0; // preset quantity; 0: 1
};
struct VonalkodValasz {
    int tetelKod = 0;
    QString mennyiseg;       // the quantity as typed
    bool valasztott = false; // false: cancelled
};
using VonalkodBekeres = std::function<VonalkodValasz(const VonalkodKeres&)>;

// The prompt the shell wires (a test wires its own). Unwired, a call shows
// the shared notice and chooses nothing.
VonalkodBekeres& vonalkodBekeresAblak();
VonalkodValasz vonalkodBekeres(const VonalkodKeres& keres = {});

} // namespace items
