#pragma once

// One file from the maker's download server, over https only: the basic-auth account sent to
// the address's own origin only (a redirect elsewhere is not followed), the
// amount received reported as "<n> KB", and the file replaced only once the
// whole download is in (a failure keeps the old file).

#include <functional>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include "data/ini_funct_env.h"

namespace settings {

// The amount received as the download window shows it: kilobytes in the
// Hungarian digit grouping, " KB" after.
QString DownloadedKbText(qint64 bytes);

struct DownloadRequest {
    QUrl url;
    QString fileName;
    QString user;
    QString password;
    int timeoutMs = 120000;
    // The account never crosses the wire in the clear: an address that is not
    // https is refused before any request. Off only for the tests' loopback
    // stand-in of the server.
    bool requireHttps = true;
};

// `Letoltes`: true when the whole file was saved; false at once for an
// address that is not https. `progress` follows the
// bytes; `label` receives the amount text while data arrive and an empty
// text at the end.
bool Letoltes(const DownloadRequest& request, const IniFunct::DownloadProgress& progress = {},
              const std::function<void(const QString& label)>& label = {});

} // namespace settings
