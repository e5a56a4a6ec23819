// Migrating an old DOS stock program's dBase files: 20,000 partners and
// 100,000 items with six prices each, written here by shapelib, moved into
// a new database made from the template by the partner and item steps. The
// run's write stage (its one transaction, from the first log line to the
// commit) against the same INSERT and UPDATE statements (and the statistics
// refreshes among them), read back from the
// program's protocol trace and sent bare by PQexecParams in one
// transaction, interleaved; each turn of either side into a fresh database.
// Prints the ratio.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "importexport/migrations/pelsor2000_import.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "statement_replay.h"
#include "support/dbf_writer.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

using importexport::migrations::MigrationHooks;
using importexport::migrations::Pelsor2000Import;
using importexport::migrations::PelsorOptions;

// The source's size; "--part N" takes the N-th part of both (a quick look).
int g_partners = 20000;
int g_items = 100000;
constexpr int kRounds = 2; // "--rounds N" gives another count

const QStringList kTowns{QStringLiteral("Győr"), QStringLiteral("Budapest"), QStringLiteral("Pécs"),
                         QStringLiteral("Szőny"), QStringLiteral("Debrecen")};

// partner.DBF: every other partner with a bank account, every third with
// a postal address; payment methods 1 to 3.
void writePartners(const QString& path)
{
    testsupport::DbfWriter w(path, {"vevokod:N6.0", "NEV:C40", "iszam:C4", "varos:C30", "cim:C40", "tel:C20",
                                    "adoszam:C13", "fax:C20", "kesedkam:N5.2", "fizmod:N3.0", "fizhatnap:N3.0",
                                    "uzletk:C3", "uzletksz:N5.2", "bankneve:C30", "bankszamla:C30", "piszam:C4",
                                    "pvaros:C30", "pcim:C40"});
    for (int p = 1; p <= g_partners; ++p) {
        const QString n = QString::number(p);
        const QString town = kTowns.at(p % kTowns.size());
        w.addRow({n, QStringLiteral("Ügyfél Kft %1").arg(p), QString::number(1000 + p % 9000), town,
                  QStringLiteral("Fő utca %1.").arg(p % 200 + 1), QStringLiteral("1/%1").arg(p), QStringLiteral("12345678-2-%1").arg(p % 90 + 10),
                  QString(), QStringLiteral("12"), QString::number(p % 3 + 1), QString::number(p % 4 * 8), QString(),
                  QString(), p % 2 ? QStringLiteral("OTP") : QString(),
                  p % 2 ? QStringLiteral("11773000-%1").arg(p, 8, 10, QLatin1Char('0')) : QString(),
                  p % 3 ? QString() : QStringLiteral("9001"), p % 3 ? QString() : town,
                  p % 3 ? QString() : QStringLiteral("Pf. %1").arg(p)});
    }
}

// cikk_i.DBF: codes of 60 groups, three VAT rates and a free one, three
// units, a supplier on every fourth item, the list price and five prices,
// net and gross.
void writeItems(const QString& path)
{
    QStringList cols{"cikkod:C10", "NEV:C40",  "TIPUS:C20", "ITJ:C10",   "vonalkod:C20",
                     "TTIPUS:C1",  "LEGUEGYSAR:N12.2", "afa:N5.0", "mee:N5.0", "vevokod:N6.0"};
    for (const char* p : {"listaar", "egysar", "egysar2", "egysar3", "egysar4", "egysar5"})
        cols << QString::fromLatin1(p) + QStringLiteral(":N12.2") << QString::fromLatin1(p) + QStringLiteral("_b:N12.2");
    testsupport::DbfWriter w(path, cols);
    static const char* const kRates[] = {"27", "5", "18", "0"};
    for (int i = 0; i < g_items; ++i) {
        const QString group = QStringLiteral("%1%2").arg(QChar(u'A' + i % 20)).arg(i % 3, 2, 10, QLatin1Char('0'));
        QStringList row{group + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("Árucikk %1 szürke, hőálló").arg(i),
                        QStringLiteral("típus %1").arg(i % 7),
                        QStringLiteral("8471"),
                        QStringLiteral("599%1").arg(i, 9, 10, QLatin1Char('0')),
                        i % 50 == 0 ? QStringLiteral("S") : QStringLiteral("T"),
                        QString::number(100 + i % 900),
                        QString::fromLatin1(kRates[i % 4]),
                        QString::number(i % 3 + 1),
                        i % 4 == 0 ? QString::number(i % g_partners + 1) : QString()};
        for (int k = 0; k < 6; ++k) {
            const int net = 1000 + i % 500 - k * 50;
            row << QString::number(net) << QString::number(net * 127 / 100);
        }
        w.addRow(row);
    }
}

// The statements the baseline sends: the writes, and the statistics
// refreshes a long write needs to stay at one cost per row (without them the
// bare side would slow down row by row where the program does not).
bool isWrite(const benchsupport::TracedStatement& s)
{
    const QByteArray head = s.text.left(16).trimmed().toUpper();
    return head.startsWith("INSERT") || head.startsWith("UPDATE") || head.startsWith("ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    int rounds = kRounds;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--rounds")); i >= 0 && i + 1 < args.size())
        rounds = std::max(1, args.at(i + 1).toInt());
    if (const qsizetype i = args.indexOf(QStringLiteral("--part")); i >= 0 && i + 1 < args.size()) {
        const int part = std::max(1, args.at(i + 1).toInt());
        g_partners /= part;
        g_items /= part;
        std::printf("a %d. part of the source: %d partners, %d items\n", part, g_partners, g_items);
    }
    // The run is an administrator's, as the migration demands (it reads the
    // flag again from the database before writing).
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;

    QTemporaryDir sources;
    writePartners(sources.filePath(QStringLiteral("partner.DBF")));
    writeItems(sources.filePath(QStringLiteral("cikk_i.DBF")));
    PelsorOptions options;
    options.folder = sources.path();
    options.partnerek = options.tetelek = true;

    // The window's hooks without the window: the log kept, and every row's
    // progress letting the event loop run as the window does, counted.
    int progressCalls = 0;
    int logLines = 0;
    bool writing = false;
    double wall0 = 0, cpu0 = 0;
    const auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    MigrationHooks hooks;
    hooks.log = [&](const QString&) {
        ++logLines;
        // The write stage starts with its first log line.
        if (!writing) {
            writing = true;
            wall0 = now();
            cpu0 = benchsupport::cpuSeconds();
        }
    };
    // Where the item step stands at each tenth of the items: whether an
    // item costs the same at the end as at the start.
    std::vector<double> tenths;
    hooks.progress = [&](const QString&, int position, int maximum) {
        ++progressCalls;
        if (maximum == g_items && g_items >= 10 && position % (g_items / 10) == 0) tenths.push_back(now());
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    };
    const auto printTenths = [&](const char* which) {
        if (tenths.size() < 2) return;
        std::string line;
        for (size_t i = 1; i < tenths.size(); ++i)
            line += (i > 1 ? " " : "") + benchsupport::fixed((tenths[i] - tenths[i - 1]) * 1e6 / (g_items / 10), 0);
        std::printf("%s: µs per item by tenth of the items: %s\n", which, line.c_str());
        std::fflush(stdout);
    };
    // One run of the program into a fresh database; its write stage is
    // added to `into`. With `capture` the statements it sends are kept and
    // what it wrote is counted.
    benchsupport::StatementTrace trace;
    qint64 partners = 0, items = 0, prices = 0;
    const auto oursRun = [&](benchsupport::Times& into, bool capture) {
        testsupport::TestDm db("migration_ours");
        writing = false;
        tenths.clear();
        const auto run = [&] { Pelsor2000Import(db.dm()).run(options, hooks); };
        if (capture) trace.capture(mainConnectionOf(db.dm()).handle(), run, isWrite);
        else run();
        into.wall += now() - wall0;
        into.cpu += benchsupport::cpuSeconds() - cpu0;
        printTenths(capture ? "traced run" : "timed run");
        if (!capture) return;
        const auto c = mainConnectionOf(db.dm()).exec(QStringLiteral(
            "SELECT (SELECT count(*) FROM partner WHERE c_userid = 'Imported'), (SELECT count(*) FROM tetel WHERE "
            "c_userid = 'Imported'), (SELECT count(*) FROM tetel_egysegar e JOIN tetel t ON t.kod = e.tetel_kod "
            "WHERE t.c_userid = 'Imported' AND e.egysegar <> 0)"));
        partners = c.asInteger(0, 0);
        items = c.asInteger(0, 1);
        prices = c.asInteger(0, 2);
    };

    // The statements of the write stage, from one untimed run.
    benchsupport::Times untimed;
    oursRun(untimed, true);
    std::printf("traced run's write stage: %s s\n", benchsupport::fixed(untimed.wall, 1).c_str());
    std::printf("migrated: %lld partners, %lld items, %lld prices set; %d progress calls inside the transaction, "
                "%d log lines\n",
                partners, items, prices, progressCalls, logLines);
    std::printf("statements of the write stage: %zu INSERT, UPDATE and ANALYZE (the baseline's), %lld others\n",
                trace.statements().size(), trace.dropped());
    std::fflush(stdout);

    benchsupport::Times ours, baseline;
    const auto oursTurn = [&] { oursRun(ours, false); };
    const auto baselineTurn = [&] {
        testsupport::TestDatabase db("migration_bare");
        PGconn* bare = db.connect();
        testsupport::execScalar(bare, "SET DateStyle = ISO, YMD; SET jit = off; SET TimeZone = 'Europe/Budapest'");
        benchsupport::timed(baseline, [&] {
            benchsupport::baselineDone(PQexec(bare, "BEGIN"), "begin");
            trace.replay(bare);
            benchsupport::baselineDone(PQexec(bare, "COMMIT"), "commit");
        });
        PQfinish(bare);
    };
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            oursTurn();
            baselineTurn();
        } else {
            baselineTurn();
            oursTurn();
        }
        std::printf("after turn %d: %s s ours, %s s baseline\n", i + 1, benchsupport::fixed(ours.wall, 1).c_str(),
                    benchsupport::fixed(baseline.wall, 1).c_str());
        std::fflush(stdout);
    }
    benchsupport::printRatio("pelsor migration", ours, baseline, 2.0);
    return benchsupport::baselineStatus();
}
