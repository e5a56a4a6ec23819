// What the shell wires besides the menu: the program's services, the outside
// programs, the pickers by window class, and the README's list of items this
// version lacks.
#include <functional>

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "crm/events/window/esemenyek_form.h"
#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/file_lista_form.h"
#include "crm/projects/window/projektek_form.h"
#include "planning/orders/beszerzes_tervezes.h"
#include "shell/wire_workgroup.h"
#include "platform/widgets/dataset_model.h"
#include "partners/partner_actions.h"
#include "partners/partner_form.h"
#include "partners/partner_pick.h"
#include "data/windows/master_form.h"

#include "data/dm_connection.h"
#include "data/pick_documents.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "documents/registers/szallitoi_szamlak_form.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/window/csekk_nyomtatas_form.h"
#include "printing/window/report_init_form.h"
#include "shell/data_module.h"
#include "shell/outside_programs.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"
#include "support/recorded_prints.h"

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

namespace {

// These texts are compared with the boxes the program shows. The cases in
// PgAdminOnlyForAServerOnThisMachine keep pointers to kNotLocal and kFailed, so both have to
// outlive that table.
const QString kCannotStart = QStringLiteral("Az indítás nem sikerült.\rLépjen kapcsolatba a rendszergazdájával!");
const QString kNotLocal =
    QStringLiteral("A pgadmin program csak helyi adatbázis szerver telepítése esetén indítható a programból, \r");
const QString kFailed = QStringLiteral("A pgadmin program futtatása eredménytelen volt!");

// The program's services as the shell builds them: documents print through
// the dispatcher, not a recorder; what a test filled in before stays.
TEST(Services, TheShellPrintsThroughTheDispatcherAndKeepsWhatATestFilled)
{
    // The services are one object shared by the whole process, so it is emptied first:
    // BuildServices leaves a filled slot alone, and a leftover from an earlier test would be
    // mistaken for what the shell built.
    app::services() = {};
    shell::BuildServices();
    // A copy of the shared pointer is held so that the comparison after the second BuildServices
    // checks identity: the same printer object has to be there, not an equal new one.
    const auto built = app::services().printer;
    ASSERT_NE(built, nullptr);
    EXPECT_NE(dynamic_cast<printing::BizonylatNyomtato*>(built.get()), nullptr);
    EXPECT_EQ(dynamic_cast<testsupport::RecordingPrinter*>(built.get()), nullptr);
    EXPECT_EQ(app::services().printOutput, nullptr); // paper goes to the system's printers
    EXPECT_TRUE(app::services().startProcess);
    EXPECT_TRUE(app::services().downloadUpdater);
    shell::BuildServices();
    EXPECT_EQ(app::services().printer, built);

    // The second half starts from empty services again and fills two slots before BuildServices
    // runs, one with an object and one with a function, to show that both kinds survive.
    app::services() = {};
    auto recorder = std::make_shared<testsupport::RecordingPrinter>([]() -> TDM& { return shell::dataModule(); });
    app::services().printer = recorder;
    int updaterStarts = 0;
    // The expression counts the call and returns true in one go, so a single call must give both a
    // true result and a count of 1. The shell's own updater in this slot would leave the count at
    // 0.
    app::services().downloadUpdater = [&] { return ++updaterStarts > 0; };
    shell::BuildServices();
    EXPECT_EQ(app::services().printer, recorder);
    EXPECT_TRUE(app::services().downloadUpdater());
    EXPECT_EQ(updaterStarts, 1);
    // The slot holds a lambda that refers to the local counter, so it has to be emptied before the
    // counter goes out of scope.
    app::services() = {};
}

// Gives each test a temporary settings folder and two files to point the settings at: an
// executable script that leaves a marker when it runs, and a plain file without the execute
// permission. A test writes the settings, runs the shell's starter and asks ran() whether the
// script was really started.
class OutsideTools : public ::testing::Test {
protected:
    OutsideTools()
    {
        // The settings lookup is turned to the temporary folder, where settings() writes its file.
        // The system-wide folders are moved too, so the settings of the machine running the tests
        // cannot change the defaults that are checked.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
        IniFunct::MainTable = IniFunct::TMainTable{};
        // The program's own way of starting outside programs.
        app::services() = {};
        shell::BuildServices();
        // Some tests put a fake in this slot. The built function is kept so that they can put it
        // back between cases.
        m_starter = app::services().startProcess;
        tool = m_root.path() + "/bin/tool";
        marker = m_root.path() + "/ran";
        // QFile::open does not create missing folders, so bin has to exist before the script is
        // written.
        QDir().mkpath(m_root.path() + "/bin");
        QFile f(tool);
        f.open(QIODevice::WriteOnly);
        // The script writes its argument count, but ran() looks only at whether the marker file
        // exists. The quotes around the marker's path keep it one word for the shell if the path
        // has spaces.
        f.write("#!/bin/sh\necho \"started $#\" > '" + QFile::encodeName(marker) + "'\n");
        f.close();
        // The file is closed before it gets the execute permission: its content must be on disk,
        // and Linux refuses to execute a file that is still open for writing.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        // This file exists but never gets the execute permission, so it separates "the file is
        // there" from "the file can be started".
        QFile plain(m_root.path() + "/bin/plain");
        plain.open(QIODevice::WriteOnly);
        plain.write("not a program\n");
    }
    ~OutsideTools() override
    {
        app::services() = {};
        IniFunct::MainTable = IniFunct::TMainTable{};
    }

    // Both keys are written and saved each time, so a test can call this between two starts. The
    // tests count on the shell reading the file anew and not keeping the first values.
    void settings(const QString& remoteSupport, const QString& pgAdmin)
    {
        platform::ini::IniFile machine(m_root.path() + "/config/Lumaro/Lumaro_machine_sp.ini");
        machine.setValue("Tools", "RemoteSupport", remoteSupport);
        machine.setValue("Tools", "PgAdmin", pgAdmin);
        machine.save(true);
    }
    // Whether the tool ran (its marker appears within two seconds).
    bool ran()
    {
        // Polls 100 times with 20 ms between, since the started script runs as a process of its
        // own and may finish after the call that started it. A case where nothing starts waits the
        // full time.
        for (int i = 0; i < 100 && !QFile::exists(marker); ++i) QTest::qWait(20);
        const bool yes = QFile::exists(marker);
        // The marker is removed after each look, otherwise the next case in a loop would find the
        // one left by the case before it.
        QFile::remove(marker);
        return yes;
    }

    testsupport::DialogScript boxes;
    QString tool, marker;
    QTemporaryDir m_root;
    std::function<bool(const QString&, const QStringList&)> m_starter; // as the shell built it
};

TEST_F(OutsideTools, TheSettingsNameTheToolsWithDefaults)
{
    // The fixture writes no settings file, so these two lines see the defaults. They must stay
    // ahead of the first settings() call.
    EXPECT_EQ(shell::ReadOutsidePrograms().RemoteSupport, "anydesk");
    EXPECT_EQ(shell::ReadOutsidePrograms().PgAdmin, "pgadmin4");
    settings(tool, "pgadmin3");
    EXPECT_EQ(shell::ReadOutsidePrograms().RemoteSupport, tool);
    EXPECT_EQ(shell::ReadOutsidePrograms().PgAdmin, "pgadmin3");
    EXPECT_EQ(shell::FindOutsideProgram(tool), tool);
    // A bare name is looked up on the path. The expected value is computed and not written out,
    // because the folder of sh differs between systems.
    EXPECT_EQ(shell::FindOutsideProgram("sh"), QStandardPaths::findExecutable("sh"));
    EXPECT_EQ(shell::FindOutsideProgram(m_root.path() + "/bin/plain"), "");
    EXPECT_EQ(shell::FindOutsideProgram("bin/tool"), ""); // relative paths are not taken
    // The same bare name is found once its folder is passed in the second argument.
    EXPECT_EQ(shell::FindOutsideProgram("tool", {m_root.path() + "/bin"}), tool);
}

TEST_F(OutsideTools, RemoteSupportStartsTheInstalledToolOrSaysItCannot)
{
    // One row starts the tool and four must not: a path with no file, a file that is not
    // executable, a name the path does not hold, and an empty setting.
    const struct {
        const char* what;
        QString setting;
        bool starts;
    } cases[] = {
        {"installed", tool, true},
        {"missing", m_root.path() + "/bin/anydesk", false},
        {"not a program", m_root.path() + "/bin/plain", false},
        {"not on the path", "lumaro-no-such-remote-support", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The PgAdmin setting names the working tool in every row. If the remote support starter
        // read the wrong key, the four failing rows would start the script and ran() would show
        // it.
        settings(c.setting, tool);
        // The answer is queued before the call, because the box opens and is answered inside
        // RunRemoteSupport.
        if (!c.starts) boxes.expect(kCannotStart);
        shell::RunRemoteSupport();
        EXPECT_EQ(ran(), c.starts);
    }
    // nothing else is ever started in its place
    QStringList started;
    // This fake records what it was asked to start and reports failure. The tool itself is
    // installed here, so the notice can come only from the failed start.
    app::services().startProcess = [&](const QString& program, const QStringList& args) {
        started << program + " " + args.join(" ");
        return false;
    };
    settings(tool, tool);
    boxes.expect(kCannotStart);
    shell::RunRemoteSupport();
    // Joining an empty argument list gives an empty text, so the expected entry is the path
    // followed by one space: exactly one attempt, with no arguments.
    EXPECT_EQ(started, QStringList{tool + " "});
}

// Covers the three outcomes: started, refused because of the host or a missing program, and failed
// at the start. The message pointer carries the expected text and, when null, tells that the
// script has to run.
TEST_F(OutsideTools, PgAdminOnlyForAServerOnThisMachine)
{
    // Each refusing row breaks a single condition. "another server" has the program installed, so
    // only the host stops it; "not installed" has a local host, so only the missing file does.
    // Both end in the same message.
    const struct {
        const char* what;
        const char* host;
        bool installed;
        bool startFails;
        const QString* message; // nullptr: started
    } cases[] = {
        {"local", "localhost", true, false, nullptr},
        {"local in capitals", "LocalHost", true, false, nullptr},
        {"loopback address", "127.0.0.1", true, false, nullptr},
        {"another server", "db.example.hu", true, false, &kNotLocal},
        {"not installed", "localhost", false, false, &kNotLocal},
        {"does not start", "localhost", true, true, &kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFunct::MainTable.Host = c.host;
        settings(tool, c.installed ? tool : m_root.path() + "/bin/pgadmin4");
        // Only the last row swaps the starter. The program is found and the host is local, so the
        // code gets as far as starting and meets the failure there.
        if (c.startFails) app::services().startProcess = [](const QString&, const QStringList&) { return false; };
        // The match is by Contains, as kNotLocal breaks off after a comma and a line break and so
        // covers only a part of a longer message.
        if (c.message) boxes.expect({*c.message, DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
        shell::RunPgAdmin();
        EXPECT_EQ(ran(), c.message == nullptr);
        // Puts the shell's own starter back after each row, so a failing fake cannot leak into a
        // row added later.
        app::services().startProcess = m_starter;
    }
}

// A window that offers the pick contract itself, as the partner window does.
class FakePickerForm : public QWidget, public pick::Picker {
public:
    pick::PickResult pick(const pick::PickRequest& request) override
    {
        // The request is stored as it came, so a test can check which code and presets the caller
        // passed on.
        requests << request;
        return {answer, {}};
    }
    QList<pick::PickRequest> requests;
    // Read at each pick, so a test can change it on a window that already exists. An empty text
    // stands for leaving without a choice.
    QString answer = "7";
};

// Registers the shell's windows on a database of its own for the tests that pick through them. The
// tests share the global window registry and services, so what one of them replaces has to be
// undone before the next.
class Pickers : public ShellTest {
protected:
    Pickers() : ShellTest("shell_pickers")
    {
        shell::RegisterWindows();
        // A main window closed by an earlier test ended the application's
        // loop, which makes every later modal loop return at once: the loop
        // runs once more to clear that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // The zero timer has to be queued beforehand: exec() blocks, and only the exit call from
        // that timer makes it return.
        QApplication::exec();
    }
    ~Pickers() override
    {
        // The cheque test registers a payment-method factory that refers to its own local
        // variable, so the name must not stay registered after the test. The next fixture gets
        // both names back from RegisterWindows. The windows are destroyed here in the body, before
        // the ShellTest part of the fixture is torn down.
        shell::Windows().Unregister("TPartnerForm");
        shell::Windows().Unregister("TFizetesmodForm");
        shell::Windows().DestroyWindows();
    }
};

TEST_F(Pickers, TheChequeWindowPicksThroughTheRegisteredWindowsOrTellsTheyAreMissing)
{
    auto* csekk = qobject_cast<printing::TCsekkNyomtatasForm*>(shell::Windows().Window("TCsekkNyomtatasForm"));
    ASSERT_NE(csekk, nullptr);
    ASSERT_TRUE(csekk->pickPartner && csekk->pickFizetesmod);
    // Without a registered payment-method window: the shared notice, no pick.
    shell::Windows().Unregister("TFizetesmodForm");
    // A pick from an unregistered window shows the shared notice and then gives 0, the same value
    // as a pick left without a choice.
    boxes.expect(shell::NotAvailableNotice());
    EXPECT_EQ(csekk->pickFizetesmod(3), 0);

    // The partner goes through the partner pick slot (the partner window's);
    // a stand-in answers it here.
    struct FakePartnerPicker : pick::Picker {
        std::vector<pick::PickRequest> requests;
        pick::PickResult pick(const pick::PickRequest& r) override
        {
            requests.push_back(r);
            return {QStringLiteral("7"), {}};
        }
    };
    // The test keeps its own reference to the fake. The slot is overwritten further down, and the
    // recorded requests are read only after that.
    auto fakePartner = std::make_shared<FakePartnerPicker>();
    app::services().picker<pick::PartnerPicker>() = fakePartner;
    // Code 5 and the filter "K%" travel in the request, as KeresettKod and the KezdoNevSzuro
    // preset, and the fake's text "7" comes back as the number 7.
    EXPECT_EQ(csekk->pickPartner(5, "K%"), 7);
    // The slot belongs to the global services, so the partner window's own picker is put back at
    // once, before any check that could leave the test early.
    partners::WirePartnerPickers(
        [] { return static_cast<partners::TPartnerForm*>(shell::Windows().Window("TPartnerForm")); });
    ASSERT_EQ(fakePartner->requests.size(), 1u);
    EXPECT_EQ(fakePartner->requests[0].KeresettKod, 5);
    EXPECT_EQ(fakePartner->requests[0].presets.value("KezdoNevSzuro").toString(), "K%");
    EXPECT_EQ(fakePartner->requests[0].presets.value("partner_tipus").toInt(), -1);
    EXPECT_EQ(fakePartner->requests[0].presets.value("hasznalatban").toInt(), 0);

    FakePickerForm* fizetesmod = nullptr;
    // The factory also hands the new window's address to the test, which has no other typed
    // pointer to the fake.
    shell::Windows().RegisterWindow("TFizetesmodForm", [&] { return fizetesmod = new FakePickerForm; });
    // Cleared after registering, so a non-null pointer later proves that the pick itself had the
    // window built by this factory.
    fizetesmod = nullptr;
    EXPECT_EQ(csekk->pickFizetesmod(3), 7);
    ASSERT_NE(fizetesmod, nullptr);
    EXPECT_EQ(fizetesmod->requests.value(0).KeresettKod, 3);
    // nothing chosen
    fizetesmod->answer.clear();
    EXPECT_EQ(csekk->pickFizetesmod(3), 0);
}

// Answers a master window once it shows in pick mode: takes the row it
// stands on, or leaves by its exit.
void answerPicker(bool choose, const QString& className = "TMennyisegi_egysegForm")
{
    // Call this before the pick: the pick blocks in its modal loop, and the zero timer fires
    // inside that loop. The lambda copies its arguments because this function has long returned by
    // then.
    QTimer::singleShot(0, [choose, className] {
        master::MasterForm* w = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                w = qobject_cast<master::MasterForm*>(shell::Windows().Existing(className));
                // Choosing takes the current row, so the wait goes on until the grid has one.
                // Leaving by the exit needs only the visible window.
                return w && w->isVisible() && (!choose || w->DBGridMAIN->currentIndex().isValid());
            },
            5000);
        EXPECT_TRUE(shown);
        // After a timeout the script stops only if there is no window at all. One that exists
        // still gets its button pressed, which lets the blocked pick return.
        if (!w) return;
        if (choose) w->Kivalaszt->trigger();
        else w->Kilepes->trigger();
    });
}

// Goes through the same window twice by name, then through two picker classes. A choice gives the
// code of the row the window stands on, and the exit gives an empty result.
TEST_F(Pickers, AMasterWindowPicksInItsPickMode)
{
    const QString kod = QString::fromStdString(sql("select max(kod) from mennyisegi_egyseg"));
    ASSERT_FALSE(kod.isEmpty());
    pick::PickRequest r;
    r.KeresettKod = kod.toInt();
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "left by the exit");
        answerPicker(choose);
        EXPECT_EQ(shell::PickFromWindow("TMennyisegi_egysegForm", r).KivalasztottKod, choose ? kod : QString());
    }
    // the units picker of other windows is the same window
    answerPicker(true);
    EXPECT_EQ(pick::MennyisegiEgysegPicker::pick(r).KivalasztottKod, kod);
    // the product-fee window is the item window's picker
    answerPicker(false, "TTermekdijForm");
    EXPECT_FALSE(pick::TermekdijPicker::pick().picked());
    // The window is only hidden after a pick and stays in the registry, which is why it can be
    // asked for its visibility here.
    EXPECT_FALSE(shell::Windows().Existing("TTermekdijForm")->isVisible());
}

TEST_F(Pickers, TheProjectPickerAndAPartnersProjectsAreTheProjectMaster)
{
    // Of the three projects, 9201 is in use and belongs to partner 9101, 9202 is that partner's
    // but not in use, and 9203 is another partner's. A list that leaves out either filter
    // therefore shows more than 9201.
    sql("INSERT INTO partner (kod, nev) VALUES (9101, 'Projekt Vevő Kft.'), (9102, 'Másik Bt.')");
    sql("INSERT INTO projektek (kod, partner_kod, helyszin, hasznalatban) VALUES (9201, 9101, 'Szeged', 1), "
        "(9202, 9101, 'Pécs', 0), (9203, 9102, 'Győr', 1)");
    pick::PickRequest r;
    r.KeresettKod = 9201;
    r.presets.insert("partner_kod", 9101);
    answerPicker(true, "TProjektekForm");
    EXPECT_EQ(pick::ProjektPicker::pick(r).KivalasztottKod, "9201");

    // The partner window's "Projektek": that partner's projects in use, the
    // partner filter fixed.
    QList<int> listed;
    // Starts as true, so the check at the end fails if the timer's lambda never reached the
    // window.
    bool partnerButton = true;
    // The window is looked up once, before the wait, and not again inside it. That works because
    // the pick above has already created it; without that pick the lookup would give null.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TProjektekForm*>(shell::Windows().Existing("TProjektekForm"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f && f->isVisible(); }, 5000));
        partnerButton = f->PartnerSzuroButton->isEnabled();
        auto* m = f->DBGridMAIN->model();
        for (int row = 0; row < m->rowCount(); ++row)
            listed << m->data(m->index(row, f->model()->columnOf("kod"))).toString().toInt();
        f->Kilepes->trigger();
    });
    // Blocks until the lambda above leaves the window by its exit, so the collected values are
    // complete when they are checked.
    partners::partnerAblakok().projektek(9101);
    EXPECT_EQ(listed, QList<int>{9201});
    EXPECT_FALSE(partnerButton);
}

TEST_F(Pickers, ThePartnerSheetsLookupsPickInTheirOwnWindows)
{
    sql("INSERT INTO iso_statusz (lang_0000040e, engedely) VALUES ('Minősített', 1)");
    sql("INSERT INTO uzletkoto (nev) VALUES ('Kovács Anna')");
    sql("INSERT INTO partner_csoport (lang_0000040e) VALUES ('Nagyker')");
    sql("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('99999', 'Próbafalva')");
    // Each row names the window to answer, the picker class that must open it, and a query for the
    // code of the row inserted above. The inserts leave the codes to the database, so they have to
    // be read back.
    struct Case {
        const char* window;
        std::function<pick::PickResult(const pick::PickRequest&)> pick;
        const char* kodSql;
    };
    const Case cases[] = {
        {"TISO_statuszForm", [](const pick::PickRequest& r) { return pick::IsoStatuszPicker::pick(r); },
         "SELECT kod FROM iso_statusz WHERE lang_0000040e = 'Minősített'"},
        {"TUzletkotoForm", [](const pick::PickRequest& r) { return pick::UzletkotoPicker::pick(r); },
         "SELECT kod FROM uzletkoto WHERE nev = 'Kovács Anna'"},
        {"TPartner_csoportForm", [](const pick::PickRequest& r) { return pick::PartnerCsoportPicker::pick(r); },
         "SELECT kod FROM partner_csoport WHERE lang_0000040e = 'Nagyker'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        pick::PickRequest r;
        r.KeresettKod = std::stoi(sql(c.kodSql));
        answerPicker(true, c.window);
        // The script takes whatever row the window stands on, so getting the requested code back
        // shows that the window moved to KeresettKod by itself.
        EXPECT_EQ(c.pick(r).KivalasztottKod.toInt(), r.KeresettKod);
    }
    // The settlement register returns the postal code or the settlement.
    for (const int visszaadott : {1, 2}) {
        // Here the result is a text and not a row code. VisszaadottMezo selects the field: 1 gives
        // "99999" and 2 gives "Próbafalva", both from the same row.
        pick::PickRequest r;
        r.presets.insert("Iszam", "99999");
        r.presets.insert("Telepules", "");
        r.presets.insert("VisszaadottMezo", visszaadott);
        answerPicker(true, "TIrszkodForm");
        EXPECT_EQ(pick::IranyitoszamPicker::pick(r).KivalasztottKod, visszaadott == 1 ? "99999" : "Próbafalva");
    }
}

TEST_F(Pickers, ACashMovementOpensTheSupplierInvoiceRegisterOnItsInvoice)
{
    // The range asked for below runs from 900 days ago to today. Invoice 71 lies on its first day,
    // so only the number keeps it out; 73 shares the number SZ-72 but is 2000 days old, so only
    // the dates keep it out. Invoice 72 alone passes both.
    sql("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, partner_kod, kelte, brutto_vegosszeg) VALUES "
        "(71, 'SZ-71', 0, current_date - 900, 100), (72, 'SZ-72', 0, current_date - 10, 200), "
        "(73, 'SZ-72', 0, current_date - 2000, 300)");
    pick::PickRequest r;
    r.KeresettKod = 72;
    r.presets.insert("datum1", QDate::currentDate().addDays(-900));
    r.presets.insert("datum2", QDate::currentDate());
    r.presets.insert("bizonylatszam", "SZ-72");
    QStringList listed;
    QTimer::singleShot(0, [&] {
        master::MasterForm* w = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                w = qobject_cast<master::MasterForm*>(shell::Windows().Existing("TSzallitoi_szamlakForm"));
                return w && w->isVisible() && w->DBGridMAIN->currentIndex().isValid();
            },
            5000));
        if (!w) return;
        // Its number over the dates asked: the older namesake stays out.
        for (int i = 0; i < w->editor().query().recordCount(); ++i) {
            // Record numbers start at 1, hence the i + 1. The walk moves the current record, and
            // with a single row it ends on 72, the one Kivalaszt then takes.
            w->editor().query().setRecNo(i + 1);
            listed << w->editor().query().fieldByName("kod").asString();
        }
        EXPECT_TRUE(w->Kivalaszt->isVisible());
        w->Kivalaszt->trigger();
    });
    EXPECT_EQ(pick::SzallitoiSzamlaPicker::pick(r).KivalasztottKod, "72");
    EXPECT_EQ(listed, QStringList({"72"}));
    // A later opening from the menu is not held to that number.
    auto* w = qobject_cast<documents::registers::TSzallitoi_szamlakForm*>(
        shell::Windows().Existing("TSzallitoi_szamlakForm"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->allapot().szuro.bizonylatszam.isEmpty());
    EXPECT_TRUE(w->Edit_szuro_bizonylatszam->text().isEmpty());
    // Vouchers booked anywhere print on the program's voucher printer.
    EXPECT_TRUE(app::services().voucherPrinter);
}

// Runs `then` once a window of class `T` shows (polling, since the road
// that opens it blocks in its own modal loop).
template <typename T>
void whenShown(std::function<void(T*)> then, QWidget* except = nullptr)
{
    // The caller goes on into a blocking call, so the timer lives on the heap and deletes itself
    // once it has found its window.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, then, except] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t != except && t->isVisible()) {
                // Stopped before `then` runs: `then` may open further modal loops, and a running
                // timer would fire again in them and call it a second time. The return afterwards
                // leaves the list of windows, which may be out of date by then.
                poll->stop();
                poll->deleteLater();
                then(t);
                return;
            }
    });
    poll->start();
}

// A partner's event log and the stored files reach each other: "Kapcsolt
// fájlok" of an entry lists the files linked to it, and a stored file's
// "Esemény:" picks an entry of its partner's log.
TEST_F(Pickers, TheEventLogAndTheStoredFilesReachEachOther)
{
    // The same name as the owner stored with the file below, whose owner rights to read, change
    // and delete are all set.
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    sql("INSERT INTO partner (kod, nev) VALUES (9301, 'Esemény Kft.')");
    sql("INSERT INTO esemeny_naplo (kod, partner_kod, naploszam, esemeny_kod, megjegyzes) "
        "VALUES (9401, 9301, 1, 1, 'Első'), (9402, 9301, 2, 1, 'Második')");
    // The root folder has to be inserted first. The file takes its folder code from that row by a
    // SELECT, and without the row the second statement would insert nothing. The file starts out
    // linked to entry 9402.
    sql("INSERT INTO fajl_tar (nev, kiterjesztes, mappa, mappa_kod) VALUES ('root', '', 0, 0)");
    sql("INSERT INTO fajl_tar (nev, kiterjesztes, mappa, mappa_kod, tulajdonos_userid, jogosultsag_tulaj_olvasas, "
        "jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles, partner_kod, fesem_kod) "
        "SELECT 'ajanlat', 'PDF', 0, kod, 'admin', 1, 1, 1, 9301, 9402 FROM fajl_tar WHERE mappa_kod = 0");

    // The log's button, on the second entry: its one file.
    auto* log = qobject_cast<TEsemenyNaploForm*>(shell::Windows().Window("TEsemenyNaploForm"));
    ASSERT_NE(log, nullptr);
    log->PartnerKod = 9301;
    log->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->editor().query().isActive(); }, 5000));
    // The button works on the current entry, so the log is moved to 9402, the one the file is
    // linked to, before the click.
    ASSERT_TRUE(log->editor().query().locate("kod", 9402));
    // None of the expected values is -1, so a list that never opened shows up in the checks.
    int partner = -1, esemeny = -1, files = -1;
    whenShown<Tfile_listaForm>([&](Tfile_listaForm* f) {
        partner = f->PartnerKod;
        esemeny = f->EsemenyKod;
        files = f->FileDBGrid->rowCount();
        f->Kilepes->trigger();
    });
    log->KapcsFajlokButton->click();
    EXPECT_EQ(partner, 9301);
    EXPECT_EQ(esemeny, 9402);
    EXPECT_EQ(files, 1);

    // From the open log's own file list, the file's properties pick another
    // entry of the log, which is saved with the file.
    QString shownEvent;
    // Three scripts are nested because each window opens from the one before and blocks it. Every
    // level sets up the script for the next window before the click that opens it; when the
    // innermost picks, control comes back outwards through the properties, which are saved, to the
    // list, which is closed.
    whenShown<Tfile_listaForm>([&](Tfile_listaForm* f) {
        f->FileDBGrid->setCurrentCell(0, 0);
        whenShown<Tfile_Tar_tulajdonsagokForm>([&](Tfile_Tar_tulajdonsagokForm* p) {
            // The open log is not the picker: the pick gets a window of its own.
            whenShown<TEsemenyNaploForm>([&](TEsemenyNaploForm* picker) {
                // The pick stands on the file's entry; the user moves to the first.
                EXPECT_TRUE(QTest::qWaitFor([&] { return picker->editor().query().isActive(); }, 5000));
                // The entry the file was linked to. Moving on to 9401 afterwards makes the saved
                // value differ from the starting one.
                EXPECT_EQ(picker->editor().query().fieldByName("kod").asInteger(), 9402);
                picker->editor().query().locate("kod", 9401);
                picker->Kivalaszt->trigger();
            }, log);
            // Returns only after the picker has closed, so the next line already reads the text of
            // the picked entry.
            QTest::mouseClick(p->EsemenyGomb, Qt::LeftButton);
            shownEvent = p->EsemenyEdit->text();
            p->Rogzites->trigger();
        });
        f->Tulajdonsagok->trigger();
        f->Kilepes->trigger();
    });
    log->KapcsFajlokButton->click();
    log->close();
    EXPECT_FALSE(shownEvent.isEmpty());
    EXPECT_EQ(sql("SELECT fesem_kod FROM fajl_tar WHERE nev = 'ajanlat'"), "9401");
}

// The partner sheet's "Munkatárs" keeps the staff member's login name, so
// the purchase planning's buyer filter finds the supplier's items.
TEST_F(Pickers, ABuyerSetOnThePartnerSheetIsFoundByThePlanningsBuyerFilter)
{
    // The superuser, logged in: the staff window is among the items it may open.
    setAdminPassword("titok");
    ASSERT_TRUE(logIn("admin", "titok"));
    addUser(QStringLiteral("bea"), QStringLiteral("jelszo-bea"));
    // The chain the planning has to follow: item 9601 has 9501 as its usual supplier, and the
    // buyer is stored on that supplier. The supplier starts without the buyer being tested, so the
    // link can come only from the form.
    sql("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (9701, 'Minősített', 1)");
    sql("INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely) "
        "VALUES (9501, 'Beszállító Kft.', 1, 1, '7000', 'Pécs', 'Fő u. 7', 2, 9701)");
    sql("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod) "
        "VALUES (1, 'Központ', 1, 1, 0) ON CONFLICT DO NOTHING");
    sql("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, "
        "jellemzo_beszallito) VALUES (9601, 'Áru', 1, 1, 1, 1, 2, 9501)");
    // The row may already exist for this pair, so the statement sets the minimum to 5 either way.
    // No stock is inserted for the item, which makes this minimum the need that the planning
    // finds.
    sql("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, minimum_keszlet) VALUES (9601, 1, 5) "
        "ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET minimum_keszlet = 5");

    auto* form = qobject_cast<partners::TPartnerForm*>(shell::Windows().Window("TPartnerForm"));
    ASSERT_NE(form, nullptr);
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->editor().query().isActive(); }, 5000));
    // Makes the supplier the current record, the one the lookup button and the save then work on.
    ASSERT_TRUE(form->editor().query().locate("kod", 9501));
    // The staff window in its pick mode, on the new user.
    QTimer::singleShot(0, [] {
        master::MasterForm* w = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                w = qobject_cast<master::MasterForm*>(shell::Windows().Existing("TMunkatarsForm"));
                return w && w->isVisible() && w->editor().query().isActive();
            },
            5000));
        ASSERT_TRUE(w->editor().query().locate("userid", "bea"));
        w->Kivalaszt->trigger();
    });
    // Blocks until the staff window is answered. The login name is then in the form's record but
    // not yet in the database; the click on RogzitesButton below saves it.
    form->SpeedButton15->click();
    EXPECT_EQ(form->editor().query().fieldByName("munkatars_id").asString(), "bea");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    form->close();
    EXPECT_EQ(sql("SELECT munkatars_id FROM partner WHERE kod = 9501"), "bea");

    planning::orders::KeszletSzuksegletKeres k;
    k.datum = QDate::currentDate();
    k.raktarak = {1};
    k.mod = planning::orders::SzuksegletMod::Minimum;
    // Only the buyer changes between the two calls, so a difference in the result can come only
    // from the buyer filter.
    const auto listed = [&](const QString& buyer) {
        k.munkatarsId = buyer;
        QList<int> kods;
        for (const auto& s : planning::orders::tervSorok(mainConnectionOf(dm()), k, planning::orders::ArMod::UtolsoBeszerzesi,
                                                          true, QStringLiteral("teszt.sql")))
            kods << s.kod;
        return kods;
    };
    EXPECT_EQ(listed(QStringLiteral("bea")), QList<int>{9601});
    // The counter-check: with another user the item must vanish, otherwise a filter that is
    // ignored would pass the line above.
    EXPECT_TRUE(listed(QStringLiteral("admin")).isEmpty());
}

TEST_F(Pickers, AMasterListPrintsThroughTheListReportDialog)
{
    // the main window made the program's preview the reports' preview
    EXPECT_NE(platform::report::previewInterface(), nullptr);
    auto* units = qobject_cast<master::MasterForm*>(shell::Windows().Window("TMennyisegi_egysegForm"));
    ASSERT_NE(units, nullptr);
    units->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(units));
    QStringList seen;
    // Queued before the print action, which blocks in the dialog. The lambda reads the dialog and
    // leaves it by its exit.
    QTimer::singleShot(0, [&] {
        printing::TReport_Init_Form* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (dialog = qobject_cast<printing::TReport_Init_Form*>(QApplication::activeModalWidget())); },
            5000));
        if (!dialog) return;
        // Title, report number, report type and then the column captions go into one list, so a
        // single comparison checks the values, their count and the order of the columns.
        seen << dialog->windowTitle() << QString::number(dialog->ReportNumber) << dialog->ReportType;
        for (const auto& item : dialog->items()) seen << item.header->caption;
        dialog->Kilepes->trigger();
    });
    units->Nyomtatas->trigger();
    EXPECT_EQ(seen, QStringList({"Nyomtatást vezérlő panel", "5", "Normal", "Mennyiségi egység",
                                 "Mennyiségi egység (angolul)", "Mennyiségi egység (németül)"}));
    units->Kilepes->trigger();
}

TEST(Readme, ListsTheMenuItemsThisVersionLacks)
{
    // This test has no fixture, so it registers the windows itself. Items whose window is not
    // registered count as not available and would otherwise fill the list.
    shell::RegisterWindows();
    QFile f(QStringLiteral(LUMARO_README));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Gives the same text with its list written anew from the menu, or an empty text when the
    // markers are not found. The README is up to date exactly when nothing changed.
    const QString current = shell::WithNotAvailableList(text);
    ASSERT_FALSE(current.isEmpty()) << "README.md has no list markers";
    EXPECT_EQ(current, text)
        << "README.md's list of unavailable items is out of date: build/src/tools/lumaro-menu-items --update README.md";
    const QStringList list = shell::NotAvailableList();
    EXPECT_FALSE(list.contains("- Partnerek › Partnertörzs"));
    EXPECT_TRUE(list.isEmpty()) << list.join(u'\n').toStdString();
    EXPECT_FALSE(list.contains("- Tételek › Importálás › Tétel betöltés"));
    EXPECT_FALSE(list.contains("- Értékesítés › Hotel modul › Szobatükör"));
    EXPECT_FALSE(list.contains("- Törzsek › Mennyiségi egység törzs"));
    EXPECT_FALSE(list.contains("- Fájl › Kilépés"));
    for (const QString& line : list) EXPECT_FALSE(line.endsWith(' ')) << line.toStdString();
}

} // namespace
