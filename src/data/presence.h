#pragma once

// Presence of workstations in _currentip and the commands they leave for
// each other, on a connection (the data module's main one for its callers);
// whether the online-invoice sender runs. A workstation is known by its
// public address, host name and local address (IniFunct::MainTable).

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/dm_fwd.h"
#include "data/dm_types.h"

namespace platform::db {
class Connection;
}

namespace dmpresence {

// Signs this workstation at the server moment `now` and takes its
// pending command.
void SendIPSign(platform::db::Connection& conn, bool firstSign, const TDateTimeRec& now, QString& command);
// Leaves `command` for every other workstation signed within 35 s; 1, or 0
// when a user who is no superuser asks the others to close.
int RingingAllUser(platform::db::Connection& conn, const QString& command);
// Leaves `command` for one workstation, on the data module's connection that
// a rollback of the main one does not touch; 1 when it could be written to.
int RingingUser(TDM& dm, const QString& ip, const QString& host, const QString& localIp, const QString& command);
// The users of the workstations signed within 55 s.
QStringList GetAktivKliens(platform::db::Connection& conn, bool withoutSelf);
// "nem_fut", "fut_helyben", "fut_masikgepen" or "tobbgepen!": where the
// online-invoice sender signed within 225 s.
void GetOnlineSzamlaNavPrg(platform::db::Connection& conn, QString& state);

} // namespace dmpresence
