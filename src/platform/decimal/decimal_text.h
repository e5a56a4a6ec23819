#pragma once

// A Decimal's text written straight into a longer text: a long list's export
// writes its numbers this way instead of making a string per value.

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform {

// Appends the text of value.toStdString() to `out` with `point` as the
// decimal sign ("-1234,5" for ','), whatever the process locale.
void appendDecimalText(QString& out, const Decimal& value, char point = '.');

} // namespace platform
