#pragma once

#include <exception>
#include <functional>

namespace platform::ui {

// The program's own handler of the exceptions that reach the action
// boundary, asked before reportException shows anything: for errors only the
// program knows what to do with (a lost server connection, a dataset caught
// in the wrong state). True when the error needs nothing more. Unset: none.
using ExceptionHandler = std::function<bool(std::exception_ptr error)>;
void setExceptionHandler(ExceptionHandler handler);

} // namespace platform::ui
