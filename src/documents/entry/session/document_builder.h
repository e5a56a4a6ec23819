#pragma once

// The document-entry subsystem's builder of documents for other windows
// (docbuild::DocumentBuilder): a session of its own per build, with a window
// of its own when the user finishes the document.

#include <memory>

#include "data/document_builder.h"

class TDM;

namespace documents::entry {

std::unique_ptr<docbuild::DocumentBuilder> makeDocumentBuilder(TDM& dm);
// Wires docbuild::create() to this builder on `dm` (the shell at start-up).
void installDocumentBuilder(TDM& dm);

} // namespace documents::entry
