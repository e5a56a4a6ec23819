#pragma once

// The stock valuation of warehouse 1 at a date, for the items sold after a
// boundary date: average cost, FIFO cost and last purchase price, listed
// and written to a spreadsheet file.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

struct ErtekelesSor {
    int kod = 0;
    QString nev, sor2, sor3, sor4;
    int fajta1 = 0;
    QString fajtaNev, mee, afakulcs;
    platform::Decimal keszlet;
    QDate utolsoEladas;
    platform::Decimal keszletErtek, keszletErtekFifo, keszletErtekUtolsoBesz;
};

struct ErtekelesOsszeg {
    int tetel = 0;
    platform::Decimal keszletErtek, keszletErtekFifo, keszletErtekUtolsoBesz;
};

class LeltarErtekeles {
public:
    // The proposed dates on `ma`: the year end and year start of the day 200
    // days before.
    static QDate alapDatum(const QDate& ma);
    static QDate alapHatar(const QDate& ma);

    static QList<ErtekelesSor> lista(platform::db::Connection& conn, const QDate& datum, const QDate& hatar);
    static ErtekelesOsszeg osszegek(platform::db::Connection& conn, const QDate& datum, const QDate& hatar);
    // Writes the list into an XLSX workbook at `path`, replacing an earlier
    // file; false with the reason in `error` when it cannot be written.
    static bool export_(const QList<ErtekelesSor>& sorok, const QString& path, QString* error = nullptr);
};

} // namespace planning::stocktaking
