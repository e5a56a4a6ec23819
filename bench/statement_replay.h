// The statements a piece of work sends, read back from libpq's protocol
// trace (the text of each Parse, the values of each Bind, every simple
// Query) and sent again bare over another connection: the baseline of a
// road that sends many statements of several kinds, without writing their
// text twice. A statement the program prepared by name is prepared once on
// the bare connection too; an unnamed one is sent with its values as the
// program sent it.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

#include "baseline_check.h"

namespace benchsupport {

struct TracedStatement {
    bool simple = false;   // a simple Query (no values)
    QByteArray name;       // the prepared statement's name ("" unnamed)
    QByteArray text;
    std::vector<Oid> types;
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
};

class StatementTrace {
public:
    // Which statements a capture keeps (all when unset).
    using Filter = std::function<bool(const TracedStatement&)>;

    // Runs `work` with the trace on `conn` and keeps the statements it sent
    // that `keep` accepts, in order (replacing those of an earlier capture;
    // the texts of named statements are remembered across captures).
    void capture(PGconn* conn, const std::function<void()>& work, const Filter& keep = {})
    {
        QTemporaryFile file;
        if (!file.open()) return;
        FILE* h = std::fopen(file.fileName().toLocal8Bit().constData(), "w");
        if (!h) return;
        PQtrace(conn, h);
        PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
        work();
        PQuntrace(conn);
        std::fclose(h);
        QFile f(file.fileName());
        if (!f.open(QIODevice::ReadOnly)) return;
        // A long run's trace is large: read through a mapping, not copied.
        if (f.size() == 0) return parse({}, keep);
        uchar* mapped = f.map(0, f.size());
        if (!mapped) return parse(f.readAll(), keep);
        parse(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(f.size())), keep);
        f.unmap(mapped);
    }

    const std::vector<TracedStatement>& statements() const { return m_statements; }
    // Statements whose prepared text was not seen (sent before any capture).
    int unknown() const { return m_unknown; }
    // Statements of the last capture the filter left out.
    qint64 dropped() const { return m_dropped; }

    // Sends the captured statements over `bare` and reads every value of
    // every row; returns the values read.
    qint64 replay(PGconn* bare)
    {
        // A new session knows none of the names prepared on another.
        if (PQbackendPID(bare) != m_preparedOn) m_prepared.clear();
        m_preparedOn = PQbackendPID(bare);
        qint64 n = 0;
        for (const TracedStatement& s : m_statements) {
            PGresult* r = nullptr;
            if (s.simple) {
                r = PQexec(bare, s.text.constData());
            } else {
                std::vector<const char*> v;
                for (size_t i = 0; i < s.values.size(); ++i) v.push_back(s.nulls[i] ? nullptr : s.values[i].constData());
                if (s.name.isEmpty()) {
                    r = PQexecParams(bare, s.text.constData(), int(v.size()), s.types.empty() ? nullptr : s.types.data(),
                                     v.data(), nullptr, nullptr, 0);
                } else {
                    const std::string name = "bare_" + s.name.toStdString();
                    if (m_prepared.insert(name).second)
                        baselineDone(PQprepare(bare, name.c_str(), s.text.constData(), int(s.types.size()),
                                               s.types.empty() ? nullptr : s.types.data()),
                                     name.c_str());
                    r = PQexecPrepared(bare, name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
                }
            }
            if (baselineOk(r, "replayed")) {
                for (int i = 0; i < PQntuples(r); ++i)
                    for (int f = 0; f < PQnfields(r); ++f)
                        if (!PQgetisnull(r, i, f) && PQgetvalue(r, i, f)) ++n;
            }
            PQclear(r);
        }
        return n;
    }

private:
    // One trace line is "F|B \t length \t type \t contents"; the contents of
    // a Parse may hold line breaks, so the trace is read as a whole, each
    // message by its protocol length.
    void parse(const QByteArray& t, const Filter& keep)
    {
        m_statements.clear();
        m_dropped = 0;
        // The statements of one text share one copy of it.
        const auto intern = [this](const QByteArray& text) { return *m_texts.insert(text).first; };
        QByteArray unnamedText;
        std::vector<Oid> unnamedTypes;
        qsizetype p = 0;
        while (p < t.size()) {
            // A line that starts no message (a server text with a line break) is passed over.
            if (!(t.mid(p, 2) == "F\t" || t.mid(p, 2) == "B\t")) {
                const qsizetype nl = t.indexOf('\n', p);
                if (nl < 0) break;
                p = nl + 1;
                continue;
            }
            const qsizetype tab1 = t.indexOf('\t', p), tab2 = tab1 < 0 ? -1 : t.indexOf('\t', tab1 + 1),
                            tab3 = tab2 < 0 ? -1 : t.indexOf('\t', tab2 + 1);
            // A message without contents (a Flush, a Sync) ends its line
            // with its type: the next line is a message of its own, not its
            // contents.
            if (const qsizetype eol = t.indexOf('\n', p); eol >= 0 && (tab3 < 0 || tab3 > eol)) {
                p = eol + 1;
                continue;
            }
            if (tab3 < 0) break;
            const QByteArray dir = t.mid(p, tab1 - p);
            const int length = t.mid(tab1 + 1, tab2 - tab1 - 1).toInt();
            const QByteArray type = t.mid(tab2 + 1, tab3 - tab2 - 1);
            qsizetype c = tab3 + 1;
            qsizetype next = -1;
            if (dir == "F" && type == "Parse") {
                // ` "name" "text" nparams oid...`; the text's length follows from the message's.
                const qsizetype nameEnd = t.indexOf('"', c + 2);
                const QByteArray name = t.mid(c + 2, nameEnd - c - 2);
                const qsizetype textStart = nameEnd + 3;
                bool ok = false;
                for (int n = 0; n <= 256 && !ok; ++n) {
                    const qsizetype len = length - 4 - (name.size() + 1) - 1 - 2 - 4 * n;
                    if (len < 0) break;
                    const qsizetype e = textStart + len;
                    if (e + 1 >= t.size() || t[e] != '"' || t[e + 1] != ' ') continue;
                    qsizetype q = e + 2;
                    const qsizetype nEnd = t.indexOf(' ', q), lEnd = t.indexOf('\n', q);
                    const qsizetype stop = (nEnd >= 0 && nEnd < lEnd) ? nEnd : lEnd;
                    if (t.mid(q, stop - q).toInt() != n) continue;
                    std::vector<Oid> types;
                    q = stop;
                    for (int i = 0; i < n; ++i) {
                        const qsizetype s = q + 1;
                        const qsizetype sp = t.indexOf(' ', s), nl = t.indexOf('\n', s);
                        q = (sp >= 0 && sp < nl) ? sp : nl;
                        types.push_back(Oid(t.mid(s, q - s).toUInt()));
                    }
                    const QByteArray text = intern(t.mid(textStart, len));
                    if (name.isEmpty()) {
                        unnamedText = text;
                        unnamedTypes = types;
                    } else {
                        m_named[name] = {text, types};
                    }
                    next = t.indexOf('\n', q) + 1;
                    ok = true;
                }
                if (!ok) next = t.indexOf('\n', c) + 1;
            } else if (dir == "F" && type == "Bind") {
                // ` "portal" "name" nformats f... nvalues (len 'value')... nresults r...`
                qsizetype q = t.indexOf('"', t.indexOf('"', c + 2) + 1); // the name's opening quote
                const qsizetype nameEnd = t.indexOf('"', q + 1);
                TracedStatement s;
                s.name = t.mid(q + 1, nameEnd - q - 1);
                q = nameEnd + 1;
                const auto number = [&t, &q] {
                    const qsizetype s0 = q + 1;
                    qsizetype e = s0;
                    while (e < t.size() && (t[e] == '-' || (t[e] >= '0' && t[e] <= '9'))) ++e;
                    q = e;
                    return t.mid(s0, e - s0).toInt();
                };
                const int formats = number();
                for (int i = 0; i < formats; ++i) number();
                const int values = number();
                for (int i = 0; i < values; ++i) {
                    const int len = number();
                    if (len < 0) {
                        s.values.emplace_back();
                        s.nulls.push_back(true);
                        continue;
                    }
                    // ` 'bytes'`, the unprintable ones as \xNN.
                    q += 2;
                    QByteArray v;
                    while (v.size() < len && q < t.size()) {
                        if (t[q] == '\\' && q + 3 < t.size() && t[q + 1] == 'x') {
                            v.append(char(t.mid(q + 2, 2).toInt(nullptr, 16)));
                            q += 4;
                        } else {
                            v.append(t[q++]);
                        }
                    }
                    ++q; // the closing quote
                    s.values.push_back(v);
                    s.nulls.push_back(false);
                }
                if (s.name.isEmpty()) {
                    s.text = unnamedText;
                    s.types = unnamedTypes;
                } else if (auto it = m_named.find(s.name); it != m_named.end()) {
                    s.text = it->second.first;
                    s.types = it->second.second;
                }
                if (s.text.isEmpty()) ++m_unknown;
                else if (keep && !keep(s)) ++m_dropped;
                else m_statements.push_back(std::move(s));
                next = t.indexOf('\n', q) + 1;
            } else if (dir == "F" && type == "Query") {
                // ` "text"`: the text is the message less its length and terminator.
                TracedStatement s;
                s.simple = true;
                s.text = t.mid(c + 2, length - 4 - 1);
                next = t.indexOf('\n', c + 2 + s.text.size()) + 1;
                if (!s.text.isEmpty()) {
                    if (keep && !keep(s)) ++m_dropped;
                    else m_statements.push_back(std::move(s));
                }
            } else {
                next = t.indexOf('\n', c) + 1;
            }
            if (next <= 0) break;
            p = next;
        }
    }

    std::vector<TracedStatement> m_statements;
    std::map<QByteArray, std::pair<QByteArray, std::vector<Oid>>> m_named;
    std::set<std::string> m_prepared;
    int m_preparedOn = 0; // the server process of the session
    std::set<QByteArray> m_texts;
    int m_unknown = 0;
    qint64 m_dropped = 0;
};

} // namespace benchsupport
