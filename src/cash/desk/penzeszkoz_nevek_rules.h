#pragma once

// The rules of the cash desks and bank accounts table beyond what the
// master-table editor does: the bank list with its SWIFT codes, the names of
// the kinds and of the immediate-payment settings, and the one default row
// per kind and currency.

#include <utility>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace cash {

// The statement of the table's list: every row but row 0, by Hungarian
// name (the name's order on line 10).
QStringList PenzeszkozNevekSql();
// The currencies by name.
QStringList DevizaListaSql();

// The banks the bank-name box offers, with their SWIFT codes, in list order.
const std::vector<std::pair<QString, QString>>& BankLista();
// The SWIFT code of a listed bank; empty for a name not on the list.
QString SwiftOfBank(const QString& bankNeve);

// "Pénztár" for 1, "Bankszámla" for 2, empty otherwise.
QString PenzeszkozTipusNev(int tipus);

// The labels of the immediate-payment settings 1 to 5, in value order.
QStringList AzonnaliFizetesKezelesLabels();

// Makes row `kod` the only default of its kind and currency: waits for any
// other workstation doing the same for that kind and currency, then clears
// the flag of every other row of the pair. Runs inside the caller's
// transaction (the row's own write), so that the pair never has two
// defaults, not even for a moment another session could see.
void ClearOtherDefaults(platform::db::Connection& conn, int tipus, const QString& devizaNev, int kod);
// The lock ClearOtherDefaults takes; callers take it before writing the row
// so that two writers of the same pair queue up instead of colliding on
// the unique index.
void LockDefaultPair(platform::db::Connection& conn, int tipus, const QString& devizaNev);

} // namespace cash
