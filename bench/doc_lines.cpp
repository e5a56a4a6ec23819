// 200 invoice lines filled from their items and posted with the window
// hidden, then the document totals, the program's way (the document session:
// item, partner price, list price, the partner's remark with the stock
// figures per line) against the same look-up statements with the same values
// sent over bare libpq, the two interleaved turn by turn in one run. The
// statements are taken from the client's protocol trace of one fill, so the
// baseline is what the program asks of the server and nothing else; the
// ratio (goal: at most 2x) is what the program's layers add. Also prints the
// statements the program sends per line and whether the last typed lines take
// at most 1.5 times the first ones (a document must not slow down as it grows).
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "interleave.h"
#include "invoice_fixture.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

constexpr int kLines = 200;
constexpr int kFirstItem = 1000;
// The lines compared at the start and at the end of the document.
constexpr int kEdge = 40;

documents::entry::DocumentSession* g_session = nullptr;
PGconn* g_bare = nullptr;
benchsupport::Times g_ours, g_baseline;
// The seconds the first and the last kEdge typed lines took, over every fill.
double g_firstLines = 0, g_lastLines = 0;


// One statement the program sent: its text, whether it was prepared (named)
// and the values bound.
struct Statement {
    std::string sql;
    std::string prepared; // the baseline's statement name; empty: sent unnamed
    std::vector<std::string> values;
    std::vector<bool> nulls;
};
std::vector<Statement> g_statements;

// Reads a value of the trace: '...' with non-printable bytes as \xNN.
std::string traceValue(const QByteArray& text, int& pos, int length)
{
    std::string out;
    ++pos; // the opening quote
    while (int(out.size()) < length && pos < text.size()) {
        if (text[pos] == '\\' && pos + 3 < text.size() && text[pos + 1] == 'x') {
            out.push_back(char(text.mid(pos + 2, 2).toInt(nullptr, 16)));
            pos += 4;
        } else {
            out.push_back(text[pos++]);
        }
    }
    ++pos; // the closing quote
    return out;
}

// A text of the trace with its \xNN escapes undone.
std::string unescaped(const QByteArray& text)
{
    std::string out;
    for (int pos = 0; pos < text.size();) {
        if (text[pos] == '\\' && pos + 3 < text.size() && text[pos + 1] == 'x') {
            out.push_back(char(text.mid(pos + 2, 2).toInt(nullptr, 16)));
            pos += 4;
        } else {
            out.push_back(text[pos++]);
        }
    }
    return out;
}

// The statements of a libpq trace in their order: Parse gives a statement
// name its text, Bind runs it with its values, Query runs a plain text.
// `texts` holds the statements the connection prepared before the trace
// began (the program keeps its prepared statements), by name.
std::vector<Statement> statementsOfTrace(const QByteArray& trace, std::map<std::string, std::string> texts)
{
    std::vector<Statement> out;
    std::map<std::string, std::string> names; // text -> baseline name
    for (const QByteArray& line : trace.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 4 || parts[0] != "F") continue;
        const QByteArray rest = line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);
        if (parts[2] == "Parse") {
            // "name" "text" n oids...
            const int nameEnd = rest.indexOf('"', 2);
            const std::string name = rest.mid(2, nameEnd - 2).toStdString();
            const int textStart = nameEnd + 3;
            int textEnd = rest.lastIndexOf('"');
            texts[name] = unescaped(rest.mid(textStart, textEnd - textStart));
        } else if (parts[2] == "Bind") {
            // "portal" "statement" nformats formats... nvalues (length 'value' | -1)... 
            int pos = rest.indexOf('"', rest.indexOf('"', 2) + 1);
            const int stmtEnd = rest.indexOf('"', pos + 1);
            const std::string stmt = rest.mid(pos + 1, stmtEnd - pos - 1).toStdString();
            pos = stmtEnd + 2;
            auto number = [&] {
                const int end = rest.indexOf(' ', pos);
                const int v = rest.mid(pos, (end < 0 ? rest.size() : end) - pos).toInt();
                pos = end < 0 ? rest.size() : end + 1;
                return v;
            };
            const int nformats = number();
            for (int i = 0; i < nformats; ++i) number();
            const int nvalues = number();
            Statement st;
            st.sql = texts[stmt];
            for (int i = 0; i < nvalues; ++i) {
                const int length = number();
                if (length < 0) {
                    st.values.emplace_back();
                    st.nulls.push_back(true);
                } else {
                    st.values.push_back(traceValue(rest, pos, length));
                    st.nulls.push_back(false);
                    ++pos;
                }
            }
            if (!stmt.empty()) {
                auto it = names.find(st.sql);
                if (it == names.end()) it = names.emplace(st.sql, "b" + std::to_string(names.size())).first;
                st.prepared = it->second;
            }
            out.push_back(std::move(st));
        } else if (parts[2] == "Query") {
            Statement st;
            st.sql = unescaped(rest.mid(2, rest.lastIndexOf('"') - 2));
            out.push_back(std::move(st));
        }
    }
    return out;
}

void prepareBaseline()
{
    std::map<std::string, bool> done;
    for (const Statement& st : g_statements) {
        if (st.prepared.empty() || done[st.prepared]) continue;
        done[st.prepared] = true;
        benchsupport::baselineDone(PQprepare(g_bare, st.prepared.c_str(), st.sql.c_str(), int(st.values.size()), nullptr),
                                   st.sql.c_str());
    }
}

void baselineLines()
{
    for (const Statement& st : g_statements) {
        std::vector<const char*> v;
        for (size_t i = 0; i < st.values.size(); ++i) v.push_back(st.nulls[i] ? nullptr : st.values[i].c_str());
        PGresult* r = st.prepared.empty()
            ? PQexecParams(g_bare, st.sql.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0)
            : PQexecPrepared(g_bare, st.prepared.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        benchsupport::baselineOk(r, st.sql.c_str());
        benchmark::DoNotOptimize(PQntuples(r));
        PQclear(r);
    }
}

void emptyLines()
{
    g_session->model().MemoryTable.emptyTable();
    g_session->model().EgyediMemoryTable.emptyTable();
    g_session->TetelKodLista.clear();
}

void ourLines()
{
    auto& t = g_session->model().MemoryTable;
    QString progress;
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kLines; ++n) {
        if (n == kLines - kEdge) start = std::chrono::steady_clock::now();
        t.append();
        t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(kFirstItem + n);
        g_session->lines().GetTetelData(kFirstItem + n, progress);
        t.post();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (n == kEdge - 1) g_firstLines += seconds;
        if (n == kLines - 1) g_lastLines += seconds;
    }
    g_session->lines().RefreshOsszeg();
}

void BM_DocLines_Interleaved(benchmark::State& state)
{
    int turn = 0;
    for (auto _ : state) {
        emptyLines();
        auto ours = [&] { benchsupport::timed(g_ours, ourLines); };
        auto baseline = [&] { benchsupport::timed(g_baseline, baselineLines); };
        // Alternate which side goes first, so that neither gains from the other's warm caches.
        if (++turn % 2) {
            ours();
            baseline();
        } else {
            baseline();
            ours();
        }
    }
}

BENCHMARK(BM_DocLines_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(20);

// The texts of the statements the connection has prepared, by name.
std::map<std::string, std::string> preparedTexts(PGconn* conn)
{
    std::map<std::string, std::string> texts;
    PGresult* r = PQexec(conn, "SELECT name, statement FROM pg_prepared_statements");
    if (benchsupport::baselineOk(r, "pg_prepared_statements"))
        for (int i = 0; i < PQntuples(r); ++i) texts[PQgetvalue(r, i, 0)] = PQgetvalue(r, i, 1);
    PQclear(r);
    return texts;
}

// The statements the client sends while the lines are filled once (every
// Bind of a prepared or parameterised statement and every simple Query),
// kept for the baseline. A statement the program prepared before the trace
// has no Parse in it: its text comes from the server.
int recordStatements(PGconn* conn)
{
    const std::map<std::string, std::string> before = preparedTexts(conn);
    QTemporaryFile file;
    if (!file.open()) return -1;
    FILE* trace = std::fopen(file.fileName().toLocal8Bit().constData(), "w");
    if (!trace) return -1;
    emptyLines();
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    ourLines();
    PQuntrace(conn);
    std::fclose(trace);
    g_statements = statementsOfTrace(file.readAll(), before);
    return int(g_statements.size());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestDatabase db("bench_doc_lines");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    benchsupport::loadInvoiceFixture(dm);
    g_bare = db.connect();

    documents::entry::DocumentSession session(dm);
    g_session = &session;
    session.pressTypeButton(5);
    session.FormShow();
    session.Timer5Timer();
    session.model().FejMemoryTable.edit();
    session.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    session.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    session.model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    session.model().FejMemoryTable.post();

    const int statements = recordStatements(mainConnectionOf(dm).handle());
    prepareBaseline();
    // The traced fill is not timed.
    g_firstLines = g_lastLines = 0;
    std::printf("lines: %d, net revenue total: %s\n", session.model().MemoryTable.recordCount(),
                session.model().FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asString().toUtf8().constData());
    std::printf("statements per line: %s\n", benchsupport::fixed(double(statements) / kLines, 2).c_str());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("200 document lines filled and totalled", g_ours, g_baseline, 2.0);
    std::printf("typed lines, first %d: %s ms, last %d: %s ms\n", kEdge, benchsupport::fixed(g_firstLines * 1e3, 1).c_str(),
                kEdge, benchsupport::fixed(g_lastLines * 1e3, 1).c_str());
    if (g_firstLines > 0)
        std::printf("ratio typed lines last / first: %sx (goal <= 1.5x)\n",
                    benchsupport::fixed(g_lastLines / g_firstLines, 2).c_str());
    benchmark::Shutdown();
    PQfinish(g_bare);
    return benchsupport::baselineStatus();
}
