/*
 * Reads the released versions from the information database, builds the printable description of
 * one of them, and starts the program update after a question. ConnectInfo has to succeed before
 * ReadVersions runs its query on that connection; the rows it returns are the input of
 * IsTestedVersion and VersionReport. StartProgramUpdate stands apart from the list: it works from
 * the values in MainTable, the audit service and a callback that does the download.
 */
#include "settings/maker/version_info.h"

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"

namespace settings {

std::vector<VersionRow> ReadVersions(platform::db::Connection& info)
{
    // The subquery gives the released version as a single value. When lm_2007_info is empty that
    // value is null, the comparison holds for no row and the list comes back empty.
    const platform::db::Result r = info.exec(QStringLiteral(
        "SELECT * FROM lm_2007_verzio WHERE last_version <= (SELECT last_version FROM lm_2007_info) ORDER BY kod DESC"));
    std::vector<VersionRow> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.push_back({int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("last_version")),
                       r.asDate(i, QStringLiteral("datum")), r.asString(i, QStringLiteral("last_version_text"))});
    return out;
}

bool IsTestedVersion(const VersionRow& row, const QString& testedVersion)
{
    // Without the empty check, an unset tested version would match a row whose last_version is
    // empty.
    return !testedVersion.isEmpty() && row.last_version == testedVersion;
}

// The right side runs only when the connection is not open yet, so a call on an open connection
// does not connect again.
bool ConnectInfo(TDM& dm) { return infoConnectionOf(dm).isConnected() || SafeZConnection(dm, infoConnectionOf(dm)); }

std::unique_ptr<platform::report::Report> VersionReport(const VersionRow& row, const QString& ownerLine)
{
    using namespace platform::report;
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep_verzio"));
    r->title = QStringLiteral("Verzió információs leírás");
    r->printIfEmpty = true;
    r->setPaper(PaperSize::A4);
    // The page and its margins are in millimetres while the controls below are placed in pixels,
    // so the printable width is converted once here.
    const double w = mmToPx(r->pageSize().width() - r->margins.left - r->margins.right);
    Band& head = r->addBand(BandKind::Title, QStringLiteral("TitleBand1"), pxToMm(70));
    Control& t = head.addLabel(QStringLiteral("QRLabel_cim"), QStringLiteral("Verzió információs leírás"), {});
    t.setPixelGeometry(0, 0, w, 24);
    t.font = reportFont(14, true);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& v = head.addLabel(QStringLiteral("QRLabel_verzio"), QStringLiteral("V") + row.last_version, {});
    v.setPixelGeometry(0, 34, 200, 20);
    v.font = reportFont(12, true);
    head.addLabel(QStringLiteral("QRLabel_datum"), row.datum.toString(QStringLiteral("yyyy.MM.dd.")), {})
        .setPixelGeometry(210, 34, 200, 20);
    Band& detail = r->addBand(BandKind::Summary, QStringLiteral("DetailBand1"), pxToMm(20));
    Control& m = detail.addLabel(QStringLiteral("QRMemo_leiras"), row.last_version_text, {});
    // The 18 pixels are only the starting height of one line; wrapping and stretching are switched
    // on for longer descriptions.
    m.setPixelGeometry(0, 0, w, 18);
    m.wordWrap = true;
    m.autoStretch = true;
    m.font = reportFont(9);
    Band& foot = r->addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), pxToMm(18));
    // The footer is laid out back from the right edge so that nothing overlaps: the owner line
    // ends at w - 270, the time label covers w - 263 to w - 193, the time w - 190 to w - 70, the
    // page label w - 65 to w - 40, and the page number w - 38 to w.
    foot.addLabel(QStringLiteral("QRLabel_tulajdonos"), ownerLine, {}).setPixelGeometry(0, 0, w - 270, 16);
    foot.addLabel(QStringLiteral("QRLabel_ido"), QStringLiteral("Rendszer idő:"), {}).setPixelGeometry(w - 263, 0, 70, 16);
    foot.addControl(ControlKind::DateTime, QStringLiteral("QRSysData_ido"), {}).setPixelGeometry(w - 190, 0, 120, 16);
    foot.addLabel(QStringLiteral("QRLabel_lap"), QStringLiteral("Lap:"), {}).setPixelGeometry(w - 65, 0, 25, 16);
    foot.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_lap"), {}).setPixelGeometry(w - 38, 0, 38, 16);
    return r;
}

QString UpdateQuestion()
{
    return QStringLiteral("A program interneten keresztül közvetlenül frissíthető!\rA frissítés során a Velkoran "
                          "Rendszer 2020 az adatok megtartása mellett kerül lecserélésre.");
}

QString UpdateCaption() { return QStringLiteral("Frissítés letöltés"); }

QString UpdateAuditText(const QString& login, const QString& publicIp, const QString& localIp, const QString& version)
{
    return QStringLiteral("UserID: ") + login + QStringLiteral(" CurrentIP: ") + publicIp
           + QStringLiteral(" CurrentLocalIP: ") + localIp + QStringLiteral(" Frissítés előtti verzió: V") + version;
}

bool StartProgramUpdate(TDM& dm, const std::function<bool()>& downloadUpdater)
{
    const auto answer = platform::ui::askQuestion(UpdateQuestion(), UpdateCaption(),
                                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                      | platform::ui::DialogButton::No,
                                                  platform::ui::DialogButton::No);
    // Any answer but Yes leaves before the audit row and the download.
    if (answer != platform::ui::DialogButton::Yes) return false;
    // Written before the download starts, so the row holds the version still running, and it has
    // been written even if the updater then does not start.
    auditOf(dm).AddLogItem(QStringLiteral("FRISSÍTÉS"),
                           UpdateAuditText(IniFunct::MainTable.UserId, IniFunct::MainTable.PublicIP,
                                           IniFunct::MainTable.LocalIP, IniFunct::GetExeVersion()));
    // An unset callback counts as not started; calling an empty std::function would throw instead.
    return downloadUpdater && downloadUpdater();
}

} // namespace settings
