/*
 * Runs the timed work behind the main form. Timer1 fires once and does the start-up: it starts the
 * recurring timers, shows pending hints and the update notice, and launches the invoice sender.
 * Pings and invoice warnings go to background jobs whose callbacks update the form. Both follow
 * one pattern, in which the timer is stopped while its job is out and started again only after the
 * answer was handled, so rounds do not overlap. m_nav keeps the last warnings received from a
 * reachable server.
 */
#include "shell/menu_runtime.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include "data/dm.h"
#include "data/presence_sign.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/rules/shell_rules.h"
#include "shell/runtime_errors.h"
#include "shell/teendok_form.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

IniFunct::TMainTable& rtMain() { return IniFunct::MainTable; }

// Serves both as the entry name to migrate from and as the prefix of the names made per host and
// database.
const QString kOldAutostart = QStringLiteral("Online Számla küldő LM2007");

void rtPaint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setProperty("Colour", c);
}

// The sender's program file: a plain name in the program folder, as the
// workstation's machine file names it ("OnlineSzamlaProgram" of [Sales]).
QString rtSenderPath()
{
    platform::ini::IniFile ini(IniFunct::UserSettingsDir() + IniFunct::MachineFileName);
    ini.load();
    QString name = ini.value(QStringLiteral("Sales"), QStringLiteral("OnlineSzamlaProgram")).trimmed();
    // A name with a folder in it, such as "bin/Sender", differs from its own file name and is
    // replaced by the default, just like an empty one.
    if (name.isEmpty() || QFileInfo(name).fileName() != name) name = QStringLiteral("OnlineSzamla");
    return IniFunct::ExeDir() + name;
}

} // namespace

QString AutostartKey(const QString& name)
{
    // Accents dropped, anything else outside the plain set becomes "_".
    QString key;
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // mark is skipped: "Számla küldő" gives "Szamla kuldo". Letters that do not decompose, such as
    // "ß", become "_".
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                           || c == u'.' || c == u'_' || c == u' ' || c == u'-';
        key += plain ? c : QChar(u'_');
    }
    return key;
}

// For host "db1" and database "sales" the name ends in " (db1:sales)", and AutostartKey turns that
// ending into " _db1_sales_". Callers must pass the name through AutostartKey before using it as
// an entry.
QString SenderAutostartName(const QString& host, const QString& database)
{
    return kOldAutostart + QStringLiteral(" (") + host + u':' + database + u')';
}

// Only connects the timers and prepares Timer1 as a single shot of 10 ms; nothing is started here.
// The form is the QObject parent, and m_form is a reference, so the form must outlive this
// object's use of it.
MenuRuntime::MenuRuntime(TMenuForm& form)
    : QObject(&form)
    , m_form(form)
    , m_heartbeat(form)
{
    m_jobs = new BackgroundJobs(this);
    m_form.Timer1->setInterval(10);
    m_form.Timer1->setSingleShot(true);
    using platform::ui::guarded;
    connect(m_form.Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(m_form.Timer2, &QTimer::timeout, this, [this] { m_heartbeat.run(); });
    connect(m_form.Timer3, &QTimer::timeout, this, guarded([this] { m_form.Timer3Timer(); }));
    connect(m_form.TimerPing, &QTimer::timeout, this, guarded([this] { TimerPingTimer(); }));
    connect(m_form.Timer_onlineszamla_hibajel, &QTimer::timeout, this,
            guarded([this] { TimerOnlineszamlaHibajelTimer(); }));
    connect(m_form.Timer5, &QTimer::timeout, this, guarded([this] { Timer5Timer(); }));
    connect(m_form.Timer_dunel_atadasijegy, &QTimer::timeout, this, guarded([this] { TimerDunelTimer(); }));
    connect(m_form.ButtonGroup_info, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_form.InfoItemClick(m_form.ButtonGroup_info->row(item)); });
}

// The job callbacks capture this, so the jobs are stopped while the members still exist.
MenuRuntime::~MenuRuntime()
{
    m_jobs->stopAll();
}

// The timers go first because their handlers are what starts new jobs; the jobs already under way
// are stopped after that.
void MenuRuntime::Stop()
{
    for (QTimer* t : {m_form.Timer1, m_form.Timer2, m_form.Timer3, m_form.Timer5, m_form.TimerPing,
                      m_form.Timer_onlineszamla_hibajel, m_form.Timer_dunel_atadasijegy})
        t->stop();
    m_jobs->stopAll();
}

void MenuRuntime::Timer1Timer()
{
    m_form.Timer1->stop();
    // The presence is signed from the first heartbeat on.
    dmpresence::SignSuppressed = false;
    m_form.Timer2->setInterval(kFirstRunMs);
    m_form.Timer2->start();
    m_form.Timer3->setInterval(1000);
    m_form.Timer3->start();
    m_form.TimerPing->setInterval(5000);
    m_form.TimerPing->start();

    // The program's single hints window where the shell made one.
    auto* hints = Windows().IsWindow(QStringLiteral("TTeendokForm"))
                      ? qobject_cast<TTeendokForm*>(Windows().Window(QStringLiteral("TTeendokForm")))
                      : nullptr;
    // Without a registered window, one of our own is created on first need and kept in m_hints.
    if (!hints) {
        if (!m_hints) m_hints = std::make_unique<TTeendokForm>(shell::dataModule(), &m_form);
        hints = m_hints.get();
    }
    if (hints->TeendokRefresh() > 0) {
        // The startup hook, when set, takes the place of the modal display.
        if (m_startup.showHints) m_startup.showHints(*hints);
        else ShowModal(hints);
    }

    m_form.Label_infosor->clear();
    m_form.Panel_frissites->hide();
    const QString running = ProgramVersionText();
    const QDate today = QDate::currentDate();
    // Both dates must be valid and far enough back: NextVersionDate at least 6 days and
    // LastVersionDate at least 3. On 20 March, 14 March and 17 March qualify, while 15 March as
    // NextVersionDate gives 5 and shows nothing.
    if (QString::compare(rtMain().LastVersion, running) > 0 && rtMain().NextVersionDate.isValid()
        && rtMain().NextVersionDate.date().daysTo(today) > 5 && rtMain().LastVersionDate.isValid()
        && rtMain().LastVersionDate.date().daysTo(today) > 2) {
        m_form.Label_infosor->setText(
            QStringLiteral("Új verzió érhető el a ") + platform::ui::applicationTitle() + QStringLiteral(" programból (")
            + rtMain().LastVersion
            + QStringLiteral(") !\rIsmerje meg az új verzió nyújtotta előnyöket, és döntsön hogy kívánja-e "
                             "használni!\rIndítsa a frissítést itt a főképernyő jobb alsó sarkában található, 'ÚJ "
                             "FRISSÍTÉS' feliratú gomb segítségével!\r\rA program frissítésének elmulasztása az Ön "
                             "felelőssége!"));
        m_form.Panel_frissites->show();
        m_form.SetNewVersion(rtMain().LastVersion);
    }
    if (IniFunct::HasParam(QStringLiteral("/ATADASIJEGY"))) {
        // The first run comes after 5 seconds; TimerDunelTimer then sets the interval to 5
        // minutes.
        m_form.Timer_dunel_atadasijegy->setInterval(5000);
        m_form.Timer_dunel_atadasijegy->start();
    }
    StartOnlineSender();
}

// Starts the sender program unless it is already running. Without a NAV login in the database
// nothing happens at all, and the autostart entry is not converted either.
void MenuRuntime::StartOnlineSender()
{
    TDM& dm = shell::dataModule();
    const QString login = NavLoginName(dm.ZConnection);
    if (login.trimmed().isEmpty()) return;
    const QString path = rtSenderPath();
    // An entry of the old name served every database alike: it becomes the
    // entry of this host and database.
    if (!IniFunct::GetAutostartEntry(AutostartKey(kOldAutostart)).isEmpty()) {
        IniFunct::DeleteAutostartEntry(AutostartKey(kOldAutostart));
        IniFunct::SetAutostartEntry(AutostartKey(SenderAutostartName(rtMain().Host, rtMain().Database)), path);
    }
    // The process count goes by file name alone, whereas the startup hook gets the full path.
    const int running = m_startup.runningCount ? m_startup.runningCount(path)
                                               : IniFunct::CountRunningProcesses(QFileInfo(path).fileName());
    // A program file that is not there is passed over without a message; only a failed launch is
    // reported.
    if (running > 0 || !QFileInfo::exists(path)) return;
    bool started = false;
    // The startup hook comes first, then the application service, and only then a detached
    // process, which keeps running after this program ends.
    if (m_startup.startSender) started = m_startup.startSender(path);
    else if (app::services().startProcess) started = app::services().startProcess(path, {});
    else started = QProcess::startDetached(path, {}, IniFunct::ExeDir());
    if (!started) platform::ui::showMessage(QFileInfo(path).fileName() + QStringLiteral(" Indítás hiba."));
}

void MenuRuntime::TimerPingTimer()
{
    m_form.TimerPing->stop();
    if (rtMain().folyamatos_ping != 1) {
        m_form.Panel_ping->hide();
        // The timer keeps going while the continuous ping is off, so the setting is looked at
        // again on the next tick and can be switched on without a restart.
        m_form.TimerPing->start();
        return;
    }
    m_form.Panel_ping->show();
    m_form.Shape_circle_ping->show();
    const platform::db::ConnectionParams p = shell::dataModule().ZConnection.params();
    const QString host = p.host.isEmpty() ? QStringLiteral("localhost") : p.host;
    m_jobs->startPing(host, p.port, [this, host](int ms) {
        platform::ui::runAction([&] { ApplyPing(host, ms); });
        m_form.Shape_circle_ping->hide();
        // Started again only once the reply was handled, so the 5 seconds count from the end of
        // one ping to the start of the next.
        m_form.TimerPing->start();
    });
}

// A time of 0 or less means no answer. Up to 150 ms the panel is white and nothing is logged; 151
// to 1000 ms is olive and above that red, both with a log line.
void MenuRuntime::ApplyPing(const QString& host, int ms)
{
    if (ms <= 0) {
        m_form.LabelPing->setText(QStringLiteral("nincs\rválasz"));
        rtPaint(m_form.Panel_ping, QColor(0xFF, 0x00, 0x80)); // 8388863
        IniFunct::WriteLog(host + QStringLiteral(" pingelés eredménye: nincs válasz"));
        return;
    }
    m_form.LabelPing->setText(QString::number(ms) + QStringLiteral(" ms"));
    rtPaint(m_form.Panel_ping, ms <= 150 ? QColor(Qt::white) : ms <= 1000 ? QColor(0x80, 0x80, 0x00) : QColor(Qt::red));
    if (ms > 150) IniFunct::WriteLog(host + QStringLiteral(" pingelés eredménye: ") + QString::number(ms) + QStringLiteral(" ms!"));
}

// First step of the warning cycle: the timer stays stopped until Timer5Timer starts it again, and
// the interval set here makes that next round come 5 minutes later.
void MenuRuntime::TimerOnlineszamlaHibajelTimer()
{
    m_form.Timer_onlineszamla_hibajel->stop();
    m_form.Timer_onlineszamla_hibajel->setInterval(300000);
    m_form.Shape_circle_onlineszamla->show();
    // A copy of the settings crosses to the worker, never a connection.
    m_jobs->startWatch(shell::dataModule().ZConnection.params(), [this](const NavWarnings& w) { ApplyNavWarnings(w); });
}

void MenuRuntime::ApplyNavWarnings(const NavWarnings& w)
{
    m_form.Shape_circle_onlineszamla->hide();
    if (!w.connected)
        IniFunct::WriteLog(QStringLiteral("Online számla figyelés: a szerver nem érhető el, a jelzések maradnak."));
    else m_nav = w;
    // Timer5 is started whether or not the server answered; otherwise the cycle would end at the
    // first failed check.
    m_form.Timer5->setSingleShot(true);
    m_form.Timer5->start();
}

void MenuRuntime::Timer5Timer()
{
    m_form.Timer5->stop();
    // An unreachable server leaves the panels as they were: the last
    // answer stands until a new one comes.
    QFrame* panels[] = {m_form.Panel_net, m_form.Panel_notuniq, m_form.Panel_navelmaradas,
                        m_form.Panel_nav_valszban_figyelmeztetes, m_form.Panel_nav_valszban_informacio};
    if (m_nav.connected)
        for (size_t i = 0; i < m_nav.flags.size(); ++i) panels[i]->setVisible(m_nav.flags[i]);
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // a parent window is not shown, and the warning would be lost.
    m_form.WarnNet = !m_form.Panel_net->isHidden();
    m_form.WarnNotUniq = !m_form.Panel_notuniq->isHidden();
    m_form.WarnNavElmaradas = !m_form.Panel_navelmaradas->isHidden();
    m_form.WarnValszbanFigyelmeztetes = !m_form.Panel_nav_valszban_figyelmeztetes->isHidden();
    m_form.WarnValszbanInformacio = !m_form.Panel_nav_valszban_informacio->isHidden();
    m_form.Timer_onlineszamla_hibajel->start();
    m_form.RefreshInfoBoard();
    m_form.Panel_BG->repaint();
    // Pending events are handled before this returns, so other handlers may run here; the warning
    // fields and the timer are already set by then.
    QCoreApplication::processEvents();
}

// The timer is stopped during the run and started afterwards, so the 5 minutes count from the end
// of a run and a long one is not overtaken by the next tick.
void MenuRuntime::TimerDunelTimer()
{
    m_form.Timer_dunel_atadasijegy->stop();
    platform::ui::runAction([] { shell::dataModule().dunel_volt_atadasijegyzek_nyomtato_automata(); });
    m_form.Timer_dunel_atadasijegy->setInterval(300000);
    m_form.Timer_dunel_atadasijegy->start();
}

} // namespace shell
