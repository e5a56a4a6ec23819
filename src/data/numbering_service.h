#pragma once

// Document numbering: every number printed on a document comes from one
// counter per key, warehouse and year that all workstations share. Callers
// reach it through numberingOf(TDM&).

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

// The counter key of cash vouchers: 100 plus their direction (101 incoming,
// 99 outgoing).
constexpr int PenztarBizszamKey(int irany) { return 100 + irany; }

class NumberingService {
public:
    // The warehouse whose sequence a per-warehouse number of `warehouse`
    // counts in: its linked warehouse, or itself when it has none.
    using LinkedWarehouse = std::function<int(int warehouse)>;

    // Numbers are handed out on `conn` (the caller's transaction, when one
    // is open, holds the counter row).
    NumberingService(platform::db::Connection& conn, LinkedWarehouse linkedWarehouse);

    // The formatting of AddNewBizszam_calc with the prefix given.
    static QString FormatBizszam(const QString& prefix, int counter, bool yearFirst, bool sevenDigits,
                                 bool perWarehouse, int warehouse, int year);
    // The key's letter prefix from the global settings, trimmed; empty for
    // keys without one.
    QString GetBetujel(int key);
    // The number for a counter: prefix of the key, year, warehouse (per
    // warehouse and not 0) and counter joined by "/", year or counter first;
    // empty for counter 0.
    QString AddNewBizszam_calc(int key, int counter, bool yearFirst, bool sevenDigits, bool perWarehouse,
                               int warehouse, int year);
    // Hands out the next number of counter `key` in the year of `date` (0
    // for a null date), per warehouse when `perWarehouse` and `warehouse` is
    // not 0 (a linked warehouse counts in its linked warehouse's sequence).
    // Runs inside the caller's transaction on the service's connection,
    // whose counter row stays locked until the caller commits or rolls
    // back, so that the committed numbers run without gap or repeat; without
    // a transaction the allocation is one statement of its own. Empty when
    // the counter hands out no number, which then has changed nothing and
    // left the caller's transaction usable; the caller raises
    // EBizonylatszamKiosztasError. When the server cannot even be asked it
    // throws EBizonylatszamKiosztasError itself with the server's message, a
    // lost connection named as such (kapcsolatHiba()); the caller's
    // transaction is then to be rolled back.
    QString AddNewBizszam2(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                           int warehouse);
    // A number taken straight from the register (highest + 1) without the
    // counter table; up to 11 attempts. Empty on failure.
    QString AddNewBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                          int warehouse);
    // The highest registered number of the key, or empty when there is none
    // or a document of kind `key` already bears it.
    QString TestCurrentBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                               int warehouse);

private:
    int numberingWarehouse(bool perWarehouse, int warehouse) const;

    platform::db::Connection& m_conn;
    LinkedWarehouse m_linkedWarehouse;
};

class TDM;

// Numbers on the data module's ZConnection; a linked warehouse is read
// through its cached warehouse look-up.
NumberingService numberingOf(TDM& dm);
