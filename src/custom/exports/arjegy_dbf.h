#pragma once

// The price-list file for the free price-list program: the items with a
// price in the default price category as the dBase table "arjegy.dbf"
// (DOS code page 852), packed alone into "arjegy.zip" in a chosen folder.
// The table is written in the program's temporary folder; the archive is
// written beside the old one under a name of its own and put in its place
// only when complete, so a failure leaves the old archive as it was. No
// window here.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace custom {

inline const QString kArjegyDbf = QStringLiteral("arjegy.dbf");
inline const QString kArjegyZip = QStringLiteral("arjegy.zip");

// The window's information text, line by line.
const QStringList& arjegyInformacio();

class ArjegyExport {
public:
    using Progress = std::function<void(int position, int count)>;

    explicit ArjegyExport(platform::db::Connection& conn) : m_conn(conn) {}

    // Writes the table `path` (the header's date `fejDatum`); returns the
    // number of records.
    int writeDbf(const QString& path, const QDate& fejDatum, const Progress& progress = {});

    // The whole run into `folder`: refuses a missing folder, then writes
    // the table in the temporary folder and "arjegy.zip" in `folder`.
    // Refusals and failures are thrown as platform::UserError.
    void run(const QString& folder, const QDate& fejDatum = QDate::currentDate(), const Progress& progress = {});

private:
    platform::db::Connection& m_conn;
};

} // namespace custom
