// A workstation far from its server: the main roads of the program (start
// and login, a new invoice, a typed line, the save of a 20-line invoice, the
// item window's list, the invoices list of this month, the invoice printed to
// PDF) through the tests' loopback proxy, which holds every message back 15 ms
// each way, as a WAN link of a 30 ms round trip would. Each action is
// measured with the delay and without it; the proxy counts the round trips of
// every session of the data module.
// Prints per action
//   far <action>: <n> round trips, <t> ms at 15 ms each way (goal <= <g> ms, <= <k> round trips)
// and the same action's time without delay.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "data/audit_service.h"
#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/user_layouts.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/session/document_session.h"
#include "documents/registers/rules/fo_bizonylatok_lista.h"
#include "documents/registers/rules/nyilvantartas_olvasasok.h"
#include "invoice_fixture.h"
#include "items/rules/tetel_torzs.h"
#include "no_boxes.h"
#include "platform/db/connection.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"
#include "printing/report_formats.h"
#include "printing/szamlabizonylat.h"
#include "shell/rules/shell_rules.h"
#include "support/db_params.h"
#include "support/pg_proxy.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int g_failed = 0;
testsupport::PgProxy* g_proxy = nullptr;
const char* g_link = ""; // ", TLS" while the link is encrypted

struct Measured {
    int roundTrips = 0;
    double ms = 0;
};

Measured measure(std::chrono::milliseconds delay, const std::function<void()>& work)
{
    g_proxy->setDelay(delay);
    g_proxy->resetRoundTrips();
    const auto start = Clock::now();
    work();
    Measured m;
    m.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    m.roundTrips = g_proxy->roundTrips();
    g_proxy->setDelay(0ms);
    return m;
}

void report(const char* action, const Measured& far, const Measured& near, int goalMs, int goalTrips)
{
    std::printf("far %s%s: %d round trips, %.0f ms at 15 ms each way (goal <= %d ms, <= %d round trips)%s\n", action,
                g_link, far.roundTrips, far.ms, goalMs, goalTrips,
                far.ms <= goalMs && far.roundTrips <= goalTrips ? "" : " OVER GOAL");
    std::printf("near %s%s: %d round trips, %.1f ms without delay (the delay added %.0f ms)\n", action, g_link,
                near.roundTrips, near.ms, far.ms - near.ms);
    std::fflush(stdout);
}

void head(documents::entry::DocumentSession& s, const char* field, const QVariant& v)
{
    auto& h = s.model().FejMemoryTable;
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QString::fromLatin1(field)).setValue(v);
}

// A new invoice as the user starts it: kind, movement type, partner.
std::unique_ptr<documents::entry::DocumentSession> newInvoice(TDM& dm)
{
    auto s = std::make_unique<documents::entry::DocumentSession>(dm);
    s->pressTypeButton(5);
    s->FormShow();
    s->Timer5Timer();
    head(*s, "mozgasnem_kod", 6);
    head(*s, "forras_raktar_kod", 1);
    head(*s, "partner_kod", 504);
    s->model().FejMemoryTable.post();
    return s;
}

void typeLine(documents::entry::DocumentSession& s, int item)
{
    auto& t = s.model().MemoryTable;
    QString progress;
    t.append();
    t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(item);
    s.lines().GetTetelData(item, progress);
    t.post();
}

// The start of the program on a connection file of its own (no maker's
// servers) and the login of the demo user as the login window does it.
void startAndLogin(const QString& configDir, const platform::db::ConnectionParams& p)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir));
    IniFunct::MainTable = IniFunct::TMainTable{};
    platform::ini::IniFile ini(configDir + QStringLiteral("/Lumaro/Lumaro.ini"));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Host"), p.host);
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Port"), QString::number(p.port));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Database"), p.database);
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Protocol"), QStringLiteral("postgresql-8"));
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("User"), p.user);
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("Password"), p.password);
    ini.setValue(QStringLiteral("DataBase"), QStringLiteral("SslMode"), p.sslMode);
    if (!p.sslRootCert.isEmpty()) ini.setValue(QStringLiteral("DataBase"), QStringLiteral("SslRootCert"), p.sslRootCert);
    ini.save(true);
    TDM dm;
    if (dm.DataModuleCreate() != TDMStartOutcome::Connected) {
        ++g_failed;
        std::fprintf(stderr, "the start did not connect\n");
        return;
    }
    const QString user = QStringLiteral("admin");
    const shell::LoginUser login = shell::CheckLogin(mainConnectionOf(dm), user, QStringLiteral("nem az"));
    if (login.match) ++g_failed; // a wrong password must not pass
    IniFunct::MainTable.LoggedIn = true;
    IniFunct::MainTable.UserId = user;
    layoutsOf(dm).SetSetup(user);
    printing::ReportFormats formats;
    formats.load(mainConnectionOf(dm), user);
    auditOf(dm).AddLogItem(QStringLiteral("BELÉPÉS"), QStringLiteral("UserID: ") + user);
}

} // namespace

// Every action of the table, on the firm copy `db`, through the proxy.
void runActions(const platform::db::ConnectionParams& p, const QString& folder)
{
    QDir().mkpath(folder);
    // Start and login, each on a data module of its own.
    {
        const QString config = folder + QStringLiteral("/config");
        QDir().mkpath(config + QStringLiteral("/Lumaro"));
        startAndLogin(config, p); // the first start may run the update scripts
        const Measured near = measure(0ms, [&] { startAndLogin(config, p); });
        const Measured far = measure(15ms, [&] { startAndLogin(config, p); });
        report("start and login", far, near, 2000, 40);
    }

    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable = IniFunct::TMainTable{};
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.LoggedIn = true;
    // The logins above made the demo user's settings row; the fixture makes its own.
    mainConnectionOf(dm).exec(QStringLiteral("DELETE FROM _setup WHERE userid = 'admin'"));
    benchsupport::loadInvoiceFixture(dm);
    documents::entry::installDocumentBuilder(dm);
    newInvoice(dm); // the first document reads what every later one finds read

    {
        std::unique_ptr<documents::entry::DocumentSession> a, b;
        const Measured near = measure(0ms, [&] { a = newInvoice(dm); });
        const Measured far = measure(15ms, [&] { b = newInvoice(dm); });
        report("new invoice", far, near, 500, 12);
    }

    {
        // 21 lines typed: the first, then the median of the 20 after it.
        const auto typed = [&](std::chrono::milliseconds delay, Measured& first) {
            auto s = newInvoice(dm);
            first = measure(delay, [&] { typeLine(*s, 1000); });
            std::vector<Measured> rest;
            for (int n = 1; n <= 20; ++n) rest.push_back(measure(delay, [&] { typeLine(*s, 1000 + n); }));
            std::sort(rest.begin(), rest.end(), [](const Measured& x, const Measured& y) { return x.ms < y.ms; });
            return rest[rest.size() / 2];
        };
        Measured firstNear, firstFar;
        const Measured near = typed(0ms, firstNear);
        const Measured far = typed(15ms, firstFar);
        std::printf("far the first typed line%s: %d round trips, %.0f ms at 15 ms each way\n", g_link,
                    firstFar.roundTrips, firstFar.ms);
        report("typed line, median of 20", far, near, 100, 2);
    }

    {
        const auto saved = [&](std::chrono::milliseconds delay) {
            auto s = newInvoice(dm);
            for (int n = 0; n < 20; ++n) typeLine(*s, 1100 + n);
            s->lines().RefreshOsszeg();
            if (s->model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s->model().FejMemoryTable.post();
            return measure(delay, [&] {
                TBizonylat b;
                s->writer().AdatokRogzitese(0, true, b);
                if (b.kod == 0) ++g_failed;
            });
        };
        const Measured near = saved(0ms);
        const Measured far = saved(15ms);
        report("save of a 20-line invoice", far, near, 500, 12);
    }

    {
        const auto itemWindow = [&] {
            items::TetelTorzs torzs(dm);
            torzs.setInteractive(false);
            torzs.FormShow();
        };
        itemWindow();
        const Measured near = measure(0ms, itemWindow);
        const Measured far = measure(15ms, itemWindow);
        report("item window's list", far, near, 500, 6);
    }

    {
        // The documents window opened on invoices, as its show reads: the
        // user's settings for it, the work-sheet statuses, then the invoices
        // issued this month, newest number first, with the first one's lines.
        namespace reg = documents::registers;
        // Today in the firm's time zone, as the workstation's clock shows it there.
        const QDate ma = mainConnectionOf(dm).exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
        const auto invoicesList = [&] {
            reg::FoBizonylatokLista lista(dm, mainConnectionOf(dm));
            const reg::FoBizonylatBeallitas b = reg::foBizonylatBeallitas(dm);
            lista.StatuszokMegnyit();
            reg::FoBizonylatSzuro& s = lista.Szuro;
            s.Fajta = 5;
            s.datumSzures = reg::DatumSzures::Kelte;
            s.datum1 = QDate(ma.year(), ma.month(), 1);
            s.datum2 = ma;
            s.ev = ma.year();
            if (b.kizarolagos) s.forrasRaktarKod = b.kizarolagosKod;
            s.forditottakTiltva = true;
            s.rendezoMezo = QStringLiteral("bizonylatszam");
            s.rendezesIrany = 1;
            lista.Frissit();
            if (lista.raktar_mozgas_fej_ZQuery.isEmpty()) ++g_failed; // the saved invoices are this month's
        };
        invoicesList();
        const Measured near = measure(0ms, invoicesList);
        const Measured far = measure(15ms, invoicesList);
        report("invoices list of this month", far, near, 500, 6);
    }

    {
        const int kod = int(mainConnectionOf(dm).exec(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej")).asInteger(0, 0));
        printing::TQuickRep_szamlabizonylat layout(dm);
        const auto print = [&] {
            layout.BizonylatKod = kod;
            layout.Export_masolat(folder, QStringLiteral("far.pdf"));
        };
        print();
        const Measured near = measure(0ms, print);
        const Measured far = measure(15ms, print);
        report("invoice printed to PDF", far, near, 500, 8);
    }

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::PgProxy proxy;
    g_proxy = &proxy;
    QTemporaryDir dir;
    {
        testsupport::TestDatabase db("bench_far_workstation");
        platform::db::ConnectionParams p = proxy.params(db.name());
        p.connectTimeout = 10;
        p.applicationName = QStringLiteral("lumaro-bench");
        runActions(p, dir.path() + QStringLiteral("/clear"));
    }
    // The same with the link encrypted and the server's certificate checked,
    // when the run's cluster serves TLS (scripts/bench).
    const QByteArray root = qgetenv("LUMARO_TEST_SSLROOTCERT");
    if (!root.isEmpty()) {
        testsupport::TestDatabase db("bench_far_workstation_tls");
        proxy.passTls(true);
        g_link = ", TLS";
        platform::db::ConnectionParams p = proxy.params(db.name());
        p.connectTimeout = 10;
        p.applicationName = QStringLiteral("lumaro-bench");
        p.sslMode = QStringLiteral("verify-full");
        p.sslRootCert = QFile::decodeName(root);
        runActions(p, dir.path() + QStringLiteral("/tls"));
    }
    if (g_failed) std::printf("FAILED steps: %d\n", g_failed);
    return g_failed ? 1 : 0;
}
