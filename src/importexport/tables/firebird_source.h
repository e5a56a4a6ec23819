#pragma once

// A Firebird database read through the client library: attached read-only
// as "host/port:path" with the user and password in the attach block, texts
// exchanged as WIN1250 and decoded here; one query's rows read whole into a
// DesktopTable (names and typed values, as the desktop tables give them).

#include <memory>

#include <QtCore/QString>

#include "importexport/tables/desktop_table.h"

namespace importexport {

struct FirebirdAddress {
    QString host;      // empty: the database is opened on this machine
    int port = 3050;
    QString database;  // path or alias on the server
    QString user;
    QString password;
    // The login of old servers (2.x): the password hashed the old way and no
    // encryption on the wire. Only when the user chooses it; otherwise the
    // modern login (Srp) with the wire encrypted is required.
    bool legacyLogin = false;
};

// "host:path" split at the first colon: the host before it, the database
// after it (at most 999 characters); without a colon no host and the whole
// text as the database.
FirebirdAddress splitFirebirdSource(const QString& text);

class FirebirdSource {
public:
    FirebirdSource();
    ~FirebirdSource();
    FirebirdSource(const FirebirdSource&) = delete;
    FirebirdSource& operator=(const FirebirdSource&) = delete;

    // Attaches; a platform::UserError with the server's reason when refused.
    void open(const FirebirdAddress& address);
    void close();
    // The rows of `sql` (fixed text of the program) in a read-only
    // transaction; a platform::UserError when the query fails.
    DesktopTable query(const QString& sql);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace importexport
