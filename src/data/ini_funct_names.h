#pragma once

// Display names of document kinds and warehouse types, the owner line of
// report headers and the sentence explaining a movement between warehouses.

#include <QtCore/QString>

namespace IniFunct {

// Name of a document kind (0-25 and the picking kinds 101-118); empty for
// kinds without a name.
QString GetBizonylatFajtaNev(int kind);

// Name of a warehouse type (`RaktarTipus`, 1-5); empty for other types.
QString GetRaktarTipusNev(int type);

// "Tulajdonos: " + the owner's name + " - " + the owner's settlement.
QString GetTulajdonosLine(const QString& nev1, const QString& telepules);

// A warehouse as the movement sentence needs it: code 0 is a partner's
// warehouse (no name needed).
struct MovementWarehouse {
    int kod = 0;
    QString nev;
};

// The sentence that explains a movement from `source` to `target`; the owner
// firm's name stands before each of its warehouses, whose names are quoted.
// Empty when neither warehouse is the owner's.
QString GetMovementDescription(const QString& ownerName, const MovementWarehouse& source,
                               const MovementWarehouse& target);

} // namespace IniFunct

namespace platform::db {
class Connection;
}

namespace IniFunct {

// The owner line from the owner row `tulajdonos` (empty parts when the row is
// missing). Throws platform::db::DbError when the read fails.
QString GetTulajdonosLine(platform::db::Connection& db);

// The movement sentence with the owner's name from `tulajdonos` and the
// warehouse names from `raktar_nevek` (an unknown warehouse has an empty
// name). The movement type does not change the sentence.
QString GetMovementDescription(platform::db::Connection& db, int mozgasnemKod, int forrasRaktarKod,
                               int celRaktarKod);

} // namespace IniFunct
