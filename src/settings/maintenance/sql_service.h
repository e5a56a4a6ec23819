#pragma once

// The administrator's SQL console on the shared database: statements run on
// a connection of their own, read-only unless a write is confirmed, with a
// time limit; the sequence refresh and the document-number check.

#include <memory>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/db/connection.h"

class TDM;

namespace platform::db {
class Query;
}

namespace settings {

enum class SqlMode { ReadOnly, Editable };

// Whether the logged-in user may use the console (a superuser), as the
// login remembers it: the menu's question. The service asks the database.
bool MayUseSqlConsole();
QString SqlConsoleRightMessage();
// The refusal of a write in read-only mode.
QString SqlReadOnlyMessage();
// The console statement as the audit log keeps it: a statement that names a
// secret column (passwords, the tax authority's keys) loses its literals.
QString SqlAuditText(const QString& sql);
// The statement the console shows for a table opened from its table list.
QString SqlOpenTableText(const QString& table);

struct NumberCheck {
    QString invoiceDuplicate;  // the first duplicated invoice number found
    QString deliveryDuplicate; // the same for delivery notes
    QStringList invoiceGaps;   // every number handed out that no invoice has
    QStringList deliveryGaps;
};

class SqlService {
public:
    // Throws platform::UserError when the logged-in user is no superuser;
    // opens the console's own connection with the data module's parameters.
    explicit SqlService(TDM& dm);

    // Runs `sql` in a read-only transaction with the time limit. In editable
    // mode a statement the server refuses as a write (25006) is asked about
    // (default No) and, after a Yes, run again in a writing transaction and
    // audited ("SQL" and the text). nullopt: the write was declined.
    std::optional<platform::db::Result> run(const QString& sql, SqlMode mode);

    // "SELECT sys_refresh_sequences();"
    void refreshSequences();

    // The tables of the public schema, by name (the table browser).
    QStringList tableNames();
    // A table opened in the grid: read-only, or editable when `editable`.
    // Each saved change (insert, edit, delete) runs in a transaction of its
    // own on the console's connection, refused unless the user is an
    // administrator in the table at that moment, and leaves an audit row
    // naming the table, the key and the columns (never their values).
    // Throws platform::UserError for a name that is no table of the list.
    std::unique_ptr<platform::db::Query> openTable(const QString& table, bool editable);

    NumberCheck checkNumbers();
    // The messages of a check, in the order they are shown; empty parts
    // give none.
    static QStringList numberCheckMessages(const NumberCheck& check);

    static QString writeQuestion();
    // Seconds a statement may run (60; tests shorten it).
    void setStatementTimeout(int seconds) { m_timeoutSeconds = seconds; }
    platform::db::Connection& connection() { return m_conn; }

private:
    void requireRight();
    platform::db::Result runIn(const QString& sql, platform::db::TransactionAccess access, bool keep);

    TDM& m_dm;
    platform::db::Connection m_conn;
    int m_timeoutSeconds = 60;
};

} // namespace settings
