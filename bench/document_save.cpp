// The save path: a stock receipt of a header and 20 lines written through
// `select *` writer datasets opened as the program's save opens them
// (append, set the fields, post; keys and defaults read back), against the
// same rows as prepared INSERTs over plain libpq that read back the same
// (see PlainSide). Both sides write each document in one transaction with
// the stock triggers on, turn by turn in one run. Prints wall and client CPU
// time and the ratio.
#include <stdexcept>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <benchmark/benchmark.h>

#include "data/z_query.h"
#include "documents/entry/save/document_save_steps.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

using platform::Decimal;
using platform::db::Connection;
namespace savesteps = documents::entry::savesteps;

constexpr int kLines = 20;
constexpr int kDocuments = 300; // per side
constexpr int kItems = 500;

struct Line {
    int item;
    Decimal quantity;
    Decimal unitPrice;
    Decimal value;
};

// The document a side writes: items spread over the item range.
std::vector<Line> documentLines(int document)
{
    std::vector<Line> lines;
    for (int i = 0; i < kLines; ++i) {
        const int item = 1 + (document * 7 + i * 13) % kItems;
        const Decimal quantity = Decimal(1 + (document + i) % 9);
        const Decimal price = Decimal(100 + item % 50) + Decimal(25) / Decimal(100);
        lines.push_back({item, quantity, price, (quantity * price).rounded(2)});
    }
    return lines;
}

const QDate kDay(2024, 5, 10);

// ---- the program's way

struct DatasetSide {
    explicit DatasetSide(Connection& c)
        : conn(c)
        , header(&c)
        , lines(&c)
    {
    }

    void save(int document)
    {
        platform::db::Transaction tx(conn);
        // The writers opened as the program's save opens them: on the
        // table's columns, the answer kept for the session, kept open from
        // document to document.
        savesteps::irasraNyit(header, conn, QString(), "raktar_mozgas_fej", "Fej");
        savesteps::irasraNyit(lines, conn, QString(), "raktar_mozgas", "Sorok");
        header.append();
        header.fieldByName(QStringLiteral("bizonylat_fajta")).setAsInteger(1);
        header.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(1);
        header.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(0);
        header.fieldByName(QStringLiteral("cel_raktar_kod")).setAsInteger(1);
        header.fieldByName(QStringLiteral("bizonylatszam")).setAsString(QStringLiteral("B-") + QString::number(document));
        header.fieldByName(QStringLiteral("datum")).setAsDate(kDay);
        header.fieldByName(QStringLiteral("kelte")).setAsDate(kDay);
        header.post();
        const qlonglong headerKey = header.fieldByName(QStringLiteral("kod")).asInteger();

        auto& fej = lines.fieldByName(QStringLiteral("fej_kod"));
        auto& tetel = lines.fieldByName(QStringLiteral("tetel_kod"));
        auto& mennyiseg = lines.fieldByName(QStringLiteral("mennyiseg"));
        auto& forras = lines.fieldByName(QStringLiteral("forras_raktar_kod"));
        auto& cel = lines.fieldByName(QStringLiteral("cel_raktar_kod"));
        auto& egysegar = lines.fieldByName(QStringLiteral("netto_egysegar_huf"));
        auto& osszeg = lines.fieldByName(QStringLiteral("netto_osszeg_huf"));
        for (const Line& l : documentLines(document)) {
            lines.append();
            fej.setAsInteger(headerKey);
            tetel.setAsInteger(l.item);
            mennyiseg.setAsDecimal(l.quantity);
            forras.setAsInteger(0);
            cel.setAsInteger(1);
            egysegar.setAsDecimal(l.unitPrice);
            osszeg.setAsDecimal(l.value);
            lines.post();
        }
        tx.commit();
    }

    Connection& conn;
    TZQuery header;
    TZQuery lines;
};

// ---- the baseline

void check(PGresult* r, ExecStatusType want)
{
    const bool ok = PQresultStatus(r) == want;
    const std::string msg = ok ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error(msg);
}

// What the save needs done, with no more statements than it takes: the saved
// document is shown afterwards with its keys, defaults and the stock columns
// the triggers set, so every insert reads back the whole row (RETURNING *,
// the columns the dataset reads back); and the transaction learns its id as
// it begins (one simple query, no round trip of its own), which the program
// needs to ask the server for the outcome of a COMMIT whose answer was lost.
struct PlainSide {
    explicit PlainSide(PGconn* c)
        : pg(c)
    {
        check(PQprepare(pg, "plain_fej",
                        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, "
                        "bizonylatszam, datum, kelte) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING *",
                        7, nullptr),
              PGRES_COMMAND_OK);
        check(PQprepare(pg, "plain_sor",
                        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                        "netto_egysegar_huf, netto_osszeg_huf) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING *",
                        7, nullptr),
              PGRES_COMMAND_OK);
    }

    void save(int document)
    {
        // PQexec gives the last result: the id's.
        PGresult* b = PQexec(pg, "BEGIN; SELECT pg_current_xact_id()::text");
        if (PQresultStatus(b) != PGRES_TUPLES_OK || PQntuples(b) != 1) check(b, PGRES_TUPLES_OK);
        PQclear(b);
        const QByteArray number = "B-" + QByteArray::number(document);
        const QByteArray day = kDay.toString(Qt::ISODate).toLatin1();
        const char* h[] = {"1", "1", "0", "1", number.constData(), day.constData(), day.constData()};
        PGresult* r = PQexecPrepared(pg, "plain_fej", 7, h, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) check(r, PGRES_TUPLES_OK);
        const std::string headerKey = PQgetvalue(r, 0, PQfnumber(r, "kod"));
        PQclear(r);
        for (const Line& l : documentLines(document)) {
            const std::string item = std::to_string(l.item), quantity = l.quantity.toPg(), price = l.unitPrice.toPg(),
                              value = l.value.toPg();
            const char* v[] = {headerKey.c_str(), item.c_str(), quantity.c_str(), "0", "1", price.c_str(), value.c_str()};
            check(PQexecPrepared(pg, "plain_sor", 7, v, nullptr, nullptr, 0), PGRES_TUPLES_OK);
        }
        check(PQexec(pg, "COMMIT"), PGRES_COMMAND_OK);
    }

    PGconn* pg;
};

testsupport::TestDatabase* g_db = nullptr;
benchsupport::Times g_datasets, g_plain;

void BM_SaveDocument(benchmark::State& state)
{
    platform::db::ConnectionParams p = testsupport::connectionParams(g_db->name());
    p.applicationName = QStringLiteral("lumaro-bench");
    Connection conn(QStringLiteral("BenchConnection"), p);
    conn.connect();
    PGconn* plainConn = g_db->connect();
    DatasetSide ours(conn);
    PlainSide plain(plainConn);
    // A few documents each first: statements prepared, catalogue read.
    for (int d = 0; d < 5; ++d) {
        ours.save(100000 + d);
        plain.save(200000 + d);
    }
    for (auto _ : state) {
        for (int d = 0; d < kDocuments; ++d) {
            // Alternating which side goes first.
            if (d % 2 == 0) {
                benchsupport::timed(g_datasets, [&] { ours.save(d); });
                benchsupport::timed(g_plain, [&] { plain.save(d); });
            } else {
                benchsupport::timed(g_plain, [&] { plain.save(d); });
                benchsupport::timed(g_datasets, [&] { ours.save(d); });
            }
        }
    }
    PQfinish(plainConn);
    state.counters["documents"] = kDocuments;
}

BENCHMARK(BM_SaveDocument)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestDatabase db("bench_document_save");
    g_db = &db;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchsupport::printRatio("save a 20-line stock document, datasets / prepared libpq", g_datasets, g_plain, 1.3);
    return 0;
}
