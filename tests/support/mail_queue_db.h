#pragma once

// An information database's stand-in of a suite's own (the tables of
// database/info/, without the shared reference tables) and the mail queue's
// rows read back from it. Header-only.

#include <memory>
#include <string>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "support/db_params.h"
#include "support/sql_session.h"
#include "support/test_database.h"

namespace testsupport {

struct QueuedMail {
    int kod = 0;
    QString subject;
    QString body;
    QString sender;
    QString to;
    QByteArray attachment;
    bool hasAttachment = false;
    QString ext;
    QString fileName;
    int state = 0;
    int tries = 0;
    QString reply;
};

class InfoStandIn {
public:
    explicit InfoStandIn(const std::string& hint)
        : m_db(hint + "_info", false), m_conn(QStringLiteral("info_check"), connectionParams(m_db.name()))
    {
        // The script runs over this connection, so it must be open first.
        m_conn.connect();
        m_conn.execScript(QString::fromStdString(readSourceFile("database/info/01_tables.sql")));
    }

    platform::db::ConnectionParams params() const { return connectionParams(m_db.name()); }
    platform::db::Connection& connection() { return m_conn; }

    // The queue, oldest first.
    std::vector<QueuedMail> rows()
    {
        // The loop below reads the columns by position: a column added or moved here shifts the
        // indexes 0 to 10 there.
        const auto r = m_conn.exec(QStringLiteral(
            "SELECT kod, subject, body, sender_addr, to_addr, attached_bin, attached_ext, attached_filename, "
            "send_state, send_tries, send_reply FROM sending_mail ORDER BY kod"));
        std::vector<QueuedMail> out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QueuedMail m;
            m.kod = int(r.asInteger(i, 0));
            m.subject = r.asString(i, 1);
            m.body = r.asString(i, 2);
            m.sender = r.asString(i, 3);
            m.to = r.asString(i, 4);
            // Keeps a NULL attachment apart from one stored with zero bytes, which the byte array
            // alone may not show.
            m.hasAttachment = !r.isNull(i, 5);
            m.attachment = r.asBytes(i, 5);
            m.ext = r.asString(i, 6);
            m.fileName = r.asString(i, 7);
            m.state = int(r.asInteger(i, 8));
            m.tries = int(r.asInteger(i, 9));
            m.reply = r.asString(i, 10);
            out.push_back(std::move(m));
        }
        return out;
    }
    void clear() { m_conn.exec(QStringLiteral("DELETE FROM sending_mail")); }

private:
    // Must stay declared before m_conn, whose initializer uses its name; destruction runs in
    // reverse, so the connection goes first.
    TestDatabase m_db;
    platform::db::Connection m_conn;
};

} // namespace testsupport
