#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::report {

// The text a data control shows for a value under a display mask
// ("###,###,##0.00##", "#0 %", "00000000", "hh:mm:ss", "yyyy.mm.dd").
// An empty mask gives the value's plain display text (numbers with ','
// as the decimal sign, dates as yyyy.MM.dd). Every control of the engine
// formats through this one function.
QString applyDisplayMask(const QVariant& value, const QString& mask);

} // namespace platform::report
