#pragma once

// "Étkezési igény lista": the meals to prepare in a period, per day, meal
// kind and partner (the portions summed over the partner's bookings), by
// day, meal-kind name and partner name. Every booking counts, whatever its
// status or invoicing.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace hotel {

struct EtkezesiIgenySor {
    QDate datum;
    int partner_kod = 0;
    QString partner;
    int fajta_kod = 0;
    QString fajta;
    qint64 letszam = 0;
};

std::vector<EtkezesiIgenySor> etkezesiIgeny(platform::db::Connection& conn, const QDate& datum1, const QDate& datum2);

} // namespace hotel
