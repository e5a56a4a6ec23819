#pragma once

// What the production rules and windows share: the owner's tax number, an
// item's name, and the print of saved documents once their transaction
// stands.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/bizonylat.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace planning::production {

// The owner firm's tax number, trimmed.
QString tulajdonosAdoszam(TDM& dm);
// The item's name (empty for an unknown item).
QString tetelNev(TDM& dm, int kod);
// The free stock of several items in one warehouse (every warehouse when
// `raktarKod` <= 0), read at once: an item without a stock row is missing
// (its free stock is 0).
QHash<int, platform::Decimal> szabadKeszletek(TDM& dm, const QList<int>& tetelek, int raktarKod);
// Prints each document on its layout; a failed print is told and the rest
// still print (the documents stand either way).
void nyomtat(const QList<TBizonylat>& bizonylatok);

} // namespace planning::production
