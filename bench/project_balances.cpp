// The projects' balance figures on the generated firm with 2,000 projects of
// 1,000 partners (a quarter planned automatically) holding delivery notes and
// invoices, ten planning entries and two corrections per manual project and
// 3,000 paid supplier invoices: the busiest project's window panels, a
// 50-row page of the project master with its fifteen balance columns and the
// summary of every project, each by the program's whole road (statement,
// records, texts, every cell) against the same statements sent bare over
// libpq, interleaved. Prints the ratios, the statements per page and whether
// the plan reads the documents by their project index without a subplan.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "crm/projects/project_figures.h"
#include "crm/projects/project_list.h"
#include "data/dm.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/project_turnover.h"
#include "interleave.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"

namespace {

using kinds::KindTrait;
namespace Fajta = kinds::Fajta;

constexpr int kRounds = 20;

std::string intArray(const std::vector<int>& values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "}";
}

void loadFixture(TDM& dm)
{
    auto& c = dm.ZConnection;
    c.exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES "
                          "(1, 'Automata', 1), (2, 'Kézi', 0)"));
    c.exec(QStringLiteral(
        "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, besorolas, statusz, hasznalatban, datum1, datum2) "
        "SELECT g, 1 + g % 1000, 'Helyszín ' || g, 'Projekt ' || g, CASE WHEN g % 4 = 0 THEN 1 ELSE 2 END, 0, 1, "
        "DATE '2023-01-01' + g % 300, DATE '2023-06-01' + g % 300 FROM generate_series(1, 2000) g"));
    c.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('projektek', 'kod'), 2000)"));
    // Notes and invoices of the projects' partners go to their projects.
    c.exec(QStringLiteral("UPDATE raktar_mozgas_fej f SET projekt = 1 + f.partner_kod % 1000 + 1000 * (f.kod % 2) "
                          "WHERE f.bizonylat_fajta = ANY($1::integer[]) AND f.partner_kod BETWEEN 1 AND 3000"),
           {kinds::kindsParam(KindTrait::ProjectCost)});
    c.exec(QStringLiteral(
        "INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, leiras) "
        "SELECT p.kod, 1, DATE '2023-01-01' + i * 20, DATE '2023-01-10' + i * 20, "
        "CASE WHEN i % 2 = 0 THEN 1000 * i ELSE -700 * i END, CASE WHEN i % 2 = 0 THEN 270 * i ELSE -189 * i END, "
        "'Terv ' || i FROM projektek p CROSS JOIN generate_series(1, 10) i WHERE p.kod <> 0 AND p.besorolas = 2 "
        "UNION ALL SELECT p.kod, t, DATE '2023-05-01', NULL, 150.5 * t, 0, 'Korrekció' FROM projektek p "
        "CROSS JOIN (VALUES (4), (5)) v(t) WHERE p.kod <> 0 AND p.besorolas = 2"));
    c.exec(QStringLiteral(
        "INSERT INTO szallitoi_szamlak (kod, partner_kod, projekt, netto_vegosszeg_huf, brutto_vegosszeg_huf, "
        "brutto_vegosszeg) SELECT 500000 + g, 1 + g % 1000, 1 + g % 2000, 1000 + g, round((1000 + g) * 1.27), "
        "round((1000 + g) * 1.27) FROM generate_series(1, 3000) g"));
    c.exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (datum, partner_kod, osszeg, szallitoi_szamlak_kod) "
                          "SELECT DATE '2023-07-01', partner_kod, brutto_vegosszeg, kod FROM szallitoi_szamlak "
                          "WHERE kod > 500000"));
    c.exec(QStringLiteral("ANALYZE projektek; ANALYZE projektek_konyveles; ANALYZE raktar_mozgas_fej; "
                          "ANALYZE szallitoi_szamlak; ANALYZE penzeszkoz_iktato"));
}

// The bare turnover statement with its parameters as text.
struct Bare {
    PGconn* conn = nullptr;
    std::string sql;
    void run(const char* keys, const char* partner, bool perProject) const
    {
        static const std::string cost = intArray(kinds::kindsWith(KindTrait::ProjectCost));
        static const std::string delivery = intArray(kinds::kindsWith(KindTrait::ProjectDelivery));
        static const std::string note = std::to_string(Fajta::Szallito), invoice = std::to_string(Fajta::Szamla);
        const char* values[7] = {keys, partner, perProject ? "t" : "f", cost.c_str(), delivery.c_str(), note.c_str(),
                                 invoice.c_str()};
        PGresult* r = PQexecParams(conn, sql.c_str(), 7, nullptr, values, nullptr, nullptr, 0);
        if (benchsupport::baselineOk(r, "turnover")) {
            int chars = 0;
            for (int i = 0; i < PQntuples(r); ++i)
                for (int j = 0; j < PQnfields(r); ++j) chars += PQgetlength(r, i, j);
            benchmark_sink(chars);
        }
        PQclear(r);
    }
    static void benchmark_sink(int v)
    {
        static volatile int sink = 0;
        sink = sink + v;
    }
};

int panelChars(const TProjektForgalomInfo& info)
{
    const crm::ProjectPanel p = crm::projectPanel(info);
    int n = 0;
    for (const QString& t : {p.tervezettBevetel, p.tervezettKiadas, p.tervezettEgyenleg, p.tenylegesBevetel,
                             p.tenylegesKiadas, p.tenylegesEgyenleg, p.kovetelesBizonylatolt, p.kovetelesKiegyenlites,
                             p.kovetelesKorrekcio, p.kovetelesEgyenleg, p.kotelezettsegBizonylatolt,
                             p.kotelezettsegKiegyenlites, p.kotelezettsegKorrekcio, p.kotelezettsegEgyenleg})
        n += int(t.size());
    return n;
}

// The page as its grid shows it: every stored cell as text, then the
// fifteen balance columns.
int pageChars(const crm::ProjectPage& page)
{
    int n = 0;
    const auto& r = page.rows;
    const int kod = r.requireColumn(QStringLiteral("kod"));
    for (int i = 0; i < r.rowCount(); ++i) {
        for (int j = 0; j < r.columnCount(); ++j) n += r.isNull(i, j) ? 0 : int(r.asString(i, j).size());
        const auto it = page.balances.find(int(r.asInteger(i, kod)));
        if (it == page.balances.end()) continue;
        const crm::ProjectBalances b = crm::projectBalances(it->second);
        for (const auto& c : crm::balanceColumns()) n += int(crm::panelText(b.*(c.value)).size());
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchsupport::ScaleDatabase db("project_balances");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    TDM dm(p);
    dm.ZConnection.connect();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);

    Bare bare{db.connect(), dmprojects::ProjectTurnoverSql().toStdString()};
    const int busiest = int(dm.ZConnection
                                .exec(QStringLiteral("SELECT projekt FROM raktar_mozgas_fej WHERE projekt <> 0 "
                                                     "GROUP BY projekt ORDER BY count(*) DESC, projekt LIMIT 1"))
                                .asInteger(0, 0));
    const std::string busiestKey = "{" + std::to_string(busiest) + "}";
    std::printf("busiest project %d with %s documents\n", busiest,
                dm.ZConnection
                    .exec(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE projekt = $1::integer"), {busiest})
                    .asString(0, 0)
                    .toUtf8()
                    .constData());

    // The busiest project's window panels.
    benchsupport::Times winOurs, winBare;
    benchsupport::turnByTurn(
        kRounds, winOurs,
        [&] {
            dmprojects::TurnoverSelection sel;
            sel.scope = dmprojects::TurnoverScope::Projects;
            sel.projects = {busiest};
            Bare::benchmark_sink(panelChars(dmprojects::ProjectTurnover(dm.ZConnection, sel).front()));
        },
        winBare, [&] { bare.run(busiestKey.c_str(), nullptr, false); });
    benchsupport::printRatio("project window balances", winOurs, winBare, 1.5);

    // A 50-row page of the master with its balance columns.
    const crm::ProjectFilters filters;
    const auto pageStatement = crm::projectListStatement(filters, QString(), false, 50, 0);
    PGconn* pageConn = bare.conn;
    std::string pageSql = pageStatement.sql.toStdString();
    std::vector<int> pageKeys;
    {
        const auto page = crm::loadProjectPage(dm.ZConnection, filters, QString(), false, 50, 0, true);
        for (const auto& b : page.balances) pageKeys.push_back(b.first);
    }
    const std::string pageKeyText = intArray(pageKeys);
    benchsupport::Times pageOurs, pageBare;
    benchsupport::turnByTurn(
        kRounds, pageOurs,
        [&] { Bare::benchmark_sink(pageChars(crm::loadProjectPage(dm.ZConnection, filters, QString(), false, 50, 0, true))); },
        pageBare,
        [&] {
            const char* values[2] = {"50", "0"};
            PGresult* r = PQexecParams(pageConn, pageSql.c_str(), 2, nullptr, values, nullptr, nullptr, 0);
            if (benchsupport::baselineOk(r, "page")) {
                int chars = 0;
                for (int i = 0; i < PQntuples(r); ++i)
                    for (int j = 0; j < PQnfields(r); ++j) chars += PQgetlength(r, i, j);
                Bare::benchmark_sink(chars);
            }
            PQclear(r);
            bare.run(pageKeyText.c_str(), nullptr, true);
        });
    benchsupport::printRatio("project page balances", pageOurs, pageBare, 1.5);
    const int statements = benchsupport::countStatements({dm.ZConnection.handle()}, [&] {
        crm::loadProjectPage(dm.ZConnection, filters, QString(), false, 50, 0, true);
    });
    std::printf("statements per page: %d (rows and balances of %zu projects)\n", statements, pageKeys.size());

    // The summary of every project.
    benchsupport::Times sumOurs, sumBare;
    benchsupport::turnByTurn(
        kRounds, sumOurs,
        [&] {
            TProjektForgalomInfo info;
            dm.GetProjektForgalomInfo(0, QString(), info);
            Bare::benchmark_sink(panelChars(info));
        },
        sumBare, [&] { bare.run(nullptr, nullptr, false); });
    benchsupport::printRatio("project summary", sumOurs, sumBare, 1.5);

    // The plan of one project's figures.
    {
        const std::string cost = intArray(kinds::kindsWith(KindTrait::ProjectCost));
        const std::string delivery = intArray(kinds::kindsWith(KindTrait::ProjectDelivery));
        const auto plan = dm.ZConnection.exec(
            QStringLiteral("EXPLAIN ") + dmprojects::ProjectTurnoverSql(),
            {QVariant(QVariantList{busiest}), QVariant(), false, kinds::kindsParam(KindTrait::ProjectCost),
             kinds::kindsParam(KindTrait::ProjectDelivery), Fajta::Szallito, Fajta::Szamla});
        QString text;
        for (int i = 0; i < plan.rowCount(); ++i) text += plan.asString(i, 0) + QLatin1Char('\n');
        std::printf("plan: index scan on raktar_mozgas_fej's project index: %s; per-row subplan: %s\n",
                    text.contains(QLatin1String("raktar_mozgas_fej_projekt_idx")) ? "yes" : "no",
                    text.contains(QLatin1String("SubPlan")) ? "yes" : "no");
        if (argc > 1 && QByteArray(argv[1]) == "--plan") std::printf("%s", text.toUtf8().constData());
    }
    PQfinish(bare.conn);
    return benchsupport::baselineStatus();
}
