// Counts the statements (every Bind and every simple Query) a piece of work
// sends over some connections, from libpq's protocol trace.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

namespace benchsupport {

inline int countStatements(const std::vector<PGconn*>& connections, const std::function<void()>& work)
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
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() >= 3 && parts[0] == "F" && (parts[2] == "Bind" || parts[2] == "Query")) ++count;
        }
    }
    return count;
}

} // namespace benchsupport
