#pragma once

// The units (serial or batch identifiers) of one item: in stock in one
// warehouse, or on one document line with their uninvoiced quantity; sorted
// by one of the listed columns.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

class TDM;

namespace planning::shelves {

struct EgyedNyilvantartoSor {
    int egyedi_azonosito_kod = 0;
    QString egyedi_azonosito;
    platform::Decimal szabad;
    QDate gyartas_datum;
    QString muszak, minosites, megjegyzes;
    QDateTime letrejott, modosult;
};

struct EgyedNyilvantartoKeres {
    int tetelKod = 0;
    int raktarKod = 0;     // the warehouse's units, unless a line is given
    int rmKod = 0;         // the units on this document line
    QString rendezes = QStringLiteral("muszak"); // a column of oszlopok()
    bool csokkeno = false;
};

class EgyedNyilvantarto {
public:
    explicit EgyedNyilvantarto(TDM& dm);

    // The grid's columns in order (field names); the fourth is the shift.
    static QStringList oszlopok();
    static QStringList cimek();

    QList<EgyedNyilvantartoSor> sorok(const EgyedNyilvantartoKeres& k);
    // The header's third field: the warehouse, or the line's document.
    QString fejlec(const EgyedNyilvantartoKeres& k);

private:
    TDM& m_dm;
};

} // namespace planning::shelves
