// The real program in-process: the main routine with a settings folder of
// its own naming this suite's database, logged in and walked through the
// whole menu.
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <atomic>
#include <memory>

#include "data/windows/ini_funct_forms.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/ini/ini_file.h"
#include "platform/password/password.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "support/db_params.h"
#include "support/dialog_script.h"
#include "support/shell_sandbox.h"
#include "support/test_database.h"

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

namespace {

class Walk : public ::testing::Test {
protected:
    Walk() : m_db("shell_walk")
    {
        testsupport::PrepareShellFolders(m_root.path(), m_db.name());
        // Outside tools that are not there: their items explain themselves.
        platform::ini::IniFile machine(m_root.path() + "/config/Lumaro/Lumaro_machine_sp.ini");
        machine.setValue("Tools", "RemoteSupport", m_root.path() + "/no/remote-support");
        machine.setValue("Tools", "PgAdmin", m_root.path() + "/no/pgadmin");
        machine.save(true);
        sql("update munkatars set pass = '" + platform::hashPassword("titok").toStdString() +
            "' where userid = 'admin'");
        sql("insert into munkatars (nev, userid, pass, superuser, hasznalatban) values ('Bea', 'bea', '" +
            platform::hashPassword("jelszo").toStdString() + "', 0, 1)");
        sql("insert into _menus (userid, menuitem, menuitemvisible) values ('bea', 'Partneradatok1', 0), "
            "('bea', 'Csekknyomtats1', -1), ('bea', 'Tzs1', 0), ('bea', 'Fizetsmd1', 0)");
        // Three different invoice letters (equal ones warn at the first
        // heartbeat) and no start-up hints: the walk starts at the bare menu.
        sql("update _setup_main set bizonylat_betujel_5 = 'A', bizonylat_betujel_16 = 'E', bizonylat_betujel_18 = 'X'");
        sql("update tulajdonos set segitseg_a_munka_megkezdesehez = 0");
        testsupport::StartCollectingQtWarnings();
    }
    ~Walk() override
    {
        testsupport::StopCollectingQtWarnings();
        app::services() = {};
        IniFunct::SetExeDir({});
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::ParamList.clear();
    }

    std::string sql(const std::string& statement)
    {
        PGconn* c = m_db.connect();
        std::string out = testsupport::execScalar(c, statement);
        PQfinish(c);
        return out;
    }

    // Answers the login window with `user` and `password` whenever it shows.
    void answerLogin(const QString& user, const QString& password)
    {
        m_user = user;
        m_password = password;
    }

    // Every window that shows is recorded and closed by its own exit.
    void startCloser()
    {
        auto* t = new QTimer(qApp);
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, [this] {
            TLoginForm* login = MenuForm ? MenuForm->LoginForm() : nullptr;
            if (login && login->isVisible() && !m_user.isEmpty()) {
                login->EditUserId->setEditText(m_user);
                login->EditPass->setText(m_password);
                login->Belepes->trigger();
                return;
            }
            for (const QString& name : shell::Windows().WindowNames()) {
                QWidget* w = shell::Windows().Existing(name);
                if (!w || !w->isVisible()) continue;
                opened << name;
                if (auto* entry = qobject_cast<TRaktarmozgasForm*>(w))
                    entries << QString("%1%2%3")
                                   .arg(entry->session().pressedKind())
                                   .arg(entry->session().BizomanyosMod ? "b" : "")
                                   .arg(entry->session().KulsoFeltoltes ? "k" : "");
                modal << (w->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == w);
                hints << IniFunct::FormMenuItem(w);
                if (auto* exit = w->findChild<QAction*>("Kilepes")) exit->trigger();
                else w->close();
            }
        });
        t->start();
        m_closer = t;
    }

    testsupport::DialogScript boxes;
    QStringList opened, hints, entries;
    QList<bool> modal;
    QTimer* m_closer = nullptr;

private:
    QTemporaryDir m_root;
    testsupport::TestDatabase m_db;
    QString m_user, m_password;
};

} // namespace

TEST_F(Walk, ASuperuserWalksTheWholeMenuAndARestrictedUserOnlyItsOwn)
{
    answerLogin("admin", "titok");
    int serverStarts = 0, serverStops = 0;
    app::services().startLocalPgServer = [&] { ++serverStarts; };
    app::services().stopLocalPgServer = [&] { ++serverStops; };
    QStringList walked, expectedEntries;
    int notices = 0;
    bool walkedAll = false;
    app::services().running = [&] {
        startCloser();
        // The walk starts once the first login is through.
        auto* wait = new QTimer(qApp);
        wait->setInterval(20);
        QObject::connect(wait, &QTimer::timeout, [&, wait] {
            if (!TLoginForm::LoggedIn() || !MenuForm || MenuForm->LoginForm()->isVisible()) return;
            wait->stop();
            wait->deleteLater();
            for (const shell::MenuItemDef& d : shell::MenuTable()) {
                if (d.isSubmenu() || d.isSeparator() || d.open == shell::MenuOpen::Exit) continue;
                QAction* a = MenuForm->MenuAction(d.Name());
                // A help page needs the maker's help address, which these
                // settings do not hold: its item is not shown.
                if (d.open == shell::MenuOpen::HelpPage) {
                    EXPECT_FALSE(a->isVisible()) << d.name;
                    continue;
                }
                EXPECT_TRUE(a->isVisible()) << d.name;
                if (d.open == shell::MenuOpen::RemoteSupport)
                    boxes.expect("Az indítás nem sikerült.\rLépjen kapcsolatba a rendszergazdájával!");
                if (d.open == shell::MenuOpen::PgAdmin)
                    boxes.expect({"A pgadmin program csak helyi adatbázis szerver telepítése esetén indítható a "
                                  "programból, \r",
                                  DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
                if (d.open == shell::MenuOpen::DocumentEntry) {
                    // an entry window left filled from outside starts empty
                    if (auto* entry = qobject_cast<TRaktarmozgasForm*>(shell::Windows().Window("TRaktarmozgasForm")))
                        entry->session().KulsoFeltoltes = true;
                    expectedEntries << QString("%1%2").arg(d.kind).arg(d.bizomanyos ? "b" : "");
                }
                // the bill of materials of a firm without products says so and closes
                if (QLatin1String(d.target) == QLatin1String("TGyartasForm"))
                    boxes.expect("A tételtörzsben egyetlen késztermék vagy félkész termék sem található!");
                if (d.open == shell::MenuOpen::ProgramUpdate)
                    boxes.expect({"A program interneten keresztül közvetlenül frissíthető!", DialogButton::No,
                                  ScriptedDialogService::Match::Contains, "Frissítés letöltés"});
                // the archiving item saves into the temporary folder and says how it went
                if (d.open == shell::MenuOpen::ArchiveBackup)
                    boxes.expect({"Mentés", DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
                if (!shell::ItemAvailable(d)) {
                    boxes.expect(shell::NotAvailableNotice());
                    ++notices;
                }
                a->trigger();
                walked << d.Name();
            }
            walkedAll = true;
            // The restricted user: a hidden item is refused on every road.
            answerLogin("bea", "jelszo");
            MenuForm->MenuAction("LogItem")->trigger();
            EXPECT_EQ(IniFunct::MainTable.UserId, "bea");
            EXPECT_FALSE(MenuForm->MenuAction("Csekknyomtats1")->isVisible());
            EXPECT_FALSE(MenuForm->MenuAction("Szmlzs1")->isVisible());
            EXPECT_FALSE(MenuForm->MenuAction("Partner1")->isVisible());
            boxes.expect("Nincs jogosultsága ehhez a művelethez!");
            QTest::keyClick(MenuForm, Qt::Key_S, Qt::ControlModifier);
            boxes.expect("Nincs jogosultsága ehhez a művelethez!");
            MenuForm->RunMenuItem("Csekknyomtats1");
            // a visible item that has its window opens (a second time)
            MenuForm->MenuAction("Fizetsmd1")->trigger();
            MenuForm->MenuAction("Kilps1")->trigger();
        });
        wait->start();
    };
    const int code = shell::ShellMain({"/LOCALNET"});
    delete m_closer;
    m_closer = nullptr;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(serverStarts, 1);
    EXPECT_EQ(serverStops, 1);
    EXPECT_TRUE(walkedAll);
    // every item but the submenus, the separators, the exit and the help
    // page (not shown without the maker's help address)
    EXPECT_EQ(walked.size(), 227);
    // every registered window opened once, modally, with its item as hint
    EXPECT_TRUE(opened.contains("TCsekkNyomtatasForm")) << opened.join(",").toStdString();
    EXPECT_TRUE(opened.contains("TMenuManagerForm"));
    EXPECT_TRUE(opened.contains("TBMForm"));
    EXPECT_TRUE(opened.contains("TMennyisegi_egysegForm"));
    // every registered window a menu item opens (the product-fee window is
    // only a picker of the item window)
    for (const QString& name : shell::Windows().WindowNames()) {
        const bool inMenu = std::any_of(shell::MenuTable().begin(), shell::MenuTable().end(),
                                        [&](const shell::MenuItemDef& d) { return d.Target() == name; });
        const qsizetype times = !inMenu                          ? 0
                                : name == "TRaktarmozgasForm" ? expectedEntries.size()
                                : name == "TFizetesmodForm"   ? 2 // also by the restricted user
                                : name == "TVakleltar_kezelesForm" ? 2 // the count and the consignment count
                                : name == "TFoBizonylatok_Form" ? 20 // once per document kind of the menu
                                : name == "TPenzeszkozForm" ? 13 // once per cash movement item
                                : name == "TGyartasForm" ? 0 // closes at once without products
                                                              : 1;
        EXPECT_EQ(opened.count(name), times) << name.toStdString();
    }
    // the entry window once per kind, with its type button down and the
    // item's consignment mode, never as filled from outside
    EXPECT_EQ(expectedEntries.size(), 27);
    EXPECT_EQ(entries, expectedEntries);
    EXPECT_EQ(hints.value(int(opened.indexOf("TRaktarmozgasForm"))), "rajnlatkszts1");
    for (int i = 0; i < opened.size(); ++i) EXPECT_TRUE(modal[i]) << opened[i].toStdString();
    EXPECT_EQ(hints.value(int(opened.indexOf("TCsekkNyomtatasForm"))), "Csekknyomtats1");
    // the items whose window is not built yet (the README lists them), each
    // with its notice box answered
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(sql("select count(*) from _masterlog where muvelet = 'FRISSÍTÉS'"), "0");
    EXPECT_TRUE(testsupport::QtWarnings().isEmpty()) << testsupport::QtWarnings().join("\n").toStdString();
    EXPECT_EQ(sql("select count(*) from _masterlog where muvelet = 'BELÉPÉS'"), "3");
}

TEST_F(Walk, WithoutAPrinterTheProgramEndsBeforeAnyConnection)
{
    boxes.expect({"Nincs alapnyomtató definiálva", DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
    int serverStarts = 0, serverStops = 0;
    app::services().startLocalPgServer = [&] { ++serverStarts; };
    app::services().stopLocalPgServer = [&] { ++serverStops; };
    app::services().installedPrinters = [] { return QStringList(); };
    EXPECT_EQ(shell::ShellMain({"/LOCALNET"}), 0);
    EXPECT_EQ(serverStarts, 0);
    EXPECT_EQ(serverStops, 0);
    EXPECT_EQ(MenuForm, nullptr);
    EXPECT_EQ(sql("select count(*) from pg_stat_activity where datname = current_database() and pid <> "
                  "pg_backend_pid()"),
              "0");
}

TEST_F(Walk, ASecondStartOnTheSameDatabaseRaisesTheFirstAndEnds)
{
    const auto& t = IniFunct::MainTable;
    IniFunct::ReadDatabaseSettings();
    const QString key = shell::InstanceKey(t.Database, t.Host);
    EXPECT_NE(key, shell::InstanceKey(t.Database + "x", t.Host));
    EXPECT_NE(key, shell::InstanceKey(t.Database, t.Host + "x"));
    // A running first instance: its lock, and its raise socket on a thread
    // of its own that answers as the first instance's window does (or not,
    // when it has no window yet).
    QLockFile lock(shell::InstanceLockPath(key));
    ASSERT_TRUE(lock.tryLock(0));
    for (const bool windowFound : {true, false}) {
        SCOPED_TRACE(windowFound ? "window found" : "no window yet");
        QByteArray knock;
        std::atomic<bool> listening = false;
        std::unique_ptr<QThread> first(QThread::create([&] {
            QLocalServer::removeServer(key);
            QLocalServer server;
            listening = server.listen(key);
            if (!listening || !server.waitForNewConnection(10000)) return;
            QLocalSocket* s = server.nextPendingConnection();
            while (!knock.contains('\n') && s->waitForReadyRead(5000)) knock += s->readAll();
            if (windowFound) {
                s->write("raised\n");
                s->waitForBytesWritten(1000);
            }
            s->disconnectFromServer();
        }));
        first->start();
        for (int i = 0; i < 200 && !listening; ++i) QThread::msleep(10);
        if (!listening) {
            first->wait();
            ADD_FAILURE() << "the first instance's socket did not listen";
            continue;
        }
        int serverStarts = 0;
        app::services().startLocalPgServer = [&] { ++serverStarts; };
        if (windowFound) boxes.expect("A program egyszerre csak egy példányban futhat !");
        EXPECT_EQ(shell::ShellMain({"/LOCALNET"}), 0);
        first->wait();
        EXPECT_EQ(knock, "raise\n");
        EXPECT_EQ(serverStarts, 0);
        EXPECT_EQ(MenuForm, nullptr);
    }
    lock.unlock();
}

TEST_F(Walk, ALockLeftByACrashedInstanceIsTakenOver)
{
    IniFunct::ReadDatabaseSettings();
    const auto& t = IniFunct::MainTable;
    const QString path = shell::InstanceLockPath(shell::InstanceKey(t.Database, t.Host));
    // A process that held the lock and was killed.
    QProcess holder;
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(holder.processId()) + "\nlumaro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    holder.kill();
    holder.waitForFinished();
    // the start goes on: the printer check is the next step
    boxes.expect({"Nincs alapnyomtató definiálva", DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
    app::services().installedPrinters = [] { return QStringList(); };
    EXPECT_EQ(shell::ShellMain({"/LOCALNET"}), 0);
    QFile::remove(path);
}
