#pragma once

// The road test's fixture: the firm's copy, the program's folders and ini
// files, the scripted boxes and the stage checker, and what one stage hands
// to the next. Each stage of the road lives in its own file and is run in
// order from road_test.cpp, inside the running program.

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/info_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "partners/partner_form.h"
#include "platform/ini/ini_file.h"
#include "platform/password/password.h"
#include "platform/ui/typing.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "support/dialog_script.h"
#include "support/mail_queue_db.h"
#include "support/shell_sandbox.h"
#include "support/sql_session.h"
#include "support/stage_checker.h"
#include "support/test_database.h"

#include <memory>
#include <string>

namespace road {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;
using testsupport::StageExpectation;

// Spins the event loop until `done` holds or `ms` pass; whether it held.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

// The demo firm's rows, as one script.
inline QString demoSql()
{
    QString sql;
    for (const auto& f : testsupport::demoSqlFiles()) sql += QString::fromStdString(testsupport::readSourceFile(f));
    return sql;
}

// The partner window in pick mode, where the user picks the partner `kod`.
inline void answerPartnerPick(TDM& dm, int kod)
{
    app::services().partnerPick = [&dm, kod](const pick::PartnerPickRequest&) {
        pick::PartnerPickResult r;
        r.KivalasztottKod = QString::number(kod);
        lookupsOf(dm).GetPartnerInfo(kod, 0, 0, r.KivalasztottPartner);
        r.KivalasztottKodok = {r.KivalasztottKod};
        r.KivalasztottNevek = {r.KivalasztottPartner.nev};
        return r;
    };
}

// What the stages hand on: keys and numbers of the rows they made.
struct RoadState {
    std::string partner;       // stage 2's partner, `partner.kod`
    std::string item;          // stage 3's item, `tetel.kod`
    std::string invoice;       // stage 7's invoice, its `fobizonylat.kod`
    std::string invoiceNumber; // and its number
};

// The audit and session columns a stage stamps on every row it touches.
inline const std::vector<std::string> kStamps = {"c_date", "c_time", "m_date", "m_time", "m_userid"};

class Road : public ::testing::Test {
public:
    Road()
        : m_db("road")
    {
        // The firm as a new customer gets it: schema, seed and the demo data.
        m_conn = m_db.connect();
        for (const auto& f : testsupport::demoSqlFiles()) exec(testsupport::readSourceFile(f));
        exec("UPDATE munkatars SET pass = '" + platform::hashPassword("admin").toStdString() + "' WHERE userid = 'admin'");
        // What the settings windows of a later version would set.
        exec("UPDATE _setup_main SET szamla_peldanyszam = 2, kedvezmeny_reszletezes_a_fobizonylaton = 1");
        exec("UPDATE penzeszkoz_nevek SET penztarbiz_kezeles_azonnaliszamla_eseten = 2 WHERE lang_0000040e = 'Házipénztár'");
        // Forint totals paid in cash are rounded to 5 forints.
        exec("UPDATE deviza SET bizonylat_vegosszeg_kerekites = -500 WHERE nev = 'HUF'");

        QDir().mkpath(m_root.path() + "/archive");
        QDir().mkpath(m_root.path() + "/szamlak");
        testsupport::PrepareShellFolders(m_root.path(), m_db.name(), [this](platform::ini::IniFile& ini) {
            ini.setValue("specialis_kiegeszitesek", "szamla_archivalas", m_root.path() + "/szamlak");
        });
        platform::ini::IniFile machine(m_root.path() + "/config/Lumaro/Lumaro_machine_sp.ini");
        // The road's own cups-pdf printer of scripts/test (road_print.h).
        machine.setValue("Sales", "Printer", "ROAD");
        machine.setValue("Sales", "PrinterSzamla", "ROAD");
        machine.setValue("Sales", "BizPrint", "1");
        machine.setValue("Archive", "szamla_archiv_konyvtar", m_root.path() + "/archive");
        machine.save(true);
        testsupport::StartCollectingQtWarnings();
    }
    ~Road() override
    {
        testsupport::StopCollectingQtWarnings();
        app::services() = {};
        IniFunct::SetExeDir({});
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::ParamList.clear();
        PQfinish(m_conn);
    }

    void exec(const std::string& sql) { testsupport::execScalar(m_conn, sql); }
    std::string scalar(const std::string& sql) { return testsupport::execScalar(m_conn, sql); }

    // Runs `steps` on the window `name` once it shows (modally, from a menu
    // item); a window that never shows fails the stage.
    void onWindow(const QString& name, std::function<void(QWidget&)> steps)
    {
        onShown(name, [name]() -> QWidget* { return shell::Windows().Existing(name); }, std::move(steps));
    }
    // Runs `steps` on the widget `find` gives once it is visible; `what`
    // names it when it never shows, which fails the stage.
    static void onShown(const QString& what, std::function<QWidget*()> find, std::function<void(QWidget&)> steps)
    {
        auto* poll = new QTimer(qApp);
        poll->setInterval(20);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, what, find, steps, tries] {
            QWidget* w = find();
            if (!w || !w->isVisible()) {
                if (++*tries > 500) {
                    ADD_FAILURE() << what.toStdString() << " did not show";
                    poll->deleteLater();
                    poll->stop();
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            QApplication::setActiveWindow(w);
            steps(*w);
        });
        poll->start();
    }

    testsupport::DialogScript boxes;
    QTemporaryDir m_root;
    testsupport::TestDatabase m_db;
    PGconn* m_conn = nullptr;

    // Set by the test before the first stage.
    testsupport::StageChecker* checker = nullptr;
    RoadState state;
    int stagesDone = 0;
    // The information database's stand-in the mail stage queues into.
    std::unique_ptr<testsupport::InfoStandIn> info;
};


// The stages after the partner, each run synchronously on the program's own
// thread with the main window up; each adds 1 to `stagesDone` when it got
// through.
void StageNewItem(Road& road);      // 3. "Tételtörzs karbantartás"
void StageGoodsReceipt(Road& road); // 4. "Raktári bevét rögzítés"
void StageInvoice(Road& road);      // 5.-7. "Számla készítés", preview, save and print
void StageReprint(Road& road);      // 8. new address, reprint from the documents window
void StageMail(Road& road);         // 8a. the invoice mailed from its preview to its buyer
void StageStorno(Road& road);       // 9. storno from the documents window

} // namespace road
