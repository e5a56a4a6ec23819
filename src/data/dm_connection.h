#pragma once

// The data module's connections by name, for code that runs its own
// statements on them and needs nothing else of the data module.

#include "data/dm_fwd.h"

namespace platform::db {
class Connection;
}

// Every window's and service's queries; autocommit unless a transaction is
// started on it.
platform::db::Connection& mainConnectionOf(TDM& dm);
// The audit log and the commands to other workstations: a rollback on the
// main connection does not take them away.
platform::db::Connection& behindConnectionOf(TDM& dm);
// The maker's information database.
platform::db::Connection& infoConnectionOf(TDM& dm);
// The server's clock (serializable, never inside the main connection's
// transaction).
platform::db::Connection& clockConnectionOf(TDM& dm);

// Disconnects `conn` (one of the data module's connections) and connects it
// again, trying about once a second for up to 30 s (the data module's
// ConnectWindowMs) with the connection attempts' wait window; true when
// connected.
bool SafeZConnection(TDM& dm, platform::db::Connection& conn);

class TZQuery;
// The owner firm's single row ("select *" from tulajdonos), opened at
// start-up.
TZQuery* ownerRowOf(TDM& dm);
