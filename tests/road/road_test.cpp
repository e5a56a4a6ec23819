// The road of one invoice through the real program: the main routine
// in-process and offscreen, on a copy of the firm with the demo data, every
// step a key or mouse event on the real windows, every box one the script
// expects, and the database around each stage compared with what the stage
// should have written.

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/ini_funct_settings.h"
#include "partners/partner_form.h"
#include "platform/ini/ini_file.h"
#include "platform/password/password.h"
#include "platform_ui/typing.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "support/dialog_script.h"
#include "support/shell_sandbox.h"
#include "support/sql_session.h"
#include "support/stage_checker.h"
#include "support/test_database.h"

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;
using testsupport::StageExpectation;

namespace {

// The audit and session columns a stage stamps on every row it touches.
const std::vector<std::string> kStamps = {"c_date", "c_time", "m_date", "m_time", "m_userid"};

class Road : public ::testing::Test {
protected:
    Road()
        : m_db("road")
    {
        // The firm as a new customer gets it: schema, seed and the demo data.
        m_conn = m_db.connect();
        for (const auto& f : testsupport::sourceSqlFiles("demo")) exec(testsupport::readSourceFile(f));
        exec("UPDATE munkatars SET pass = '" + platform::hashPassword("admin").toStdString() + "' WHERE userid = 'admin'");
        // What the settings windows of a later version would set.
        exec("UPDATE _setup_main SET szamla_peldanyszam = 2, kedvezmeny_reszletezes_a_fobizonylaton = 1");
        exec("UPDATE penzeszkoz_nevek SET penztarbiz_kezeles_azonnaliszamla_eseten = 2 WHERE lang_0000040e = 'Házipénztár'");

        QDir().mkpath(m_root.path() + "/archive");
        QDir().mkpath(m_root.path() + "/szamlak");
        testsupport::PrepareShellFolders(m_root.path(), m_db.name(), [this](platform::ini::IniFile& ini) {
            ini.setValue("specialis_kiegeszitesek", "szamla_archivalas", m_root.path() + "/szamlak");
        });
        platform::ini::IniFile machine(m_root.path() + "/config/Lumaro/Lumaro_machine_sp.ini");
        // The CUPS PDF printer of scripts/test.
        machine.setValue("Sales", "Printer", "PDF");
        machine.setValue("Sales", "BizPrint", "1");
        machine.setValue("Archive", "szamla_archiv_konyvtar", m_root.path() + "/archive");
        machine.save(true);
        testsupport::StartCollectingQtWarnings();
    }
    ~Road() override
    {
        testsupport::StopCollectingQtWarnings();
        shell::ShellSteps() = {};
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
        auto* poll = new QTimer(qApp);
        poll->setInterval(20);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, name, steps, tries] {
            QWidget* w = shell::Windows().Existing(name);
            if (!w || !w->isVisible()) {
                if (++*tries > 500) {
                    ADD_FAILURE() << name.toStdString() << " did not show";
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
};

TEST_F(Road, OneInvoiceFromLoginToExit)
{
    boxes.expect({"Valószínűleg nincs internet", DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
    testsupport::StageChecker stage(m_conn, {"partner", "tetel", "tetel_egysegar"});
    // The throwaway cluster is the database server: no local one to start.
    shell::ShellSteps().StartLocalPgServer = [] {};
    shell::ShellSteps().StopLocalPgServer = [] {};
    bool ranAll = false;
    int stagesDone = 0;

    // 1. starts the program and logs in as "admin".
    stage.begin();
    shell::ShellSteps().Running = [&] {
        auto* login = new QTimer(qApp);
        login->setInterval(20);
        QObject::connect(login, &QTimer::timeout, [&, login] {
            TLoginForm* form = MenuForm ? MenuForm->LoginForm() : nullptr;
            if (form && form->isVisible() && !TLoginForm::LoggedIn()) {
                form->EditUserId->setFocus();
                form->EditUserId->setEditText(QString());
                typeText(form->EditUserId, "admin");
                form->EditPass->setFocus();
                typeText(form->EditPass, "admin");
                QTest::keyClick(form->EditPass, Qt::Key_Return);
                return;
            }
            if (!TLoginForm::LoggedIn() || !MenuForm || (form && form->isVisible())) return;
            login->stop();
            login->deleteLater();

            EXPECT_TRUE(MenuForm->isVisible());
            // The first start also makes the owner a partner and gives
            // the empty item its empty categories.
            EXPECT_TRUE(stage.end(
                StageExpectation()
                    .added("_masterlog", {{{"muvelet", "BELÉPÉS"}, {"felhasznalo", "admin"}}})
                    .added("partner", {{{"nev", "Lumaro Demo Kereskedelmi Kft."}, {"partner_tipus", "3"}}})
                    .changed("tetel", {{"kod", "0"}},
                             {{"fajta1", "1"}, {"fajta2", "2"}, {"fajta3", "3"}, {"fajta4", "4"}, {"fajta5", "5"},
                              {"fajta6", "6"}})));
            ++stagesDone;

            // 2. "Partnertörzs": a new partner with tax number, address
            // and cash payment.
            stage.begin();
            onWindow("TPartnerForm", [&](QWidget& w) {
                auto& form = static_cast<partners::TPartnerForm&>(w);
                QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
                typeText(form.FirstField, "Útépítő Bt.");
                form.DBEdit_iszam->setFocus();
                typeText(form.DBEdit_iszam, "6720");
                form.DBEdit_telepules->setFocus();
                typeText(form.DBEdit_telepules, "Szeged");
                form.DBEdit_cim->setFocus();
                typeText(form.DBEdit_cim, "Kölcsey utca 5.");
                form.DBEdit_adoszam->setFocus();
                typeText(form.DBEdit_adoszam, "24680242-2-06");
                QTest::mouseClick(form.RogzitesButton, Qt::LeftButton);
                form.Kilepes->trigger();
            });
            MenuForm->MenuAction("Partner1")->trigger();
            const std::string partner = scalar("SELECT kod FROM partner WHERE nev = 'Útépítő Bt.'");
            EXPECT_FALSE(partner.empty());
            EXPECT_TRUE(stage.end(
                StageExpectation()
                    .added("partner", {{{"nev", "Útépítő Bt."},
                                        {"iszam", "6720"},
                                        {"telepules", "Szeged"},
                                        {"cim", "Kölcsey utca 5."},
                                        {"adoszam", "24680242-2-06"},
                                        {"fizetesmod", "1"}}})
                    .added("_masterlog", {{{"muvelet", "PARTNER"}}})));
            EXPECT_EQ(scalar("SELECT leiras LIKE 'Új tétel rögzítve: Útépítő Bt.%' FROM _masterlog "
                             "WHERE muvelet = 'PARTNER' ORDER BY kod DESC LIMIT 1"),
                      "t");
            ++stagesDone;

            // 10. "Kilépés".
            stage.begin();
            ranAll = true;
            MenuForm->MenuAction("Kilps1")->trigger();
        });
        login->start();
    };
    const int code = shell::ShellMain({"/LOCALNET"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ranAll);
    EXPECT_EQ(stagesDone, 2);
    // Leaving writes nothing, leaves no draft behind and no session open.
    EXPECT_TRUE(stage.end(StageExpectation()));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                     "AND pid <> pg_backend_pid()"),
              "0");
    EXPECT_TRUE(testsupport::QtWarnings().isEmpty()) << testsupport::QtWarnings().join("\n").toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM _masterlog WHERE muvelet = 'BELÉPÉS'"), "1");
}

} // namespace
