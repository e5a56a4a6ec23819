// The main documents window's list on the generated firm (180,000 documents,
// 1,000,000 lines): this month's invoices, one partner over a year, number
// search, remark search, sort by partner name and the storno filter, each by
// the program's whole road offscreen (the window's filters read into the
// filter state, the statement built and opened, the calculated fields, the
// grid model with every cell of every row read and every row's look) against
// the same statements sent bare over libpq with every value read, the two
// interleaved turn by turn. Prints milliseconds, the ratio of each case (goal:
// at most 2x), the round trips of one open and of scrolling a page, and the
// plans of the filtered cases as sent and after six runs of a prepared
// statement, with whether they scan an index.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "doc_save_run.h"
#include "documents/registers/fo_bizonylatok_form.h"
#include "interleave.h"
#include "item_list_run.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

using namespace documents::registers;

namespace {

PGconn* g_bare = nullptr;
TFoBizonylatok_Form* g_form = nullptr;

struct Statement {
    std::string sql;
    std::vector<std::string> values;
};

struct Case {
    std::string what;
    std::function<void(TFoBizonylatok_Form&)> set;
    bool filtered = true; // its plan is printed
    benchsupport::Times ours{}, baseline{};
    Statement fej{}, tetelek{};
    int rows = 0;
};

std::vector<Case> g_cases;

Statement bound(const platform::db::Query& q)
{
    Statement s;
    QVariantList values;
    s.sql = q.boundSql(&values).toStdString();
    for (const QVariant& v : values) s.values.push_back(platform::db::valueToPg(v).toStdString());
    return s;
}

void bare(const Statement& s) { itemlistbench::bare(s.sql, s.values); }

// What the grid does, for every row: every cell's text and the row's look.
void readGrid(int from = 0, int count = -1)
{
    QAbstractItemModel* m = g_form->DBGridMAIN->model();
    FoBizonylatokLista& l = g_form->lista();
    const QDateTime most = l.most();
    const int rows = m->rowCount();
    const int to = count < 0 ? rows : std::min(rows, from + count);
    size_t n = 0;
    for (int r = from; r < to; ++r) {
        for (int c = 0; c < m->columnCount(); ++c) n += size_t(m->data(m->index(r, c)).toString().size());
        const FoBizonylatSorStilus st = FoBizonylatSorKinezet(l.sorAdat(r), g_form->Fajta, most, false);
        n += st.athuzott ? 1 : 0;
    }
    benchmark::DoNotOptimize(n);
}

// The whole road of one open.
void ours(Case& c)
{
    c.set(*g_form);
    g_form->Frissit();
    readGrid();
}

// Messages that wait for the server's answer (Sync of an extended query, a
// simple Query) sent while `work` runs over the data module's connection.
template <typename Work>
int roundTrips(Work&& work)
{
    PGconn* h = mainConnectionOf(g_form->dm()).handle();
    QTemporaryFile f;
    if (!f.open()) return -1;
    FILE* out = std::fopen(f.fileName().toLocal8Bit().constData(), "w");
    if (!out) return -1;
    PQtrace(h, out);
    PQsetTraceFlags(h, PQTRACE_SUPPRESS_TIMESTAMPS);
    work();
    PQuntrace(h);
    std::fclose(out);
    QFile in(f.fileName());
    if (!in.open(QIODevice::ReadOnly)) return -1;
    int n = 0;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() >= 3 && parts[0] == "F" && (parts[2].startsWith("Sync") || parts[2].startsWith("Query"))) ++n;
    }
    return n;
}

void capture(Case& c)
{
    ours(c);
    c.fej = bound(g_form->lista().raktar_mozgas_fej_ZQuery);
    c.tetelek = bound(g_form->lista().raktar_mozgas_ZReadOnlyQuery);
    c.rows = g_form->lista().raktar_mozgas_fej_ZQuery.recordCount();
}

std::string literal(const std::string& v)
{
    char* e = PQescapeLiteral(g_bare, v.c_str(), v.size());
    std::string s = e ? e : "NULL";
    PQfreemem(e);
    return s;
}

bool printRows(PGresult* r, const char* indent)
{
    bool index = false;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) std::printf("%s%s", indent, PQresultErrorMessage(r));
    for (int i = 0; i < PQntuples(r); ++i) {
        std::printf("%s%s\n", indent, PQgetvalue(r, i, 0));
        if (std::strstr(PQgetvalue(r, i, 0), "Index") || std::strstr(PQgetvalue(r, i, 0), "Bitmap Index"))
            index = true;
    }
    return index;
}

// The header statement's plan as sent (values known to the planner), then
// as a prepared statement after six runs (the plan cache's generic plan by
// then, when the server finds it no dearer).
void printPlans(const Case& c)
{
    std::vector<const char*> p;
    for (const std::string& v : c.fej.values) p.push_back(v.c_str());
    const std::string explain = "EXPLAIN " + c.fej.sql;
    PGresult* r = PQexecParams(g_bare, explain.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    std::printf("plan of doc list %s, as sent:\n", c.what.c_str());
    const bool sent = printRows(r, "  ");
    PQclear(r);

    PQclear(PQexec(g_bare, "DEALLOCATE ALL"));
    r = PQprepare(g_bare, "doc_list_case", c.fej.sql.c_str(), 0, nullptr);
    PQclear(r);
    for (int i = 0; i < 6; ++i)
        PQclear(PQexecPrepared(g_bare, "doc_list_case", int(p.size()), p.data(), nullptr, nullptr, 0));
    std::string args;
    for (const std::string& v : c.fej.values) args += (args.empty() ? "" : ", ") + literal(v);
    const std::string ex = "EXPLAIN EXECUTE doc_list_case" + (args.empty() ? std::string() : "(" + args + ")");
    r = PQexec(g_bare, ex.c_str());
    PGresult* g = PQexec(g_bare,
                         "SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE name = 'doc_list_case'");
    const std::string kind = PQntuples(g) == 1 ? std::string("generic plans ") + PQgetvalue(g, 0, 0) + ", custom plans "
                                                     + PQgetvalue(g, 0, 1)
                                               : std::string("?");
    PQclear(g);
    std::printf("plan of doc list %s, after six runs (%s):\n", c.what.c_str(), kind.c_str());
    const bool six = printRows(r, "  ");
    PQclear(r);
    PQclear(PQexec(g_bare, "DEALLOCATE ALL"));
    std::printf("index scan in doc list %s: as sent %s, after six runs %s\n", c.what.c_str(), sent ? "yes" : "NO",
                six ? "yes" : "NO");
}

void BM_DocList_Interleaved(benchmark::State& state)
{
    Case& c = g_cases[size_t(state.range(0))];
    capture(c);
    int turn = 0;
    for (auto _ : state) {
        auto program = [&] { benchsupport::timed(c.ours, [&] { ours(c); }); };
        auto baseline = [&] {
            benchsupport::timed(c.baseline, [&] {
                bare(c.fej);
                bare(c.tetelek);
            });
        };
        if (++turn % 2) {
            program();
            baseline();
        } else {
            baseline();
            program();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    docsavebench::NoBoxes boxes;
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("doc_list");
    platform::db::ConnectionParams params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(params);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
    g_bare = db.connect();
    itemlistbench::g_bare = g_bare;

    TFoBizonylatok_Form form(dm);
    g_form = &form;
    form.Fajta = 5;
    form.resize(1200, 800);
    form.show();
    QCoreApplication::processEvents();

    const QDate ma = QDate::currentDate();
    const QDate honap(ma.year(), ma.month(), 1);
    // Every case starts from the window as shown: invoices issued this month,
    // newest number first.
    auto reset = [honap, ma](TFoBizonylatok_Form& f) {
        f.RadioButton_kelte->setChecked(true);
        f.DateTimePicker1->setDate(honap);
        f.DateTimePicker2->setDate(ma);
        f.PartnerKod = 0;
        f.Edit_partner->clear();
        f.Edit_bizonylatszam->clear();
        f.Edit_betujel->clear();
        f.SpinEdit_ev->setValue(ma.year());
        f.Edit_megjegyzes->clear();
        f.CheckBox_sztorno->setChecked(false);
        f.RendezoMezo = QStringLiteral("bizonylatszam");
        f.RendezesIrany = 1;
    };
    // A partner with invoices in the last year.
    const int partner = [&] {
        PGresult* r = PQexec(g_bare, "SELECT partner_kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5 AND kelte > "
                                     "current_date - 365 GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1");
        const int k = PQntuples(r) == 1 ? std::atoi(PQgetvalue(r, 0, 0)) : 1;
        PQclear(r);
        return k;
    }();
    g_cases.push_back({"this month's invoices", reset});
    g_cases.push_back({"one partner over a year", [reset, partner, ma](TFoBizonylatok_Form& f) {
                           reset(f);
                           f.DateTimePicker1->setDate(ma.addDays(-365));
                           f.PartnerKod = partner;
                       }});
    g_cases.push_back({"number search", [reset](TFoBizonylatok_Form& f) {
                           reset(f);
                           f.Edit_bizonylatszam->setText(QStringLiteral("123"));
                       }});
    g_cases.push_back({"remark search", [reset, ma](TFoBizonylatok_Form& f) {
                           reset(f);
                           f.DateTimePicker1->setDate(ma.addDays(-365));
                           f.Edit_megjegyzes->setText(QStringLiteral("Szállítás előtt"));
                       }});
    g_cases.push_back({"sort by partner name", [reset](TFoBizonylatok_Form& f) {
                           reset(f);
                           f.RendezoMezo = QStringLiteral("nev");
                           f.RendezesIrany = 2;
                       }});
    g_cases.back().filtered = false;
    g_cases.push_back({"storno filter", [reset](TFoBizonylatok_Form& f) {
                           reset(f);
                           f.CheckBox_sztorno->setChecked(true);
                       }});

    for (Case& c : g_cases) capture(c);
    // Round trips of one open, and of a page scrolled and read once open.
    for (Case& c : g_cases) {
        const int open = roundTrips([&] { ours(c); });
        QTableView* grid = form.DBGridMAIN;
        grid->setFocus();
        QCoreApplication::processEvents();
        const int scroll = roundTrips([&] {
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCoreApplication::processEvents();
            const int top = grid->rowAt(0);
            readGrid(std::max(0, top), grid->rowAt(grid->viewport()->height() - 1) - top + 1);
        });
        const int pageDown = roundTrips([&] {
            QTest::keyClick(grid, Qt::Key_PageDown);
            QCoreApplication::processEvents();
        });
        std::printf("round trips doc list %s: %d per open (%d rows); %d while a page scrolls; %d for a page down "
                    "(another document selected: its lines)\n",
                    c.what.c_str(), open, c.rows, scroll, pageDown);
    }
    for (const Case& c : g_cases)
        if (c.filtered) printPlans(c);

    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < int(g_cases.size()); ++i)
        benchmark::RegisterBenchmark(("doc list " + g_cases[size_t(i)].what).c_str(), BM_DocList_Interleaved)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    for (const Case& c : g_cases) benchsupport::printRatio(("doc list " + c.what).c_str(), c.ours, c.baseline, 2.0);
    benchmark::Shutdown();
    form.hide();
    g_form = nullptr;
    PQfinish(g_bare);
    g_bare = nullptr;
    return benchsupport::baselineStatus();
}
