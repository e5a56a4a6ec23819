#pragma once

// A booking's actions as the windows that list bookings run them: the
// booking sheet, the preview and the invoice (the action off while it runs,
// the progress window shown, moved and hidden, and the action on again
// whatever happens).

#include <functional>

#include "data/bizonylat.h"

class QAction;
class QWidget;
class TDM;
namespace docbuild {
class DocumentBuilder;
}

namespace hotel {

// The booking sheet for booking `foglalasKod` (0: a new one), modally over
// `parent`; `lap` in its place when set.
void foglalasiLapMegnyitas(TDM& dm, QWidget* parent, int foglalasKod, const std::function<void(int)>& lap);
// The preview of booking document `fejKod`; `elonezet` in its place when set.
void foglalasElonezet(TDM& dm, QWidget* parent, int fejKod, const std::function<void(int)>& elonezet);

// Invoices booking document `fejKod` (hotel::FoglalasSzamlazas); `befejezes`
// as its (unset: the document-entry window).
TBizonylat szamlazasAblakbol(TDM& dm, QAction* gomb, int fejKod,
                             const std::function<TBizonylat(docbuild::DocumentBuilder&)>& befejezes);

} // namespace hotel
