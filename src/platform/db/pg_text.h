#pragma once

#include "platform/decimal/decimal.h"

namespace platform::db {

// A cell's text as the server sends it, read as a number of its column's kind.
// An integer that does not parse reads as 0; a numeric that is no amount (NaN,
// infinity) throws DbError.
long long integerFromPg(const char* text, int length);
Decimal decimalFromPg(const char* text, int length);

} // namespace platform::db
