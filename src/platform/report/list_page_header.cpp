/*
 * Builds the title block of a list from three labels laid out in pixels, one under the other.
 * addListPageHeader creates the band and lets addListTitleLabels fill it; the latter also works on
 * a band the caller already has.
 */
#include "platform/report/list_page_header.h"

#include "platform/report/report.h"

namespace platform::report {

Control& addListTitleLabels(Band& band, double width, const QString& titleName, const QString& subtitleName,
                            const QString& title, const QString& subtitle, const QString& filter)
{
    // The three rows cover 0 to 22, 24 to 42 and 44 to 62 pixels, so they just fit the 64 pixel
    // band; a taller row means moving those below it and raising that height.
    Control& t = band.addLabel(titleName, title, {});
    t.setPixelGeometry(0, 0, width, 22);
    t.font = reportFont(12, true);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = band.addLabel(subtitleName, subtitle, {});
    sub.setPixelGeometry(0, 24, width, 18);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& szuro = band.addLabel(QStringLiteral("QRLabel_szuro"), filter, {});
    szuro.setPixelGeometry(0, 44, width, 18);
    return szuro;
}

Band& addListPageHeader(Report& r, double width, const QString& titleName, const QString& title, const QString& subtitle,
                        const QString& filter)
{
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand"), pxToMm(64));
    addListTitleLabels(head, width, titleName, QStringLiteral("QRLabel_Alcim"), title, subtitle, filter);
    return head;
}

} // namespace platform::report
