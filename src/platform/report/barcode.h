#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include "platform/report/report.h"

namespace platform::report {

// The symbol as a black-on-white image (one pixel per module), drawn by
// libzint. A null image and `error` set when the data does not fit the
// symbology (a letter in an EAN, a wrong check digit, ...).
QImage renderBarcode(BarcodeType type, const QString& data, bool humanReadable,
                     QString* error = nullptr);

} // namespace platform::report
