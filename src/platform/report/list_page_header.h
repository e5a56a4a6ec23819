#pragma once

// The page header the list layouts share.

#include <QtCore/QString>

namespace platform::report {

class Band;
class Report;

// A "PageHeaderBand" 64 pixels high across `width` pixels: the title
// (`titleName`, bold 12 points), the subtitle ("QRLabel_Alcim") and the filter
// line ("QRLabel_szuro") under each other, the first two centred.
Band& addListPageHeader(Report& r, double width, const QString& titleName, const QString& title, const QString& subtitle,
                        const QString& filter);

} // namespace platform::report
