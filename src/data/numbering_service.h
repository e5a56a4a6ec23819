#pragma once

// Document numbering: every number printed on a document comes from one
// counter per key, warehouse and year that all workstations share. The data
// module's numbering methods forward here.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

class NumberingService {
public:
    // The warehouse whose sequence a per-warehouse number of `warehouse`
    // counts in: its linked warehouse, or itself when it has none.
    using LinkedWarehouse = std::function<int(int warehouse)>;

    // Numbers are handed out on `conn` (the caller's transaction, when one
    // is open, holds the counter row).
    NumberingService(platform::db::Connection& conn, LinkedWarehouse linkedWarehouse);

    // What TDM's methods of the same names promise (dm.h).
    static QString FormatBizszam(const QString& prefix, int counter, bool yearFirst, bool sevenDigits,
                                 bool perWarehouse, int warehouse, int year);
    QString GetBetujel(int key);
    QString AddNewBizszam_calc(int key, int counter, bool yearFirst, bool sevenDigits, bool perWarehouse,
                               int warehouse, int year);
    QString AddNewBizszam2(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                           int warehouse);
    QString AddNewBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                          int warehouse);
    QString TestCurrentBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                               int warehouse);

private:
    int numberingWarehouse(bool perWarehouse, int warehouse) const;

    platform::db::Connection& m_conn;
    LinkedWarehouse m_linkedWarehouse;
};
