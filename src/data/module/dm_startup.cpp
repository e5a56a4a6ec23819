// The data module's start-up: connecting with retries and the connection
// window, the steps after connecting, the owner's partner row and the
// reference tables copied from the information database.

#include <chrono>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/services.h"
#include "data/z_query.h"
#include "data/module/dm_seams.h"

using platform::db::Connection;
using platform::db::ConnectionParams;
using platform::db::DbError;

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void waitWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void repaintWindows()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int portOf(const QString& text)
{
    bool ok = false;
    const int p = text.trimmed().toInt(&ok);
    return ok && p > 0 ? p : 5432;
}

QString hostOf(const QString& url)
{
    const QString h = QUrl(url).host();
    return h.isEmpty() ? url : h;
}

} // namespace

static ConnectionParams programParams(const QString& host, int port, const QString& database, const QString& user,
                                      const QString& password, int connectTimeout)
{
    ConnectionParams p;
    p.host = host;
    p.port = port;
    p.database = database;
    p.user = user;
    p.password = password;
    p.connectTimeout = connectTimeout;
    p.applicationName = QCoreApplication::applicationName();
    return p;
}

ConnectionParams MainTableConnectionParams()
{
    const auto& t = IniFunct::MainTable;
    ConnectionParams p = programParams(t.Host, portOf(t.Port), t.Database, t.User, t.Password, 3);
    p.sslMode = t.SslMode;
    p.sslRootCert = t.SslRootCert;
    return p;
}

ConnectionParams InfoConnectionParams()
{
    const auto& m = IniFunct::MainTable.Maker;
    return programParams(m.InfoHost, m.InfoPort > 0 ? m.InfoPort : 65432, m.InfoDatabase, m.InfoUser, m.InfoPassword, 10);
}

TStartupReport& startupOf(TDM& dm)
{
    return dm.Startup;
}

void TStartupReport::SetSplash(StartupSplash* splash)
{
    m_splash = splash;
    if (!splash) {
        app::services().splashStatus = {};
        return;
    }
    app::services().splashStatus = [splash](const QString& text) { splash->ShowStatus(text); };
}

// Every start-up step's text: on the splash window, and kept for the
// update-script step's own listeners.
void TStartupReport::Step(const QString& text)
{
    m_status = text;
    if (m_splash) m_splash->IncProgress(text);
}

bool SafeZConnection(TDM& dm, Connection& conn)
{
    const auto now = dm.ConnectClock ? dm.ConnectClock : std::function<qint64()>(steadyMs);
    const auto wait = dm.ConnectWait ? dm.ConnectWait : std::function<void(int)>(waitWithEvents);
    const qint64 start = now();
    conn.disconnect();
    int counter = 0;
    // An empty host would be libpq's local socket, never the server meant.
    const bool possible = !conn.params().host.trimmed().isEmpty();
    while (possible && now() - start < dm.ConnectWindowMs && !conn.isConnected()) {
        const qint64 attemptStart = now();
        try {
            conn.connect();
        } catch (const DbError&) {
            conn.disconnect();
        }
        if (conn.isConnected()) break;
        if (dmwindows::windows().connectAttempt) dmwindows::windows().connectAttempt(dm, ++counter);
        repaintWindows();
        // A refused connect returns at once: keep the attempts about a
        // second apart instead of hammering the server.
        const qint64 left = 1000 - (now() - attemptStart);
        const qint64 windowLeft = dm.ConnectWindowMs - (now() - start);
        if (left > 0 && windowLeft > 0) wait(int(std::min(left, windowLeft)));
    }
    if (dmwindows::windows().connectDone) dmwindows::windows().connectDone(dm, conn.isConnected());
    repaintWindows();
    return conn.isConnected();
}

bool TDM::SafeZConnection(Connection& conn)
{
    return ::SafeZConnection(*this, conn);
}

std::unique_ptr<Connection> TDM::TestConnect()
{
    auto conn = std::make_unique<Connection>(QStringLiteral("ZTestConnect"), MainTableConnectionParams());
    try {
        conn->connect();
    } catch (const std::exception&) {
        return nullptr;
    }
    return conn;
}

static bool connectLoop(TDM& dm)
{
    auto& t = IniFunct::MainTable;
    static const QStringList protocols{QStringLiteral("postgresql-9"), QStringLiteral("postgresql-8"),
                                       QStringLiteral("postgresql-7"), QStringLiteral("postgresql")};
    for (;;) {
        try {
            if (!protocols.contains(t.Protocol)) t.Protocol = QStringLiteral("postgresql-8");
            dm.ZConnection.disconnect();
            dm.ZConnection.setParams(MainTableConnectionParams());
            if (dm.SafeZConnection(dm.ZConnection)) {
                try {
                    IniFunct::WriteSettings();
                } catch (const std::exception& e) {
                    // Settings that cannot be stored do not make the
                    // working connection fail.
                    IniFunct::WriteLog(QString::fromUtf8(e.what()));
                }
                try {
                    // Whether this is a database of the program: its owner
                    // table answers. No column is needed (the owner row
                    // itself is read once the update scripts have run, and
                    // its stored credentials never).
                    dm.ZConnection.exec(QStringLiteral("SELECT 1 FROM tulajdonos LIMIT 1"));
                    return true;
                } catch (const std::exception& e) {
                    // Not a database of this program: the window below lets
                    // the user correct it or give up, instead of retrying
                    // the same failure for ever.
                    IniFunct::WriteLog(QStringLiteral("Kapcsolódás: ") + QString::fromUtf8(e.what()));
                    dm.ZConnection.disconnect();
                }
            }
            if (IniFunct::HasParam(QStringLiteral("/LOCALNET"))) {
                IniFunct::ShowBox(
                    QStringLiteral("Helyi hálózati működésre utaló paraméterrel működik a program! (/LOCALNET)\n\n"
                                   "Ezért a szerver név mezőben vagy egy belső hálózati IP cím (a szerveré) legyen "
                                   "megadva,\n"
                                   "vagy ha ez a gép látja el a szerver funkciókat is, akkor a localhost szöveg utaljon "
                                   "a sajátgépre"),
                    IniFunct::DialogCaption());
            }
            TConnectValues v{t.PublicIP, t.Host, t.Database, t.Protocol, t.User, t.Password, t.Port};
            const bool ok = dmwindows::windows().connectSettings && dmwindows::windows().connectSettings(dm, v);
            if (!ok) {
                dm.ZConnection.disconnect();
                return false;
            }
            t.Host = v.Host;
            t.Database = v.Database;
            t.Protocol = v.Protocol;
            t.User = v.User;
            t.Password = v.Password;
            t.Port = v.Port;
        } catch (const std::exception& e) {
            // The attempt is simply repeated; the log keeps why.
            IniFunct::WriteLog(QStringLiteral("Kapcsolódás: ") + QString::fromUtf8(e.what()));
        }
    }
}

TDMStartOutcome TDM::DataModuleCreate()
{
    auto& t = IniFunct::MainTable;
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        bool on;
        ~CursorBack()
        {
            if (on) QGuiApplication::restoreOverrideCursor();
        }
    } cursorBack{gui};

    LegtobbTetelTipus = -1;
    IniFunct::InitFormatSettings();
    IniFunct::ReadSettings();
    // The program holds no database password of its own: without the
    // setting it does not start.
    if (t.DatabasePasswordMissing) {
        const QString why = IniFunct::MissingSettingMessage(QStringLiteral("DataBase"), QStringLiteral("Password"));
        IniFunct::WriteLog(why);
        IniFunct::ShowBox(why, IniFunct::DialogCaption());
        return TDMStartOutcome::MissingSetting;
    }
    // The public address: local-network operation makes no internet look-ups;
    // without a maker's echo server in the settings there is nothing to ask.
    const bool localSafe = IniFunct::HasParam(QStringLiteral("/LOCALSAFE"));
    const bool localNet = IniFunct::HasParam(QStringLiteral("/LOCALNET")) || localSafe;
    const bool echoServers = !t.Maker.EchoService.isEmpty() || !t.Maker.WebServer.isEmpty();
    t.PublicIP.clear();
    t.InternetOk = false;
    if (!localNet && echoServers) {
        const QString publicIp = IniFunct::GetPublicIPFallback();
        if (!publicIp.isEmpty()) {
            t.PublicIP = publicIp;
            t.InternetOk = true;
        } else {
            t.PublicIP = IniFunct::GetPublicIP();
            t.InternetOk = !t.PublicIP.isEmpty();
        }
    }
    if (m_tulajdonos) m_tulajdonos->setPingServerBeforeOpen(t.PingBeforeOpen);
    if (localNet) t.InternetOk = false;
    if (t.Host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || localSafe) {
        t.PublicIP = QStringLiteral("localhost");
        t.Host = QStringLiteral("localhost");
        t.Port = QStringLiteral("5432");
    }
    QString error;
    IniFunct::GetLocalHostAndIP(t.LocalHostName, t.LocalIP, error);
    if (Startup.Splash()) Startup.Splash()->SetDatabase(t.Database, t.Host);
    Startup.Step(QStringLiteral("Adatbázis kapcsolódás. [") + t.Host + u':' + t.Database + u']');
    if (ZConnection.isConnected()) {
        ZConnection.disconnect();
        IniFunct::ShowBox(QStringLiteral("ZConnection.Connected default !!!!!!!!!!"), IniFunct::DialogCaption());
        return TDMStartOutcome::LeftConnected;
    }
    // No internet: warned only when servers are configured (a warning that
    // names no server tells the user nothing).
    if (t.PublicIP.isEmpty() && echoServers) {
        IniFunct::ShowBox(QStringLiteral("Valószínűleg nincs internet, a ") + hostOf(t.Maker.EchoService)
                              + QStringLiteral(" és a ") + hostOf(t.Maker.WebServer)
                              + QStringLiteral(" szerverek nem elérhetőek!\n"
                                               "A program egyes részfunkciói korlátozásra kerülnek!"),
                          IniFunct::DialogCaption());
    }
    if (!connectLoop(*this)) return TDMStartOutcome::Cancelled;

    try {
        Startup.Step(QStringLiteral("Átálló szkriptek futtatása."));
        const bool goOn = StartupSteps.QueryingUpdateScript ? StartupSteps.QueryingUpdateScript() : true;
        if (!goOn || !ZConnection.isConnected()) {
            ZConnection.disconnect();
            return TDMStartOutcome::EndedByScripts;
        }
        try {
            // A new session only on a schema the scripts changed: the
            // session's kept statements and table descriptions belong to
            // the old one.
            if (dmseam::UpdateScriptsRan() || !ZConnection.isConnected()) {
                ZConnection.disconnect();
                ZConnection.connect();
            }
            if (!m_tulajdonos || !m_tulajdonos->isActive()) openTulajdonos(*this);
        } catch (const std::exception& e) {
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
            IniFunct::ShowBox(QStringLiteral("Indítsa újra a programot, az átállás megtörtént!"),
                              IniFunct::DialogCaption());
            ZConnection.disconnect();
            return TDMStartOutcome::ReconnectFailed;
        }
        ZConnection_nonAutoCommit.disconnect();
        ZConnection_behind.disconnect();
        ZConnection_nonAutoCommit.setParams(ZConnection.params());
        ZConnection_behind.setParams(ZConnection.params());

        return afterConnectedSteps(*this);
    } catch (const std::exception& e) {
        // What escapes the start-up is shown; the program goes on with the
        // connection as it is.
        IniFunct::WriteLog(QString::fromUtf8(e.what()));
        IniFunct::ShowBox(QString::fromUtf8(e.what()), QCoreApplication::applicationName());
        return ZConnection.isConnected() ? TDMStartOutcome::Connected : TDMStartOutcome::Cancelled;
    }
}
