#pragma once

// What the production rules and windows share: the owner's tax number, an
// item's name, and the print of saved documents once their transaction
// stands.

#include <QtCore/QList>
#include <QtCore/QString>

#include "data/bizonylat.h"

class TDM;

namespace planning::production {

// The owner firm's tax number, trimmed.
QString tulajdonosAdoszam(TDM& dm);
// The item's name (empty for an unknown item).
QString tetelNev(TDM& dm, int kod);
// Prints each document on its layout; a failed print is told and the rest
// still print (the documents stand either way).
void nyomtat(const QList<TBizonylat>& bizonylatok);

} // namespace planning::production
