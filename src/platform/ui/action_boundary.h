#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

#include <QtCore/QString>

namespace platform::ui {

// The action boundary: whatever a user action (a button, a menu item, an
// edit control writing its field, a grid cell) throws ends here and never
// reaches Qt's event loop.
//   SilentAbort          nothing more (the user has been told already)
//   platform::UserError  its text in an error box with its caption (none:
//                        the program's dialog caption)
//   DbError              the message and "[DbError]" in an error box, and
//                        a warning in the log
//   any other exception  the message and its class name in brackets in an
//                        error box, and a critical line in the log
// Boxes go through the dialog service.

// Runs `action`; true when it ran to its end, false when it threw.
bool runAction(const std::function<void()>& action);

// Shows and logs one caught exception as above.
void reportException(std::exception_ptr error);

// The message and class name of an exception, as the error box shows it
// ("division by zero [domain_error]"); empty for a silent abort.
QString exceptionText(std::exception_ptr error);

// A callable for signal connections that runs `f` inside the boundary:
//   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
template <typename F>
auto guarded(F f)
{
    // Constrained so that Qt's connect finds how many signal arguments f takes.
    return [f = std::move(f)](auto&&... args) requires std::invocable<const F&, decltype(args)...> {
        runAction([&] { f(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace platform::ui
