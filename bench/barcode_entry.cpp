// 1,000 barcodes scanned onto an invoice of a group-priced customer on the
// generated firm (the window hidden, the prompt answered by a fake that
// searches the scanned barcode the program's way, every line posted with
// the line handlers on) against the same look-ups sent bare over libpq: the
// barcode's item, the item, its price and its stock. The two run turn by
// turn. Prints the statements the program sends per line, the ratio (goal:
// at most 2x) and whether the last 100 lines take at most 1.5 times the
// first 100 (a document must not slow down as it grows).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <libpq-fe.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "interleave.h"
#include "items/vonalkod_bekeres.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kScans = 1000;
constexpr int kTurns = 3;
constexpr int kPartner = 5;

std::string barcodeOf(int item)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "599%010d", item);
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ScaleDatabase db("barcode_entry");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* bare = db.connect();
    // The customer buys at its group's prices.
    mainConnectionOf(dm).execScript(QStringLiteral(
        "INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (900, 'Viszonteladók') ON CONFLICT DO NOTHING;"
        "UPDATE partner SET partner_csoport_kod = 900 WHERE kod = 5;"
        "INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, kampany_kod)"
        " SELECT 900, g * 7, 100, 0 FROM generate_series(1, 2000) g;"
        "ANALYZE partner_csoport_tetel;"));

    std::vector<std::string> codes;
    std::vector<int> items;
    for (int i = 0; i < kScans; ++i) {
        const int item = 1 + (i * 197) % 199999;
        items.push_back(item);
        codes.push_back(barcodeOf(item));
    }

    items::VonalkodKereso kereso(&mainConnectionOf(dm));
    documents::entry::DocumentSession s(dm);
    s.pressTypeButton(5);
    s.FormShow();
    s.Timer5Timer();
    s.model().FejMemoryTable.edit();
    s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(kPartner);
    s.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    s.model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    s.model().FejMemoryTable.post();

    // The fake prompt: the next barcode searched as the prompt does, then
    // Cancel; each answer is stamped, so that the lines' times are known.
    int next = 0;
    std::vector<std::chrono::steady_clock::time_point> stamps;
    s.vonalkodDialogus = [&] {
        stamps.push_back(std::chrono::steady_clock::now());
        if (next >= kScans) return documents::entry::DocumentSession::VonalkodValasztas{};
        kereso.keres(QString::fromStdString(codes[size_t(next++)]));
        return documents::entry::DocumentSession::VonalkodValasztas{kereso.valasztottKod(), QStringLiteral("1"), true};
    };
    auto ours = [&] {
        s.model().MemoryTable.emptyTable();
        s.model().EgyediMemoryTable.emptyTable();
        s.model().TermekdijMemoryTable.emptyTable();
        s.TetelKodLista.clear();
        next = 0;
        stamps.clear();
        s.VonalkodBevitelExecute();
    };
    const char* kItem = "SELECT lang_0000040e as nev, sor2, sor3, sor4, szoveges_kod, kod from tetel where hasznalatban = 1 "
                        "and (tetel.kod in (SELECT tetel_kod FROM tetel_vonalkod WHERE vonalkod = CAST($1 AS text)))";
    const char* kInfo = "SELECT * FROM tetel WHERE kod = $1::integer";
    const char* kPrice = "SELECT egysegar, egysegar_brutto FROM tetel_egysegar WHERE tetel_kod = $1::integer AND egysegar_kod = 1";
    const char* kStock = "SELECT szabad, keszlet FROM tetel_raktar WHERE tetel_kod = $1::integer AND raktar_kod = 1";
    std::size_t sink = 0;
    auto baseline = [&] {
        for (int i = 0; i < kScans; ++i) {
            const std::string item = std::to_string(items[size_t(i)]);
            const char* v1 = codes[size_t(i)].c_str();
            const char* v2 = item.c_str();
            for (const auto& [sql, value] : {std::pair{kItem, v1}, std::pair{kInfo, v2}, std::pair{kPrice, v2},
                                             std::pair{kStock, v2}}) {
                PGresult* r = PQexecParams(bare, sql, 1, nullptr, &value, nullptr, nullptr, 0);
                benchsupport::baselineOk(r, sql);
                for (int row = 0; row < PQntuples(r); ++row)
                    for (int c = 0; c < PQnfields(r); ++c) sink += std::strlen(PQgetvalue(r, row, c));
                PQclear(r);
            }
        }
    };

    const int statements = benchsupport::countStatements({mainConnectionOf(dm).handle()}, ours);
    std::printf("lines: %d, statements per line: %s\n", s.model().MemoryTable.recordCount(),
                benchsupport::fixed(double(statements) / kScans, 2).c_str());

    benchsupport::Times oursTime, baseTime;
    double first100 = 0, last100 = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        auto o = [&] { benchsupport::timed(oursTime, ours); };
        auto b = [&] { benchsupport::timed(baseTime, baseline); };
        if (turn % 2) {
            b();
            o();
        } else {
            o();
            b();
        }
        if (stamps.size() > size_t(kScans)) {
            first100 += std::chrono::duration<double>(stamps[100] - stamps[0]).count();
            last100 += std::chrono::duration<double>(stamps[size_t(kScans)] - stamps[size_t(kScans - 100)]).count();
        }
    }
    benchsupport::printRatio("barcode entry", oursTime, baseTime, 2.0);
    std::printf("first 100 lines: %s ms, last 100 lines: %s ms, last / first: %sx (goal <= 1.5x)\n",
                benchsupport::fixed(first100 * 1e3 / kTurns, 1).c_str(), benchsupport::fixed(last100 * 1e3 / kTurns, 1).c_str(),
                benchsupport::fixed(first100 > 0 ? last100 / first100 : 0, 2).c_str());
    std::printf("baseline read %zu bytes\n", sink);
    PQfinish(bare);
    return benchsupport::baselineStatus();
}
