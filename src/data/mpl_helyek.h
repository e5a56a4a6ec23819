#pragma once

// The MPL parcel places of a town, from the tables the program downloads:
// the post offices and the MOL post points, each by name. A failed read
// lists none.

#include <QtCore/QStringList>

class TDM;

namespace mpl {

QStringList postak(TDM& dm, const QString& telepules);
QStringList postapontok(TDM& dm, const QString& telepules);

} // namespace mpl
