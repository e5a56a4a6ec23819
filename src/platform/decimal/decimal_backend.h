#pragma once

// The arithmetic behind platform::Decimal, for the few sources that need it
// (the decimal tests, a check of a result's finiteness). Everything else
// includes decimal.h alone and never reads Boost's headers.

#include "platform/decimal/decimal.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

namespace platform {

class Decimal::Backend : public boost::multiprecision::cpp_dec_float_50 {
public:
    using Number = boost::multiprecision::cpp_dec_float_50;
    using Number::Number;
    Backend() = default;
    Backend(const Number& v) : Number(v) {}  // NOLINT: implicit on purpose
};

} // namespace platform
