#pragma once

#include <exception>
#include <functional>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace platform::ui {

namespace detail {
// Logs and shows an exception that left an event handler; never throws.
void reportEscapedException(std::exception_ptr error);
} // namespace detail

// Told of every exception that left an event handler, with the text its box
// shows, before it is reported (a test walking the windows fails on it);
// empty: nobody is told.
void setEscapedExceptionObserver(std::function<void(const QString& text)> observer);

// The last net under every event handler: an exception that leaves a
// handler without passing the action boundary is caught where Qt delivers
// the event, logged, and shown through the dialog service like one the
// boundary caught (see reportException); the event counts as not handled
// and the program goes on. Qt itself must never see an exception: unwinding
// through its event loop leaves windows half-closed and ends the program.
//
// The program's application object is one of these:
//   platform::ui::GuardedApplication<QApplication> app(argc, argv);
template <typename Application>
class GuardedApplication : public Application {
public:
    using Application::Application;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return Application::notify(receiver, event);
        } catch (...) {
            detail::reportEscapedException(std::current_exception());
            return false;
        }
    }
};

} // namespace platform::ui
