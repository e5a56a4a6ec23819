#pragma once

// Calendar alarms on a connection (the data module's main one for its
// callers): the heartbeat marks the logged user's alarms that have come due
// by the server's clock, lists those not acknowledged yet, and the user's
// acknowledgement is written back once.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_types.h"

namespace platform::db {
class Connection;
}

namespace dmalarms {

// A calendar entry whose alarm has come due.
struct TNaptar_hangjelzes {
    int kod = 0;
    QDate datum; // the entry's date
    QString cim;
};

// Marks the logged user's set alarms due at the server moment `most` (an
// alarm of an earlier day whatever its time). False when the statement
// failed: the error is written to the program log, so that the heartbeat
// goes on.
bool Naptar_hangjelzes_elerve(platform::db::Connection& conn, const TDateTimeRec& most);
// Acknowledges the entry's alarm at the server moment `most` (TDM::GetDateTime);
// an alarm acknowledged before keeps its first acknowledgement.
void Naptar_hangjelzes_visszaigazolas(platform::db::Connection& conn, int kod, const TDateTimeRec& most);
// The due, unacknowledged alarms of `userId`, by key.
std::vector<TNaptar_hangjelzes> Naptar_hangjelzes_lekerdezes(platform::db::Connection& conn, const QString& userId);

} // namespace dmalarms
