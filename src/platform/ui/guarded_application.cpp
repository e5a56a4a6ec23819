/*
 * Handles an exception that escaped an event handler: the observer hears its text first, then it
 * is logged, then reportException() gets it. The observer is one function for the whole process,
 * and setting another replaces it.
 */
#include "platform/ui/guarded_application.h"

#include <QtCore/QDebug>

#include "platform/ui/action_boundary.h"

namespace platform::ui {

namespace {
std::function<void(const QString&)>& escapedExceptionObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}
} // namespace

void setEscapedExceptionObserver(std::function<void(const QString& text)> observer)
{
    escapedExceptionObserver() = std::move(observer);
}

} // namespace platform::ui

namespace platform::ui::detail {

void reportEscapedException(std::exception_ptr error)
{
    if (escapedExceptionObserver()) escapedExceptionObserver()(exceptionText(error));
    qCritical().noquote() << QStringLiteral("An exception left an event handler:") << exceptionText(error);
    try {
        // Reporting comes last, so the log already has the text if this fails.
        reportException(error);
    } catch (...) {
        // A box that cannot be shown must not take the program down.
        qCritical("An error could not be reported");
    }
}

} // namespace platform::ui::detail
