/*
 * Throws errors through the same boundary that user actions pass and checks what the installed
 * handler makes of them: a log line, a box, reopened queries or nothing visible. The handler is
 * global, so the fixture installs it for each test and removes it afterwards. Two further tests
 * cover the reconnection after sleep and the small window shown while the local server starts.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/exception_handler.h"
#include "runtime_fixture.h"
#include "shell/local_server_start_form.h"
#include "shell/runtime_errors.h"

namespace {

// The handler goes in after the base fixture is ready and comes out before it is torn down, so an
// error during tear-down does not reach a handler working on a half-dismantled program.
class Errors : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        shell::InstallErrorHandler();
    }
    void TearDown() override
    {
        platform::ui::setExceptionHandler({});
        RuntimeTest::TearDown();
    }
    // Lets the exception travel through `runAction`, which passes it to the handler instead of
    // letting it end the test.
    static bool act(std::function<void()> f) { return platform::ui::runAction(f); }
};

TEST_F(Errors, EachKindOfErrorGetsItsOwnTreatment)
{
    using platform::db::DbError;
    // A lost connection is only logged.
    boxes.expectLog(QStringLiteral("server closed the connection unexpectedly"));
    act([] { throw DbError("ZConnection", "server closed the connection unexpectedly", "08006"); });
    // A stale prepared statement on the server is told as a communication fault.
    boxes.expect(QStringLiteral("Hiba a szerverkapcsolatban kommunikációs folyamat közben. (ZConnection: "
                                "prepared statement \"s1\" does not exist)"));
    act([] { throw DbError("ZConnection", "prepared statement \"s1\" does not exist", "26000"); });
    // A dataset caught in the wrong state: the data module's queries anew, nothing shown.
    ownerRowOf(dm())->close();
    // This error has no SQLSTATE, so its text is what marks it as a dataset fault. The owner query
    // was closed just before, which makes its being active afterwards proof that the handler
    // reopened it.
    act([] { throw DbError("ZConnection", "Tulajdonos: Dataset not in edit or insert mode"); });
    EXPECT_TRUE(ownerRowOf(dm())->isActive());
    EXPECT_TRUE(layoutsOf(dm())._setupSQL()->isActive());
    // Anything else: logged and shown with its class.
    boxes.expectLog(QStringLiteral("division by zero [domain_error]"));
    boxes.expect(QStringLiteral("division by zero [domain_error]"));
    act([] { throw std::domain_error("division by zero"); });
    // The program's own refusals stay as they were: the text alone.
    boxes.expect(QStringLiteral("Nincs kiválasztott tétel!"));
    act([] { throw platform::UserError(QStringLiteral("Nincs kiválasztott tétel!")); });
}

// The message fits two treatments at once, and the lost connection has to win. Reopening the
// queries, as for a plain dataset error, would throw away the name the user is still typing.
TEST_F(Errors, ALostConnectionWithADatasetErrorShowsNothingAndKeepsAnEdit)
{
    TZQuery* owner = ownerRowOf(dm());
    owner->edit();
    owner->fieldByName(QStringLiteral("nev1")).setAsString(QStringLiteral("Félig gépelt Kft."));
    boxes.expectLog(QStringLiteral("server closed the connection unexpectedly"));
    act([] {
        throw platform::db::DbError("ZConnection", "server closed the connection unexpectedly; Cannot perform this "
                                                   "operation on a closed dataset", "08006");
    });
    EXPECT_EQ(owner->state(), platform::db::DatasetState::Edit);
    EXPECT_EQ(owner->fieldByName(QStringLiteral("nev1")).asString(), QStringLiteral("Félig gépelt Kft."));
    // Gives up the half-typed name so that the open edit is not carried into the tear-down.
    owner->cancel();
}

TEST_F(Errors, WakingFromSleepReconnectsADroppedSession)
{
    // Ends the test program's other database sessions and spares the one that runs this statement;
    // the failed ping confirms that the main connection was among them.
    sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
        "application_name = 'lumaro-test' AND pid <> pg_backend_pid()");
    EXPECT_FALSE(mainConnectionOf(dm()).ping());
    shell::ResumeWatcher watcher;
    watcher.PrepareForSleep(true);
    EXPECT_FALSE(mainConnectionOf(dm()).ping()) << "going to sleep changes nothing";
    // False means the machine has woken up, and this is the call that reconnects. The query
    // afterwards shows that the session can be used and not merely pinged.
    watcher.PrepareForSleep(false);
    EXPECT_TRUE(mainConnectionOf(dm()).ping());
    EXPECT_EQ(mainConnectionOf(dm()).exec(QStringLiteral("SELECT 1")).asInteger(0, 0), 1);
}

TEST(LocalServerWindow, ShownWhileTheServerStartsAndGoneAfterwards)
{
    shell::LocalServerStartWindow(true);
    ASSERT_NE(shell::LocalServerStartForm(), nullptr);
    EXPECT_TRUE(shell::LocalServerStartForm()->isVisible());
    // A QPointer turns null when its object is deleted, so it can tell a hidden window from a
    // released one.
    QPointer<Tlocal_server_startForm> form = shell::LocalServerStartForm();
    shell::LocalServerStartWindow(false);
    EXPECT_EQ(shell::LocalServerStartForm(), nullptr);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    // The window is released by a deferred delete, and no event loop is running here to carry it
    // out, so the pending event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "released, so a later start makes it anew";
}

} // namespace
