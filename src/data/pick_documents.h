#pragma once

// Pick slots of documents that other windows open on one of them (see
// pick_contract.h for the protocol).

#include "data/pick_contract.h"

namespace pick {

// Supplier invoices, the register opened on one invoice: KeresettKod the
// invoice's key, presets "bizonylatszam" (its number, the list's number
// filter) and "datum1", "datum2" (the list's invoice date range).
struct SzallitoiSzamlaTag;
using SzallitoiSzamlaPicker = PickSlot<SzallitoiSzamlaTag>;

} // namespace pick
