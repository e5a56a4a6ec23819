#pragma once

// A period as the filter captions of the lists show it.

#include <QtCore/QDate>
#include <QtCore/QString>

namespace IniFunct {

// "2024.01.01. - 2024.12.31.": both days in the captions' short form,
// whatever the process locale.
inline QString FilterPeriodText(const QDate& from, const QDate& to)
{
    const QString day = QStringLiteral("yyyy.MM.dd.");
    return from.toString(day) + QStringLiteral(" - ") + to.toString(day);
}

} // namespace IniFunct
