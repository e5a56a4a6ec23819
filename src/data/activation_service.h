#pragma once

// Turning a picking document ("Komissió", kind 100 + final kind) into its
// final document in place. The data module's BizonylatAktivalas forwards
// here.

#include <functional>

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

    // What TDM::BizonylatAktivalas promises (dm.h).
    int BizonylatAktivalas(int kod);

private:
    QStringList commonColumns(const QString& a, const QString& b) const;
    void activateReceipt(int kod, int fajta);

    platform::db::Connection& m_conn;
    NumberingService& m_numbers;
    Parts m_parts;
};
