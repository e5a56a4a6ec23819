#pragma once

// The MPL parcel places of a town, from the tables the program downloads:
// the post offices by name, the MOL post points by name with their address
// after it. A failed read lists none.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace mpl {

// One place as a list offers it: the text shown and the name the label
// carries.
struct Hely {
    QString nev;
    QString felirat;
};

// The places of a town; a plain list of names shows each by its name.
struct Helyek {
    QList<Hely> items;
    Helyek() = default;
    Helyek(QList<Hely> h) : items(std::move(h)) {}
    Helyek(const QStringList& nevek)
    {
        for (const QString& n : nevek) items.push_back({n, n});
    }
};

// Post offices: shown and returned by `postanev`.
Helyek postak(TDM& dm, const QString& telepules);
// Post points: shown as "<pontnev> (<cim>)" (at most 150 characters),
// returned by `pontnev`.
Helyek postapontok(TDM& dm, const QString& telepules);

} // namespace mpl
