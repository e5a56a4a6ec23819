// Cost of the stock triggers: 100,000 document lines written with the triggers that keep
// tetel_raktar, against the same lines written into a copy of the line table without triggers.
//
// Lines are written the way the program writes them: one parameterised INSERT per line, one
// transaction per document of ten lines (receipts first, then invoices of the stocked items).
// A second run writes the same lines with one INSERT per document, which leaves most client
// round trips out and shows the triggers' own share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_database.h"
#include "interleave.h"

namespace {

constexpr int kLines = 100000;
constexpr int kLinesPerDocument = 10;
constexpr int kItems = 1000;
constexpr int kReceiptDocuments = 2000; // 20,000 receipt lines, the rest are invoice lines

struct Line {
    int header;
    int item;
    int quantity;
    int source;
    int target;
    int value;
};

struct Setup {
    std::unique_ptr<testsupport::TestDatabase> db;
    PGconn* conn = nullptr;
    std::vector<Line> lines;
};

void run(PGconn* conn, const std::string& sql)
{
    testsupport::execScalar(conn, sql);
}

Setup& setup()
{
    static Setup s = [] {
        Setup x;
        x.db = std::make_unique<testsupport::TestDatabase>("bench_stock_triggers");
        x.conn = x.db->connect();
        run(x.conn, "SET client_min_messages = warning");
        // the same columns, defaults and indexes, no triggers
        run(x.conn, "CREATE TABLE raktar_mozgas_alap (LIKE raktar_mozgas INCLUDING DEFAULTS INCLUDING INDEXES)");
        const int documents = kLines / kLinesPerDocument;
        run(x.conn, "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod)"
                    " SELECT 1000000 + g, CASE WHEN g <= " + std::to_string(kReceiptDocuments) + " THEN 1 ELSE 5 END,"
                    "        CASE WHEN g <= " + std::to_string(kReceiptDocuments) + " THEN 1 ELSE 6 END,"
                    "        CASE WHEN g <= " + std::to_string(kReceiptDocuments) + " THEN 0 ELSE 1 + g % 2 END,"
                    "        CASE WHEN g <= " + std::to_string(kReceiptDocuments) + " THEN 1 + g % 2 ELSE 0 END"
                    "   FROM generate_series(1, " + std::to_string(documents) + ") g");
        for (int d = 1; d <= documents; ++d) {
            const bool receipt = d <= kReceiptDocuments;
            const int warehouse = 1 + d % 2;
            for (int i = 0; i < kLinesPerDocument; ++i) {
                const int item = 1 + (d * kLinesPerDocument + i * 7) % kItems;
                x.lines.push_back(receipt ? Line{1000000 + d, item, 100, 0, warehouse, 100 * (100 + item % 50)}
                                          : Line{1000000 + d, item, 1, warehouse, 0, 0});
            }
        }
        return x;
    }();
    return s;
}

double g_seconds[2][2]; // [bulk][with triggers]

// Writes one document's lines into a table, in one transaction.
void writeDocument(PGconn* c, const std::string& table, const std::vector<Line>& lines, size_t first, bool bulk)
{
    const std::string insert = "INSERT INTO " + table
        + " (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf)";
    run(c, "BEGIN");
    if (bulk) {
        std::string values;
        for (size_t i = first; i < first + kLinesPerDocument; ++i) {
            const Line& l = lines[i];
            values += (i == first ? "" : ",") + ("(" + std::to_string(l.header) + "," + std::to_string(l.item) + ","
                + std::to_string(l.quantity) + "," + std::to_string(l.source) + "," + std::to_string(l.target) + ","
                + std::to_string(l.value) + ")");
        }
        run(c, insert + " SELECT * FROM (VALUES " + values + ") v");
    } else {
        for (size_t i = first; i < first + kLinesPerDocument; ++i) {
            const Line& l = lines[i];
            const std::string p[] = {std::to_string(l.header), std::to_string(l.item), std::to_string(l.quantity),
                                     std::to_string(l.source), std::to_string(l.target), std::to_string(l.value)};
            const char* values[] = {p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(), p[4].c_str(), p[5].c_str()};
            PGresult* r = PQexecParams(c, (insert + " VALUES ($1, $2, $3, $4, $5, $6)").c_str(), 6, nullptr, values,
                                       nullptr, nullptr, 0);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            const std::string msg = ok ? "" : PQresultErrorMessage(r);
            PQclear(r);
            if (!ok) throw std::runtime_error("insert failed: " + msg);
        }
    }
    run(c, "COMMIT");
}

// The same documents go into both tables, one after the other and in alternating order, so
// that a busy machine slows both sides alike; each side's time is summed on its own.
void writeBoth(benchmark::State& state, bool bulk)
{
    Setup& s = setup();
    PGconn* c = s.conn;
    for (auto _ : state) {
        state.PauseTiming();
        // emptied, not analysed: like new tables, the stock tables are then read by their keys
        run(c, "TRUNCATE raktar_mozgas, raktar_mozgas_alap, tetel_raktar, tetel_raktar_fifo");
        state.ResumeTiming();
        double plain = 0, triggered = 0;
        for (size_t first = 0; first < s.lines.size(); first += kLinesPerDocument) {
            const bool plainFirst = (first / kLinesPerDocument) % 2 == 0;
            for (int side = 0; side < 2; ++side) {
                const bool withTriggers = (side == 0) != plainFirst;
                const auto start = std::chrono::steady_clock::now();
                writeDocument(c, withTriggers ? "raktar_mozgas" : "raktar_mozgas_alap", s.lines, first, bulk);
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                (withTriggers ? triggered : plain) += took;
            }
        }
        g_seconds[bulk][0] = plain;
        g_seconds[bulk][1] = triggered;
    }
    state.counters["lines"] = static_cast<double>(s.lines.size());
    state.counters["plain_s"] = g_seconds[bulk][0];
    state.counters["triggers_s"] = g_seconds[bulk][1];
    state.counters["ratio"] = g_seconds[bulk][1] / g_seconds[bulk][0];
}

void BM_LinePerStatement(benchmark::State& state) { writeBoth(state, false); }
void BM_DocumentPerStatement(benchmark::State& state) { writeBoth(state, true); }

BENCHMARK(BM_LinePerStatement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentPerStatement)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_seconds[0][0] > 0 && g_seconds[0][1] > 0)
        std::printf("ratio stock triggers, one INSERT per line against none: %sx (goal <= 2.5x)\n",
                    benchsupport::fixed(g_seconds[0][1] / g_seconds[0][0], 2).c_str());
    if (g_seconds[1][0] > 0 && g_seconds[1][1] > 0)
        std::printf("stock triggers, one INSERT per document: %sx the time without triggers\n",
                    benchsupport::fixed(g_seconds[1][1] / g_seconds[1][0], 2).c_str());
    return 0;
}
