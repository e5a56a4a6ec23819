#pragma once

// Turning a picking document ("Komissió", kind 100 + final kind) into its
// final document in place. Callers reach it through activationOf(TDM&).

#include <functional>
#include <memory>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}
class NumberingService;

class ActivationService {
public:
    // What the turning reads of the data module besides its connection.
    struct Parts {
        // The column names of a table, in their order.
        std::function<QStringList(const QString& table)> columns;
        // Writes the GLS courier file of a document (after the commit).
        std::function<void(int kod)> glsLabel;
        // The warehouse picking documents are picked in.
        std::function<int()> pickingWarehouse;
    };

    // Works on `conn`; the final number comes from `numbers`.
    ActivationService(platform::db::Connection& conn, NumberingService& numbers, Parts parts);
    // The same keeping `numbers` alive as long as the service.
    ActivationService(platform::db::Connection& conn, std::shared_ptr<NumberingService> numbers, Parts parts);

    // Turns a picking document (kind 100 + final kind) into its final
    // document: 1 when turned, 0 otherwise (refusals show their message
    // after everything was undone; database and numbering failures are
    // silent). Inside the caller's transaction it works under a savepoint.
    int BizonylatAktivalas(int kod);

private:
    QStringList commonColumns(const QString& a, const QString& b) const;
    void activateReceipt(int kod, int fajta);

    platform::db::Connection& m_conn;
    std::shared_ptr<NumberingService> m_ownNumbers;
    NumberingService& m_numbers;
    Parts m_parts;
};

class TDM;

// The activation of a data module: on its main connection, numbers from its
// numbering, the column names, the GLS file and the picking warehouse read
// through it.
ActivationService activationOf(TDM& dm);
