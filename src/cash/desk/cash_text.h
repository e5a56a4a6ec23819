#pragma once

// Small text helpers the cash rules and windows share.

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace cash {

// An amount with two decimals, the whole part grouped by blanks and a
// decimal comma ("-1 234,50"), whatever the process locale.
QString MoneyText(const platform::Decimal& d);
// `text` for a LIKE pattern: "%", "_" and "\" stand for themselves.
QString LikeEscaped(const QString& text);

} // namespace cash
