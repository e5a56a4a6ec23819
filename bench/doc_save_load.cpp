// Eight workstations saving 20-line invoices through the document writer at
// once (each a process of its own: this program started again as a
// workstation, on the benchmarks' small firm of 400 items), against the bare floor on eight libpq connections of this
// process: per invoice the counter row locked and raised, the header, 20
// lines, 20 stock rows updated in item order, a cash row, one commit. The
// two sides take turns round by round in one run, so a busy machine slows
// both alike. Printed: the ratio of the workstations' invoices per second to
// the floor's, the saves per second of 1, 2, 4 and 8 workstations, and how
// long each side holds the number row per invoice (from the claim to the
// commit's answer; the floor holds it from its first statement).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <libpq-fe.h>

#define LUMARO_WORKSTATION_SIDE
#include "data/bizonylat.h"
#include "data/dm_connection.h"
#include "doc_save_run.h"
#include "documents/entry/session/document_session.h"
#include "platform/decimal/decimal.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"
#include "support/workstations.h"

namespace {

using platform::Decimal;
using Clock = std::chrono::steady_clock;

constexpr int kWorkstations = 8;
constexpr int kInvoices = 200;     // per workstation (and per floor connection) in the main run
constexpr int kRounds = 4;         // the main run in turns of kInvoices / kRounds
constexpr int kScaleInvoices = 40; // per workstation, for 1, 2 and 4 workstations
// Set for the workstations this program starts: each is this program again.
constexpr const char* kWorkstationVariable = "LUMARO_DOC_SAVE_LOAD_WORKSTATION";

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// ---- a workstation (this program started again with kWorkstationVariable set)

// After the "go" that ends its preparation, reads "go <count> <first
// document>" lines; saves that many invoices and answers "HELD
// <microseconds>..." (the number row held per save, from the first number
// claimed to the commit's answer) and "FAILED <n>"; ends on "end".
int workstation(int argc, char** argv)
{
    std::unique_ptr<documents::entry::DocumentSession> session;
    return testsupport::runWorkstation(
        argc, argv,
        [&](TDM& dm, const QStringList&) {
            session = std::make_unique<documents::entry::DocumentSession>(dm);
            session->pressTypeButton(5);
            session->FormShow();
            session->Timer5Timer();
            return 0;
        },
        [&](TDM&, const QStringList&) {
            auto& s = *session;
            Clock::time_point claim{};
            Clock::duration held{};
            s.writer().saveTrace.step = [&](const QString& step) {
                if (claim == Clock::time_point{} && step.startsWith(QStringLiteral("Bizonylat fej másolása II -")))
                    claim = Clock::now();
            };
            s.writer().saveTrace.committed = [&] { held = Clock::now() - claim; };
            std::string command;
            while (std::getline(std::cin, command) && command.rfind("go ", 0) == 0) {
                int count = 0, first = 0;
                std::sscanf(command.c_str(), "go %d %d", &count, &first);
                std::string heldText = "HELD";
                int failed = 0;
                for (int n = 0; n < count; ++n) {
                    docsavebench::buildDocument(s, first + n);
                    claim = {};
                    held = {};
                    TBizonylat b;
                    s.writer().AdatokRogzitese(0, true, b);
                    if (b.kod == 0) ++failed;
                    else heldText += ' ' + std::to_string(int(micros(held)));
                }
                std::cout << heldText << std::endl << "FAILED " << failed << std::endl;
            }
            return 0;
        });
}

// ---- the floor

struct Floor {
    PGconn* conn = nullptr;
    int failed = 0;

    void check(PGresult* r)
    {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            ++failed;
            std::fprintf(stderr, "floor: %s\n", PQresultErrorMessage(r));
        }
    }
    void prepare(const char* name, const char* sql)
    {
        PGresult* r = PQprepare(conn, name, sql, 0, nullptr);
        check(r);
        PQclear(r);
    }
    std::string run(const char* name, const std::vector<std::string>& values)
    {
        std::vector<const char*> v;
        for (const std::string& s : values) v.push_back(s.c_str());
        PGresult* r = PQexecPrepared(conn, name, int(v.size()), v.data(), nullptr, nullptr, 0);
        check(r);
        std::string first = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return first;
    }
    void simple(const char* sql)
    {
        PGresult* r = PQexec(conn, sql);
        check(r);
        PQclear(r);
    }

    void prepareAll()
    {
        prepare("szam", "UPDATE szszb_max SET szam = szam + 1 WHERE bizonylat_fajta = 77 AND raktar_kod = 0 AND ev = 2000"
                        " RETURNING szam");
        prepare("fej", "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod,"
                       " mozgasnem_kod, datum, ido, kelte, telj_datum, fiz_hatarido, fizetesmod_kod, forras_raktar_kod,"
                       " deviza_nev, deviza_arfolyam, netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, nav_kuldendo,"
                       " c_userid, c_date, c_time)"
                       " VALUES (77, $1, $1, $2::integer, 6, current_date, localtime, current_date, current_date,"
                       " current_date, 1, 1, 'HUF', 1, $3::numeric, $4::numeric, 1, 'admin', current_date, localtime)"
                       " RETURNING kod");
        // Lines of the main document only: the stock rows are updated by the floor itself.
        prepare("sor", "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, forras_raktar_kod,"
                       " cel_raktar_kod, raktar_mozgas_bizonylat, afakulcs, netto_egysegar, brutto_egysegar,"
                       " netto_arbevetel, brutto_arbevetel, tetel_tipus, csak_fobizonylat_tetel)"
                       " VALUES ($1::integer, $2::integer, $3::numeric, 1, 1, 0, $4, 1, $5::numeric, $6::numeric,"
                       " $7::numeric, $8::numeric, 1, 1)");
        prepare("keszlet", "UPDATE tetel_raktar SET keszlet = keszlet - $2::numeric, szabad = szabad - $2::numeric"
                           " WHERE tetel_kod = $1::integer AND raktar_kod = 1");
        prepare("penz", "INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, cel_penzeszkoz, osszeg,"
                        " megjegyzes, raktar_mozgas_fej_kod, c_userid, c_date, c_time)"
                        " VALUES ($1::integer, current_date, $2, 1, $3::numeric, 'számlás értékesítés', $4::integer,"
                        " 'admin', current_date, localtime)");
    }

    // One invoice; the time the number row was held.
    Clock::duration save(int document)
    {
        using docsavebench::itemOf;
        using docsavebench::kLines;
        const auto start = Clock::now();
        simple("BEGIN");
        const std::string number = "F/" + run("szam", {});
        Decimal netto, brutto;
        std::vector<std::pair<int, Decimal>> items;
        for (int n = 0; n < kLines; ++n) {
            const int item = itemOf(document, n);
            const Decimal q(1 + (document + n) % 5);
            const Decimal ar(10 + item - docsavebench::kFirstItem);
            netto += q * ar;
            brutto += (q * ar * Decimal(127) / Decimal(100)).rounded(2);
            items.emplace_back(item, q);
        }
        const std::string partner = std::to_string(docsavebench::partnerOf(document));
        const std::string fej = run("fej", {number, partner, netto.toPg(), brutto.toPg()});
        for (const auto& [item, q] : items) {
            const Decimal ar(10 + item - docsavebench::kFirstItem);
            const Decimal bar = (ar * Decimal(127) / Decimal(100)).rounded(4);
            run("sor", {fej, std::to_string(item), q.toPg(), number, ar.toPg(), bar.toPg(), (q * ar).toPg(),
                        (q * bar).rounded(2).toPg()});
        }
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [item, q] : items) run("keszlet", {std::to_string(item), q.toPg()});
        run("penz", {partner, number, brutto.toPg(), fej});
        simple("COMMIT");
        return Clock::now() - start;
    }
};

struct Held {
    std::mutex lock;
    std::vector<double> micros;
    void add(double us)
    {
        std::lock_guard<std::mutex> g(lock);
        micros.push_back(us);
    }
    std::string text()
    {
        if (micros.empty()) return "-";
        std::sort(micros.begin(), micros.end());
        const auto at = [&](double p) { return micros[std::min(micros.size() - 1, size_t(p * double(micros.size())))]; };
        return QString::number(at(0.5) / 1000.0, 'f', 2).toStdString() + " ms median, "
            + QString::number(at(0.95) / 1000.0, 'f', 2).toStdString() + " ms p95";
    }
};

// One turn of the floor: each connection saves `count` invoices from `first` on.
double floorTurn(std::vector<Floor>& floors, int count, int first, Held& held)
{
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (size_t c = 0; c < floors.size(); ++c)
        threads.emplace_back([&, c] {
            for (int n = 0; n < count; ++n)
                held.add(micros(floors[c].save(first + int(c) * 100000 + n)));
        });
    for (auto& t : threads) t.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One turn of the first `active` workstations: each saves `count` invoices.
double workstationTurn(testsupport::Workstations& ws, int active, int count, int first, Held& held, int& failed,
                       bool firstTurn)
{
    const auto start = Clock::now();
    // The first turn's "go" ends the workstations' wait after READY.
    if (firstTurn) ws.go();
    for (int w = 0; w < active; ++w) {
        const std::string line = "go " + std::to_string(count) + ' ' + std::to_string(first + w * 100000) + '\n';
        ws.process(w).write(line.c_str());
        ws.process(w).waitForBytesWritten(10000);
    }
    for (int w = 0; w < active; ++w) {
        auto& p = ws.process(w);
        QByteArrayList got;
        while (got.size() < 2) {
            if (p.canReadLine()) got << p.readLine().trimmed();
            else if (!p.waitForReadyRead(600000)) break;
        }
        for (const QByteArray& line : got) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "HELD")
                for (int i = 1; i < parts.size(); ++i) held.add(parts[i].toDouble());
            else if (parts.value(0) == "FAILED")
                failed += parts.value(1).toInt();
        }
        if (got.size() < 2) ++failed;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string fixed(double v, int decimals) { return QString::number(v, 'f', decimals).toStdString(); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kWorkstationVariable)) return workstation(argc, argv);
    QCoreApplication app(argc, argv);
    qputenv(kWorkstationVariable, "1");
    testsupport::TestDatabase db("bench_doc_save_load");
    {
        platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
        p.applicationName = QStringLiteral("lumaro-bench");
        testsupport::OwnedDm owned(p);
        TDM& dm = owned.dm();
        docsavebench::loadSmallFirm(dm);
    }
    std::vector<Floor> floors(kWorkstations);
    for (Floor& f : floors) {
        f.conn = db.connect();
        f.prepareAll();
    }

    int failed = 0;
    const QString self = QCoreApplication::applicationFilePath();
    // Saves per second of 1, 2, 4 and 8 workstations; the 8 are the main run.
    std::vector<std::pair<int, double>> rates;
    Held oursHeld, floorHeld;
    double oursSeconds = 0, floorSeconds = 0;
    for (int active : {1, 2, 4, kWorkstations}) {
        // A program of its own per workstation: this one, started again
        // with the variable that makes it one.
        testsupport::Workstations stations(self);
        for (int w = 0; w < active; ++w) stations.start(db.name(), {});
        if (!stations.ready(120000)) {
            std::fprintf(stderr, "workstations not ready\n");
            return 1;
        }
        const bool main = active == kWorkstations;
        const int turns = main ? kRounds : 1;
        const int perTurn = main ? kInvoices / kRounds : kScaleInvoices;
        Held scratch;
        double seconds = 0;
        for (int turn = 0; turn < turns; ++turn) {
            const int first = 1000000 * active + turn * perTurn;
            // Alternate which side goes first.
            const auto ours = [&] {
                seconds += workstationTurn(stations, active, perTurn, first, main ? oursHeld : scratch, failed,
                                           turn == 0);
            };
            const auto floor = [&] {
                if (main) floorSeconds += floorTurn(floors, perTurn, first, floorHeld);
            };
            if (turn % 2) {
                ours();
                floor();
            } else {
                floor();
                ours();
            }
        }
        for (int w = 0; w < active; ++w) {
            stations.process(w).write("end\n");
            stations.process(w).waitForBytesWritten(10000);
        }
        stations.finish({}, 60000);
        rates.emplace_back(active, double(active * turns * perTurn) / seconds);
        if (main) oursSeconds = seconds;
    }
    for (const Floor& f : floors) failed += f.failed;

    const double ours = double(kWorkstations * kInvoices) / oursSeconds;
    const double floor = double(kWorkstations * kInvoices) / floorSeconds;
    std::printf("doc save load (%d workstations x %d invoices of %d lines): %s invoices/s; floor on %d connections: %s "
                "invoices/s\n",
                kWorkstations, kInvoices, docsavebench::kLines, fixed(ours, 1).c_str(), kWorkstations,
                fixed(floor, 1).c_str());
    std::printf("ratio 8 workstations invoices/s to the floor: %s (goal >= 0.5)\n", fixed(ours / floor, 2).c_str());
    std::string list;
    for (const auto& [n, r] : rates) list += (list.empty() ? "" : ", ") + fixed(r, 1);
    std::printf("saves/s 1, 2, 4, 8 workstations: %s\n", list.c_str());
    std::printf("number row held per save: workstations %s; floor %s\n", oursHeld.text().c_str(),
                floorHeld.text().c_str());
    if (failed) std::printf("FAILED saves or statements: %d\n", failed);
    for (Floor& f : floors) PQfinish(f.conn);
    return failed ? 1 : 0;
}
