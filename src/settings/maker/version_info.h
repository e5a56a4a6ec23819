#pragma once

// The released versions from the maker's information database, newest
// first, and the start of the program update.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

class TDM;

namespace platform::db {
class Connection;
}
namespace platform::report {
class Report;
}

namespace settings {

struct VersionRow {
    int kod = 0;
    QString last_version;
    QDate datum;
    QString last_version_text;
};

// Versions up to the released one (lm_2007_info), newest first.
std::vector<VersionRow> ReadVersions(platform::db::Connection& info);

// Whether a row is drawn bold: the version last shown on this workstation.
bool IsTestedVersion(const VersionRow& row, const QString& testedVersion);

// The information database connected (with the data module's retries);
// false when it cannot be reached.
bool ConnectInfo(TDM& dm);

// "Verzió információs leírás" of one version: "V" + version and its date,
// the description, and the owner line with the print time and page below.
std::unique_ptr<platform::report::Report> VersionReport(const VersionRow& row, const QString& ownerLine);

QString UpdateQuestion();
QString UpdateCaption();
// The audit text of an update's start.
QString UpdateAuditText(const QString& login, const QString& publicIp, const QString& localIp,
                        const QString& version);

// Asks (default No); after a Yes writes the "FRISSÍTÉS" audit row and runs
// `downloadUpdater`. False when declined or the updater did not start.
bool StartProgramUpdate(TDM& dm, const std::function<bool()>& downloadUpdater);

} // namespace settings
