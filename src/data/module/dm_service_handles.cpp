// The handles by which callers reach the data module's connections without
// the data module's header.

#include "data/dm.h"
#include "data/dm_connection.h"

platform::db::Connection& mainConnectionOf(TDM& dm) { return dm.ZConnection; }
platform::db::Connection& behindConnectionOf(TDM& dm) { return dm.ZConnection_behind; }
platform::db::Connection& infoConnectionOf(TDM& dm) { return dm.ZConnection_info; }
platform::db::Connection& clockConnectionOf(TDM& dm) { return dm.ZConnection_nonAutoCommit; }
TZQuery* ownerRowOf(TDM& dm) { return dm.TulajdonosZQuery(); }
