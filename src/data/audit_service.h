#pragma once

// The audit stamps of rows, the audit log and the server's clock. Callers
// reach them through auditOf(TDM&).

#include <exception>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "data/dm_types.h"

namespace platform::db {
class Connection;
class Dataset;
}

class AuditService {
public:
    // Stamps C_/M_ user, date and time (and ido on a cancelling document)
    // by the dataset's state, from the server clock.
    void StoreUserData(platform::db::Dataset& ds);
    // One _masterlog row on the connection that outlives a rollback of the
    // main one; a row that cannot be written goes to the program log.
    void AddLogItem(const QString& muvelet, const QString& leiras);
    // The delete-error handler: tells the user why and fails the delete.
    void DeleteError(platform::db::Dataset& ds, const std::exception& error, TDataAction& action);
    // The server's local date and time (the workstation's clock when the
    // server cannot be reached).
    void GetDateTime(TDateTimeRec& rec);
    QDate GetDate();
    // The server's clock as a statement on `from` read it (its local wall clock,
    // sent along with statements sent anyway): GetDateTime follows it as
    // it follows its own reading, when `from` speaks to the same server, in
    // the same time zone, as the clock's connection.
    void NoteServerTime(const platform::db::Connection& from, const QDateTime& moment);

private:
    explicit AuditService(TDM& dm) : m_dm(dm) {}
    friend AuditService auditOf(TDM& dm);
    TDM& m_dm;
};

AuditService auditOf(TDM& dm);

// One _masterlog row of user `felhasznalo` written on `conn` inside the
// caller's transaction: an administrator's change and its trace are kept or
// undone together. `leiras` names who and which columns, never a secret's
// value.
void AddLogItemInTransaction(platform::db::Connection& conn, const QString& felhasznalo, const QString& muvelet,
                             const QString& leiras);
