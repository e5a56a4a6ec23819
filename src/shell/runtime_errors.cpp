/*
 * Sorts errors that reached the action boundary by type, SQLSTATE and message text, and repairs
 * what it can: datasets found in the wrong state are closed and opened again through the data
 * module. The same file checks the server connection after the computer wakes, triggered by a
 * system bus signal. Both paths do nothing to the data when no data module exists, and failures of
 * the repairs themselves are logged, not thrown on.
 */
#include "shell/runtime_errors.h"

#include <QtCore/QtGlobal>

#ifdef LUMARO_HAVE_DBUS
#include <QtDBus/QDBusConnection>
#endif

#include "data/dm_connection.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/user_layouts.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/exception_handler.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"

namespace shell {

namespace {

// Class 08 covers the connection errors the server or driver labels. When the session breaks on
// the client side there may be no SQLSTATE at all, so libpq's own wording is searched as well.
bool lostConnection(const platform::db::DbError& e)
{
    if (e.sqlState().startsWith(QStringLiteral("08"))) return true;
    const QString m = e.message();
    return m.contains(QStringLiteral("server closed the connection unexpectedly"))
           || m.contains(QStringLiteral("could not connect to server"))
           || m.contains(QStringLiteral("no connection to the server"));
}

// The dataset layer's refusals of an operation its dataset's state does
// not allow (found on the client, without an SQLSTATE).
bool datasetStateError(const platform::db::DbError& e)
{
    const QString m = e.message();
    return m.contains(QStringLiteral("on a closed dataset")) || m.contains(QStringLiteral("not in edit or insert mode"))
           || m.contains(QStringLiteral("on an empty dataset"));
}

bool errEditing(const platform::db::Dataset* d)
{
    // An Edit or Insert state means typed values not yet posted, which closing the dataset would
    // discard. A null dataset counts as not editing.
    return d && (d->state() == platform::db::DatasetState::Edit || d->state() == platform::db::DatasetState::Insert);
}

// The data module's queries anew; one whose row is being edited keeps its
// edit, so that no typed value is lost.
void reopenDataModule()
{
    if (!shell::hasDataModule()) return;
    TDM* dm = &shell::dataModule();
    // On a dead connection the datasets would be closed and could not open again, so they are left
    // alone.
    if (!mainConnectionOf(*dm).isConnected()) return;
    // The casts bring both queries to their common base, so one loop can treat them alike.
    for (platform::db::Dataset* q : {static_cast<platform::db::Dataset*>(ownerRowOf(*dm)),
                                     static_cast<platform::db::Dataset*>(layoutsOf(*dm)._setup_mainSQL())}) {
        if (!q || errEditing(q)) continue;
        // Each dataset has its own try: if the first fails to open, the second still gets its
        // turn.
        try {
            q->close();
            q->open();
        } catch (const std::exception& e) {
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
        }
    }
    // The settings row is loaded by user id, so there is nothing to load while that is empty; a
    // row being edited is kept here too.
    if (errEditing(layoutsOf(*dm)._setupSQL()) || IniFunct::MainTable.UserId.isEmpty()) return;
    try {
        layoutsOf(*dm).SetSetup(IniFunct::MainTable.UserId);
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QString::fromUtf8(e.what()));
    }
}

} // namespace

bool HandleException(std::exception_ptr error)
{
    // Rethrowing is the way to get at the type behind an exception_ptr; the catch clauses then
    // sort it.
    try {
        std::rethrow_exception(error);
    } catch (const platform::db::SilentAbort&) {
        // Neither of these two types is written to the log; false leaves them to the boundary.
        return false;
    } catch (const platform::UserError&) {
        return false;
    } catch (const platform::db::DbError& e) {
        const QString text = QString::fromUtf8(e.what()) + QStringLiteral(" [DbError]");
        // The three checks are not exclusive: one error may be logged, shown and answered with a
        // reopening. The flag collects whether any applied.
        bool handled = false;
        if (lostConnection(e)) {
            IniFunct::WriteLog(text);
            handled = true;
        }
        if (e.sqlState() == QStringLiteral("26000") || e.sqlState() == QStringLiteral("0A000")) {
            platform::ui::showError(QStringLiteral("Hiba a szerverkapcsolatban kommunikációs folyamat közben. (")
                                    + QString::fromUtf8(e.what()) + QStringLiteral(")"));
            handled = true;
        }
        // The failed operation is not repeated; the reopening only makes the next attempt
        // possible.
        if (datasetStateError(e)) {
            reopenDataModule();
            handled = true;
        }
        if (!handled) IniFunct::WriteLog(text);
        return handled;
    } catch (...) {
        IniFunct::WriteLog(platform::ui::exceptionText(error));
        return false;
    }
}

// ShellMain calls this after the windows are registered and takes the handler out again once they
// are destroyed.
void InstallErrorHandler()
{
    platform::ui::setExceptionHandler(&HandleException);
}

void ResumeFromSleep()
{
    if (!shell::hasDataModule()) return;
    TDM* dm = &shell::dataModule();
    TZQuery* q = layoutsOf(*dm)._setupSQL();
    if (!q) return;
    // Waking always checks, whether or not queries ping before they open.
    const bool pings = q->PingServerBeforeOpen();
    q->setPingServerBeforeOpen(true);
    try {
        q->PingServerAndReconnect();
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QString::fromUtf8(e.what()));
    }
    q->setPingServerBeforeOpen(pings);
}

ResumeWatcher::ResumeWatcher(QObject* parent)
    : QObject(parent)
{
#ifdef LUMARO_HAVE_DBUS
    // Without a system bus m_listening stays false and the program runs on without the wake-up
    // check. The slot is matched by its text at run time, so its name and bool parameter must stay
    // in step with the declaration.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        m_listening = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                  this, SLOT(PrepareForSleep(bool)));
#endif
}

void ResumeWatcher::PrepareForSleep(bool start)
{
    // The signal comes twice per sleep; the one before it (true) is ignored, as the connection can
    // only be judged after waking.
    if (!start) ResumeFromSleep();
}

} // namespace shell
