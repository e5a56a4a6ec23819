/*
 * Answers questions about the machine and its surroundings: program version, printers, proxy,
 * internet access, host addresses and help pages. Web requests run through HttpGet, which blocks
 * its caller in a local event loop until the reply ends. CreateNetworkClient prepares a client by
 * reading proxy.cfg and trying the proxy before using it. Server addresses come from the shared
 * MainTable, where GetPublicIP also records whether the internet was reached.
 */
#include "data/ini_funct_env.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include "data/ini_funct_settings.h"
#include "data/dm_windows.h"
#include "data/message_box.h"
#include "data/services.h"
#include "platform/ini/ini_file.h"

#ifndef LUMARO_VERSION
#define LUMARO_VERSION ""
#endif

namespace IniFunct {

namespace {

QNetworkProxy toProxy(const ProxySettings& p)
{
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, p.server, static_cast<quint16>(p.port), p.user, p.password);
    return proxy;
}

bool isUsableIPv4(const QHostAddress& a)
{
    return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback();
}

} // namespace

QString ShortVersion(const QString& fullVersion)
{
    const QStringList parts = fullVersion.split(u'.');
    if (fullVersion.isEmpty() || parts.isEmpty()) return {};
    QString out = parts.value(0) + u'.' + parts.value(1) + parts.value(2);
    return out;
}

QString GetExeVersion()
{
    return ShortVersion(QStringLiteral(LUMARO_VERSION));
}

// Without a registered printerNames callback the list is empty, which ends in the message box and
// false.
bool CheckPrinter()
{
    const auto& names = dmwindows::windows().printerNames;
    return CheckPrinter(names ? names() : QStringList());
}

bool CheckPrinter(const QStringList& installedPrinters)
{
    if (!installedPrinters.isEmpty()) return true;
    ShowBox(QStringLiteral("Nincs alapnyomtató definiálva vagy a program nem éri el a nyomtatót!\n\n"
                           "FONTOS! Ha COMODO Antivirus rendszert használ, akkor annak egyik szolgáltatása\n"
                           "a SANDBOX akadályozhatja a program frissítés utáni első indítását!"),
            QStringLiteral("Printer elérés hiba..."));
    return false;
}

// The user's proxy.cfg goes before the one beside the program. The first that exists decides: if
// it cannot be loaded, the other is not tried and the settings stay at their defaults. Callers
// take an empty server to mean no proxy.
ProxySettings ReadProxySettings()
{
    ProxySettings p;
    for (const QString& path : {UserSettingsDir() + QStringLiteral("proxy.cfg"), ExeDir() + QStringLiteral("proxy.cfg")}) {
        if (!QFileInfo(path).isFile()) continue;
        platform::ini::IniFile ini(path);
        if (!ini.load()) break;
        const QString c = QStringLiteral("Config");
        p.server = ini.value(c, QStringLiteral("Server")).trimmed();
        p.port = ini.value(c, QStringLiteral("Port")).trimmed().toInt();
        p.user = ini.value(c, QStringLiteral("Username"));
        p.password = ini.value(c, QStringLiteral("Password"));
        break;
    }
    return p;
}

// The guard aborts the reply, which makes it emit finished and so ends the loop. It fires one
// second after timeoutMs, leaving the request's own transfer timeout to act first.
void WaitForReply(QNetworkReply* reply, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeoutMs + 1000);
    // A reply that is already finished will not signal again, so entering the loop would wait in
    // vain. User input is held back meanwhile, but timers and other events still run.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

HttpAnswer HttpGet(QNetworkAccessManager& client, const QString& address, int timeoutMs,
                   const DownloadProgress& progress)
{
    HttpAnswer answer;
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty()) return answer;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Connection", "close");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = client.get(request);
    if (progress) QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    WaitForReply(reply, timeoutMs);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Here ok means that an HTTP status arrived, not that the request succeeded: a 404 gives ok
    // with status 404. Callers that need the content must therefore also test for 200.
    if (status.isValid()) {
        answer.ok = true;
        answer.status = status.toInt();
        answer.body = reply->readAll();
    }
    reply->deleteLater();
    return answer;
}

// Uses a client of its own, set up directly from the settings; going through CreateNetworkClient
// would lead back here by way of ApplyProxySettings. The short timeout limits the delay that a
// dead proxy causes.
bool TestHttpUrl(const QString& address)
{
    QNetworkAccessManager client;
    const ProxySettings p = ReadProxySettings();
    client.setProxy(p.server.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : toProxy(p));
    const HttpAnswer a = HttpGet(client, address, 1000);
    return a.ok && a.status == 200;
}

// The client starts with a direct connection and gets the proxy only after the test address has
// answered 200 through it. On failure the user sees a box and the client stays direct.
void ApplyProxySettings(QNetworkAccessManager& client)
{
    const ProxySettings p = ReadProxySettings();
    client.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    if (p.server.isEmpty()) return;
    if (TestHttpUrl(MainTable.Maker.ProxyTestUrl))
        client.setProxy(toProxy(p));
    else
        ShowBox(QStringLiteral("Hibás beállítás a proxy.cfg fájlban!"), DialogCaption());
}

// Each call reads the settings again and, when a proxy is set, sends a test request first, so it
// may block or show a box.
std::unique_ptr<QNetworkAccessManager> CreateNetworkClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    ApplyProxySettings(*client);
    return client;
}

QString GetPublicIP()
{
    SplashStatus(QStringLiteral("Internet ellenőrzés / ip cím lekérdezés"));
    const QString server = MainTable.Maker.WebServer;
    if (server.isEmpty()) {
        MainTable.InternetOk = false;
        return {};
    }
    auto client = CreateNetworkClient();
    const HttpAnswer a = HttpGet(*client, server + QStringLiteral("/checkip.php"));
    MainTable.InternetOk = a.ok && a.status == 200;
    if (!MainTable.InternetOk) return {};
    QString text = QString::fromUtf8(a.body);
    // The answer is expected to end with one extra character, such as a line break, which is cut
    // off before trimming.
    text.chop(1);
    return text.trimmed();
}

// Unlike GetPublicIP, this leaves MainTable.InternetOk as it was.
QString GetPublicIPFallback()
{
    const QString service = MainTable.Maker.EchoService;
    if (service.isEmpty()) return {};
    auto client = CreateNetworkClient();
    const HttpAnswer a = HttpGet(*client, service);
    if (!a.ok || a.status != 200) return {};
    const QString text = QString::fromUtf8(a.body);
    const QString marker = QStringLiteral("Address:");
    const qsizetype at = text.indexOf(marker);
    // An answer without the marker is not an address.
    if (at < 0) return {};
    // Skips the marker and the one character after it, then takes the text up to the next '<', or
    // to the end if there is none.
    const qsizetype from = at + marker.size() + 1;
    const qsizetype end = text.indexOf(u'<', from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

// Returns false, with error filled in, only when the host has no name. Otherwise the addresses of
// that name are tried first, then those of the network interfaces, and loopback is the last
// resort.
bool GetLocalHostAndIP(QString& hostName, QString& address, QString& error)
{
    hostName = QHostInfo::localHostName();
    if (hostName.isEmpty()) {
        error = QStringLiteral("A gép neve nem kérdezhető le.");
        return false;
    }
    address.clear();
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress& a : info.addresses())
        if (isUsableIPv4(a)) {
            address = a.toString();
            return true;
        }
    // Debian names the host 127.0.1.1: the interfaces know the real one.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (isUsableIPv4(a)) {
            address = a.toString();
            return true;
        }
    address = QStringLiteral("127.0.0.1");
    return true;
}

// Accepts loopback addresses too, and reports a failed lookup as the all-zero address rather than
// an empty text.
QString ResolveHostIP(const QString& hostName)
{
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return QStringLiteral("0.0.0.0");
}

// Does nothing while no splashStatus callback is registered.
void SplashStatus(const QString& text)
{
    if (const auto& status = app::services().splashStatus) status(text);
}

QString HelpPageUrl(int pageId)
{
    if (MainTable.Maker.WebServer.isEmpty()) return {};
    return MainTable.Maker.WebServer + QStringLiteral("/online_help/lm2007/?page_id=") + QString::number(pageId);
}

// False when no web server is set or the desktop could not open the page.
bool ShowHelpPage(int pageId)
{
    const QString url = HelpPageUrl(pageId);
    return !url.isEmpty() && QDesktopServices::openUrl(QUrl(url));
}

bool ShowHelpMain()
{
    return ShowHelpPage(9999999);
}

} // namespace IniFunct
