/*
 * Downloads one file with basic authentication and saves it, holding the caller in a local event
 * loop until the transfer ends. Progress goes out through two optional callbacks, and the result
 * is a single bool whatever the cause of failure.
 */
#include "settings/maker/download_rule.h"

#include <QtCore/QEventLoop>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include "platform/core/display_format.h"
#include "platform/decimal/decimal.h"

namespace settings {

QString DownloadedKbText(qint64 bytes)
{
    // The division drops the remainder: 1023 bytes show as 0 KB and 2047 as 1 KB.
    return platform::formatNumber(QStringLiteral("#,##0"), platform::Decimal(int(bytes / 1024)))
        + QStringLiteral(" KB");
}

bool Letoltes(const DownloadRequest& request, const IniFunct::DownloadProgress& progress,
              const std::function<void(const QString& label)>& label)
{
    // Checked before a client exists, so a refused address never receives the account.
    if (request.requireHttps && request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    std::unique_ptr<QNetworkAccessManager> client = IniFunct::CreateNetworkClient();
    QNetworkRequest req(request.url);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/4.0"));
    req.setRawHeader("Connection", "Keep-Alive");
    req.setRawHeader("Proxy-Connection", "Keep-Alive");
    req.setRawHeader("Cache-Control", "no-cache");
    // The account goes to the download server alone: a redirect to another
    // origin is not followed.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    req.setRawHeader("Authorization",
                     "Basic " + (request.user + QLatin1Char(':') + request.password).toUtf8().toBase64());
    // Limits the time without any data moving, not the whole download. Running out aborts the
    // reply, which still emits finished and so ends the loop below.
    req.setTransferTimeout(request.timeoutMs);

    QNetworkReply* reply = client->get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 done, qint64 total) {
        if (progress) progress(done, total);
        if (label) label(DownloadedKbText(done));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Clears the progress text after a failure as well.
    if (label) label(QString());

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // NoError alone would also let through other success codes, such as 204 with no body.
    bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    if (ok) {
        const QByteArray data = reply->readAll();
        // QSaveFile replaces the target only on commit, so a failed open or short write leaves an
        // earlier file intact.
        QSaveFile file(request.fileName);
        ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    }
    reply->deleteLater();
    return ok;
}

} // namespace settings
