#pragma once

// Picking one unit (serial or lot) of an item: the units in stock in one
// warehouse, or the units on one document line, and the one the user
// chooses. The unit register window of the planning module answers the
// pick once it is wired; until then a plain list window stands in. Tests
// and callers without a screen set their own answer.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace egyedvalaszto {

// One unit as the register lists it.
struct EgyedSor {
    int egyedi_azonosito_kod = 0;
    QString egyedi_azonosito;
    platform::Decimal szabad; // free stock in the warehouse, or the line's uninvoiced quantity
    QDate gyartas_datum;
    QString muszak;
    QString minosites;
    QString megjegyzes;
};

// The units of the item on document line `rmKod` when it is not 0, else in
// warehouse `raktarKod`; by identifier.
QList<EgyedSor> Egyedek(TDM& dm, int tetelKod, int raktarKod, int rmKod);

// The pick, by app::services().unitPicker (unset: the stand-in list
// window): true and the chosen unit's record when one was chosen; false
// (record untouched) when the user left without a choice.
bool Valaszt(TDM& dm, int tetelKod, int raktarKod, int rmKod, TTetelEgyediInfo& valasztott);

} // namespace egyedvalaszto
