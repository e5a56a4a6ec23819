#pragma once

// The page header the list layouts share.

#include <QtCore/QString>

namespace platform::report {

class Band;
class Control;
class Report;

// The title block of a list on `band` across `width` pixels: the title
// (`titleName`, bold 12 points) and the subtitle (`subtitleName`) centred, the
// filter line ("QRLabel_szuro") under them. Returns the filter line.
Control& addListTitleLabels(Band& band, double width, const QString& titleName, const QString& subtitleName,
                            const QString& title, const QString& subtitle, const QString& filter);

// A "PageHeaderBand" 64 pixels high across `width` pixels: the title
// (`titleName`, bold 12 points), the subtitle ("QRLabel_Alcim") and the filter
// line ("QRLabel_szuro") under each other, the first two centred.
Band& addListPageHeader(Report& r, double width, const QString& titleName, const QString& title, const QString& subtitle,
                        const QString& filter);

} // namespace platform::report
