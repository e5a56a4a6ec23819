/*
 * Stands between user actions and the exceptions they throw. runAction() catches whatever an
 * action throws and passes it to reportException(), which offers it to the installed handler first
 * and otherwise logs it or shows it in a dialog according to its type. exceptionText() sorts
 * errors the same way but only returns the text. The database error translator and the handler are
 * process-wide, start empty and are replaced through their setters.
 */
#include "platform/ui/action_boundary.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <QtCore/QDebug>

#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/ui/db_error_text.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/exception_handler.h"

namespace platform::ui {

namespace {

// The exception's class without namespaces ("domain_error", "DbError").
QString className(const std::exception& e)
{
    // typeid on a reference to a polymorphic class gives the actual class thrown, not
    // std::exception.
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle() allocates its result with malloc, so it has to be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    const int colons = name.lastIndexOf(QStringLiteral("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

QString withClass(const QString& message, const QString& cls)
{
    return message + QStringLiteral(" [") + cls + QLatin1Char(']');
}

// Returned by reference so that the setter can assign to it. Being a local static, it is built on
// first use and can be set even during static initialisation.
DbErrorTranslator& dbErrorTranslator()
{
    static DbErrorTranslator translator;
    return translator;
}

QString translated(const platform::db::DbError& e)
{
    // An empty result means there is no sentence for this error; callers then fall back to the raw
    // message with its class.
    return dbErrorTranslator() ? dbErrorTranslator()(e) : QString();
}

} // namespace

void setDbErrorTranslator(DbErrorTranslator translator) { dbErrorTranslator() = std::move(translator); }

namespace {

ExceptionHandler& exceptionHandler()
{
    static ExceptionHandler handler;
    return handler;
}

} // namespace

void setExceptionHandler(ExceptionHandler handler) { exceptionHandler() = std::move(handler); }

// The pointer must not be null, as rethrowing a null one is undefined. The rethrow is what lets
// the catch clauses sort the error by type; DbError is also a std::exception, so its clause has to
// come before the general one.
QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::db::SilentAbort&) {
        return {};
    } catch (const platform::UserError& e) {
        return e.text();
    } catch (const platform::db::DbError& e) {
        const QString sentence = translated(e);
        return !sentence.isEmpty() ? sentence : withClass(QString::fromUtf8(e.what()), className(e));
    } catch (const std::exception& e) {
        return withClass(QString::fromUtf8(e.what()), className(e));
    } catch (...) {
        return QStringLiteral("Ismeretlen hiba");
    }
}

void reportException(std::exception_ptr error)
{
    // A handler that returns true has dealt with the error: nothing is logged or shown after that.
    if (const ExceptionHandler& handler = exceptionHandler(); handler && handler(error)) return;
    try {
        std::rethrow_exception(error);
    } catch (const platform::db::SilentAbort&) {
        // Told already, or nothing to tell.
    } catch (const platform::UserError& e) {
        showError(e.text(), e.caption().isEmpty() ? dialogCaption() : e.caption());
    } catch (const platform::db::DbError& e) {
        const QString text = withClass(QString::fromUtf8(e.what()), className(e));
        // The log gets the raw message and class even when the user sees a translated sentence.
        qWarning().noquote() << text;
        const QString sentence = translated(e);
        showError(sentence.isEmpty() ? text : sentence);
    } catch (const std::exception& e) {
        const QString text = withClass(QString::fromUtf8(e.what()), className(e));
        qCritical().noquote() << text;
        showError(text);
    } catch (...) {
        const QString text = QStringLiteral("Ismeretlen hiba");
        qCritical().noquote() << text;
        showError(text);
    }
}

// True only when the action ran to its end. Any exception gives false, a SilentAbort too, although
// that one shows nothing by default.
bool runAction(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        // Keeps the exception alive so that reportException() can rethrow it, more than once if
        // need be.
        const std::exception_ptr error = std::current_exception();
        try {
            reportException(error);
        } catch (...) {
            // A box that cannot be shown must not take the program down.
            qCritical("An error could not be reported");
        }
        return false;
    }
}

} // namespace platform::ui
