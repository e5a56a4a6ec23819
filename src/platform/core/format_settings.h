#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

namespace platform {

// The number and date conventions display texts are written with. They are
// fixed values, never read from the process locale, so that a workstation's
// settings cannot change what the program shows or stores.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char(' ');
    QChar dateSeparator = QLatin1Char('.');  // what "/" stands for in formats and masks
    QChar timeSeparator = QLatin1Char(':');  // what ":" stands for
    QString shortDateFormat = QStringLiteral("yyyy.mm.dd.");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString shortTimeFormat = QStringLiteral("hh:nn");

    // The program's Hungarian conventions: "1 234,5", "2024.03.31.", "14:05:09".
    static const FormatSettings& hungarian();
};

} // namespace platform
