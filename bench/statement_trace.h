// Counts what a piece of work sends over some connections, from libpq's
// protocol trace: the statements (every Bind and every simple Query), or the
// commits.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

namespace benchsupport {

// Counts the messages a piece of work sends over some connections that
// `counted` accepts (the tab-separated fields of one trace line: direction,
// length, message type, contents).
inline int countTraced(const std::vector<PGconn*>& connections, const std::function<void()>& work,
                       const std::function<bool(const QList<QByteArray>&)>& counted)
{
    struct Traced {
        PGconn* conn;
        std::unique_ptr<QTemporaryFile> file;
        FILE* handle;
    };
    std::vector<Traced> traced;
    for (PGconn* c : connections) {
        if (!c) continue;
        auto f = std::make_unique<QTemporaryFile>();
        if (!f->open()) continue;
        FILE* h = std::fopen(f->fileName().toLocal8Bit().constData(), "w");
        if (!h) continue;
        PQtrace(c, h);
        PQsetTraceFlags(c, PQTRACE_SUPPRESS_TIMESTAMPS);
        traced.push_back({c, std::move(f), h});
    }
    work();
    int count = 0;
    for (Traced& t : traced) {
        PQuntrace(t.conn);
        std::fclose(t.handle);
        QFile f(t.file->fileName());
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (counted(line.split('\t'))) ++count;
    }
    return count;
}

inline int countStatements(const std::vector<PGconn*>& connections, const std::function<void()>& work)
{
    return countTraced(connections, work, [](const QList<QByteArray>& parts) {
        return parts.size() >= 3 && parts[0] == "F" && (parts[2] == "Bind" || parts[2] == "Query");
    });
}

// Counts the transactions a piece of work commits over some connections
// (COMMIT sent as a simple query or prepared).
inline int countCommits(const std::vector<PGconn*>& connections, const std::function<void()>& work)
{
    return countTraced(connections, work, [](const QList<QByteArray>& parts) {
        if (parts.size() < 4 || parts[0] != "F") return false;
        const QByteArray text = parts[3].trimmed().toUpper();
        if (parts[2] == "Query") return text == "\"COMMIT\"" || text == "\"END\"";
        return parts[2] == "Parse" && (text.contains("\"COMMIT\"") || text.contains("\"END\""));
    });
}

} // namespace benchsupport
