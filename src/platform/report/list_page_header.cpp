#include "platform/report/list_page_header.h"

#include "platform/report/report.h"

namespace platform::report {

Band& addListPageHeader(Report& r, double width, const QString& titleName, const QString& title, const QString& subtitle,
                        const QString& filter)
{
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand"), pxToMm(64));
    Control& t = head.addLabel(titleName, title, {});
    t.setPixelGeometry(0, 0, width, 22);
    t.font = reportFont(12, true);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = head.addLabel(QStringLiteral("QRLabel_Alcim"), subtitle, {});
    sub.setPixelGeometry(0, 24, width, 18);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    head.addLabel(QStringLiteral("QRLabel_szuro"), filter, {}).setPixelGeometry(0, 44, width, 18);
    return head;
}

} // namespace platform::report
