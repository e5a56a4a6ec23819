#pragma once

// What the label windows read: the stored label layouts' register and the
// item-name rows the program's settings name.

#include <QtCore/QStringList>

class TDM;

namespace printing::labels {

// The first stored layout's key; 0 when there is none.
int ElsoCimkeKod(TDM& dm);
// A stored layout's name ("" when there is no such layout).
QString CimkeNev(TDM& dm, int kod);
// The caption the settings give the item's name row `sor` (2, 3 or 4; ""
// for any other row or an unset caption).
QString TetelNevsor(TDM& dm, int sor);
// The query lines of the layouts' register (line 10 is the order).
QStringList CimkeRegiszterSql();

} // namespace printing::labels
