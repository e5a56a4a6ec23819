#pragma once

// The program's surroundings: its version, printers, network identity, help
// pages, and the one way it makes HTTP requests (with the proxy of
// "proxy.cfg").

#include <functional>
#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QNetworkAccessManager;
class QNetworkReply;

namespace IniFunct {

// "7.7.4.0" -> "7.74": the first number, a dot, the second and third written
// together. Empty for an empty text.
QString ShortVersion(const QString& fullVersion);
// The running program's short version (the build's version 0.1.0 -> "0.10").
QString GetExeVersion();

// True when at least one printer is installed; otherwise the
// "Printer elérés hiba..." box and false.
bool CheckPrinter();
bool CheckPrinter(const QStringList& installedPrinters);

// --- HTTP ----------------------------------------------------------------------

struct HttpAnswer {
    bool ok = false;   // a response arrived (any status)
    int status = 0;    // HTTP status, 0 without a response
    QByteArray body;
};

// The proxy settings of "proxy.cfg" ([Config] Server, Port, Username,
// Password), read from the per-user settings folder, else the program
// folder. Server empty: no proxy.
struct ProxySettings {
    QString server;
    int port = 0;
    QString user;
    QString password;
};
ProxySettings ReadProxySettings();

// A network client for the program's requests: redirects followed, the
// proxy applied (ApplyProxySettings).
std::unique_ptr<QNetworkAccessManager> CreateNetworkClient();
// When "proxy.cfg" names a server and a test request through it succeeds, the
// client uses that proxy; otherwise "Hibás beállítás a proxy.cfg fájlban!".
// Nothing happens without a proxy server.
void ApplyProxySettings(QNetworkAccessManager& client);
// A GET through the proxy of "proxy.cfg" answers 200 (1 s connect time).
bool TestHttpUrl(const QString& address);
// Bytes received so far and the whole size (-1 while the server has not
// told it), called while a download runs.
using DownloadProgress = std::function<void(qint64 done, qint64 total)>;

// One GET on `client`, waiting at most `timeoutMs` (the event loop runs
// meanwhile), reporting its progress when asked. Failures come back as
// ok == false.
HttpAnswer HttpGet(QNetworkAccessManager& client, const QString& address, int timeoutMs = 10000,
                   const DownloadProgress& progress = {});
// Waits for `reply` (the event loop runs meanwhile, user input aside) and
// aborts it after `timeoutMs` plus a second.
void WaitForReply(QNetworkReply* reply, int timeoutMs);

// --- Network identity -----------------------------------------------------------

// The maker's echo page "/checkip.php": the answer without its last
// character, trimmed; sets MainTable.InternetOk. Empty on failure.
QString GetPublicIP();
// The public IP-echo service: the text after "Address: " up to the next "<"
// or the end; empty on failure.
QString GetPublicIPFallback();
// The host name and its first IPv4 address that is not a loopback one (a
// loopback one when there is nothing else). False with `error` set when the
// name cannot be had.
bool GetLocalHostAndIP(QString& hostName, QString& address, QString& error);
// The first IPv4 address of `hostName`, "0.0.0.0" when it does not resolve.
QString ResolveHostIP(const QString& hostName);

// Shows `text` on the start-up splash while it is on screen
// (app::services().splashStatus); nothing otherwise.
void SplashStatus(const QString& text);

// --- Help -------------------------------------------------------------------------

// The maker's help page `pageId`; empty when the maker's web server is not set.
QString HelpPageUrl(int pageId);
// Open the page in the default browser; false when there is no address.
bool ShowHelpPage(int pageId);
bool ShowHelpMain();

} // namespace IniFunct
