#pragma once

// The invoice from a booking as a window's action runs it: the action off
// while it runs, the progress window shown, moved and hidden, and the action
// on again whatever happens.

#include <functional>

#include "data/bizonylat.h"

class QAction;
class TDM;
namespace docbuild {
class DocumentBuilder;
}

namespace hotel {

// Invoices booking document `fejKod` (hotel::FoglalasSzamlazas); `befejezes`
// as its (unset: the document-entry window).
TBizonylat szamlazasAblakbol(TDM& dm, QAction* gomb, int fejKod,
                             const std::function<TBizonylat(docbuild::DocumentBuilder&)>& befejezes);

} // namespace hotel
