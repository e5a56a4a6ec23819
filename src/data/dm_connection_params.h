#pragma once

// The data module's connection settings, for code that connects on its own
// (the mail sender, the local server's tools) without the data module.

#include "platform/db/connection.h"

class TDM;

// Gives ZConnection, ZConnection_nonAutoCommit and ZConnection_behind the same
// parameters (effective at their next connect); the information database's
// connection its own.
void SetConnectionParams(TDM& dm, const platform::db::ConnectionParams& params);
void SetInfoConnectionParams(TDM& dm, const platform::db::ConnectionParams& params);
// The firm database's connection parameters from IniFunct's MainTable (port:
// 5432 when unreadable or 0), and the information database's from the [Maker]
// settings.
platform::db::ConnectionParams MainTableConnectionParams();
platform::db::ConnectionParams InfoConnectionParams();
