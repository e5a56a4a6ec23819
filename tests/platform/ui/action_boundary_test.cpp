/*
 * Checks how failures thrown by user actions turn into dialogs, and which service those dialogs
 * reach. A test queues the boxes it expects, then runs an action through `runAction`, a guarded
 * connection or a plain slot backed by the application object, and last reads what was recorded.
 * The dialog service is shared state, replaced for as long as a scope or script object lives, so
 * an expectation has to be queued before the code that raises its box. The later tests use the
 * scripted service directly and drive the on-screen one from a timer.
 */
#include <functional>
#include <stdexcept>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/guarded_application.h"
#include "platform/widgets/screen_dialog_service.h"
#include "support/dialog_script.h"

using namespace platform::ui;
using platform::widgets::ScreenDialogService;

namespace {

TEST(ActionBoundary, ShowsEachKindOfFailureItsWay)
{
    testsupport::DialogScript dialogs;
    EXPECT_TRUE(runAction([] {}));
    // A `SilentAbort` still counts as a failed action, so the result is false, but no box may
    // appear; the next check would find one.
    EXPECT_FALSE(runAction([] { throw platform::db::SilentAbort(); }));
    EXPECT_TRUE(dialogs.shown().empty());

    // The fourth value pins the caption as well as the text, so the error's own caption must win
    // over the program's.
    dialogs.expect(ScriptedDialogService::Expectation{QStringLiteral("A mennyiségi egység mező nem maradhat üresen!"),
                                                      DialogButton::Ok, ScriptedDialogService::Match::Exact,
                                                      QStringLiteral("Tétel felviteli hiba")});
    EXPECT_FALSE(runAction([] {
        throw platform::UserError(QStringLiteral("A mennyiségi egység mező nem maradhat üresen!"),
                                  QStringLiteral("Tétel felviteli hiba"));
    }));

    // Without a caption of its own: the program's dialog caption.
    dialogs.expect(ScriptedDialogService::Expectation{QStringLiteral("Nincs kiválasztva tétel!"), DialogButton::Ok,
                                                      ScriptedDialogService::Match::Exact,
                                                      QStringLiteral("Lumaro dialog")});
    EXPECT_FALSE(runAction([] { throw platform::UserError(QStringLiteral("Nincs kiválasztva tétel!")); }));
    // Only the two `UserError` boxes count: the successful run and the silent abort added nothing.
    ASSERT_EQ(dialogs.shown().size(), 2u);

    // The awaited piece is made of the error's first two arguments and its class name without the
    // namespace. `Contains` leaves room for other text around it.
    dialogs.expect(QStringLiteral("main: duplicate key [DbError]"), DialogButton::Ok,
                   ScriptedDialogService::Match::Contains);
    EXPECT_FALSE(runAction([] {
        throw platform::db::DbError(QStringLiteral("main"), QStringLiteral("duplicate key"), QStringLiteral("23505"));
    }));
    dialogs.expect(QStringLiteral("kaput [runtime_error]"));
    EXPECT_FALSE(runAction([] { throw std::runtime_error("kaput"); }));
    // An `int` has neither a message nor an exception class to name, so a fixed sentence is
    // expected instead.
    dialogs.expect(QStringLiteral("Ismeretlen hiba"));
    EXPECT_FALSE(runAction([] { throw 42; }));
    // The last box is the one for `42`. An unexpected failure is an Error captioned "Lumaro",
    // unlike the "Lumaro dialog" of a `UserError` without a caption.
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Lumaro"));
}

TEST(ActionBoundary, GuardsSignalConnections)
{
    testsupport::DialogScript dialogs;
    QPushButton button(QStringLiteral("Rögzítés"));
    int runs = 0;
    // Both slots hang on the same signal and run in the order of connection. The second is reached
    // only if the first one's exception stops inside its `guarded` wrapper.
    QObject::connect(&button, &QPushButton::clicked, &button, guarded([&runs] {
        ++runs;
        throw std::domain_error("division by zero");
    }));
    bool checkedSeen = false;
    // The wrapper must pass the signal's argument on. The button is not checkable, so `checked` is
    // false and `checkedSeen` turns true, which also proves that the slot ran.
    QObject::connect(&button, &QPushButton::clicked, &button, guarded([&checkedSeen](bool checked) {
        checkedSeen = !checked;
    }));
    dialogs.expect(QStringLiteral("division by zero [domain_error]"));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(checkedSeen);
}

// A handler connected without `guarded`: the application object catches what
// it throws where the event is delivered, and reports it like the boundary;
// the program goes on.
TEST(ActionBoundary, TheApplicationCatchesWhatLeavesAnEventHandler)
{
    // The rest relies on the test program having created this application type; with a plain
    // `QApplication` the exceptions below would not be caught at event delivery, so the test stops
    // here.
    ASSERT_NE(dynamic_cast<GuardedApplication<QApplication>*>(QCoreApplication::instance()), nullptr);
    testsupport::DialogScript dialogs;
    QPushButton button(QStringLiteral("Rögzítés"));
    int runs = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&runs] {
        ++runs;
        throw platform::db::DbError(QStringLiteral("ZConnection"), QStringLiteral("column \"x\" does not exist"),
                                    QStringLiteral("42703"));
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    dialogs.expect(QStringLiteral("ZConnection: column \"x\" does not exist [DbError]"), DialogButton::Ok,
                   ScriptedDialogService::Match::Contains);
    QTest::mouseClick(&button, Qt::LeftButton);
    // One expectation answers one box, so the same text is queued again for the second click.
    dialogs.expect(QStringLiteral("ZConnection: column \"x\" does not exist [DbError]"), DialogButton::Ok,
                   ScriptedDialogService::Match::Contains);
    // Space clicks a focused button, so the same slot now throws out of a key event instead of a
    // mouse event.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(runs, 2);

    // From the event loop too: a timer whose handler throws.
    bool after = false;
    dialogs.expect(QStringLiteral("Nincs kiválasztva tétel!"));
    QTimer::singleShot(0, &button, [] { throw platform::UserError(QStringLiteral("Nincs kiválasztva tétel!")); });
    // This second timer shows that the event loop still delivers events after the first handler
    // threw.
    QTimer::singleShot(0, &button, [&after] { after = true; });
    EXPECT_TRUE(QTest::qWaitFor([&after] { return after; }));
    // Two database errors, from the mouse and the key, and one from the timer.
    EXPECT_EQ(dialogs.shown().size(), 3u);
}

TEST(DialogService, ScriptAnswersQuestionsInOrder)
{
    testsupport::DialogScript dialogs;
    // The texts are equal, so only the order of the queue decides which call gets Yes and which
    // gets No.
    dialogs.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes)
        .expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::No);
    EXPECT_TRUE(confirm(QStringLiteral("Törölhető a kijelölt tétel?")));
    EXPECT_FALSE(confirm(QStringLiteral("Törölhető a kijelölt tétel?")));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Question);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Lumaro dialog"));
    EXPECT_EQ(dialogs.shown()[0].buttons, DialogButtons(DialogButton::Yes) | DialogButton::No);
    EXPECT_TRUE(dialogs.unanswered().isEmpty());
}

TEST(DialogService, UnexpectedBoxesFailAndAnswerWithEscape)
{
    ScriptedDialogService script; // without the test's failure handler, to look at what it records
    // Declared after `script`, so it is destroyed first and the service is put back while `script`
    // still exists.
    DialogServiceScope scope(&script);
    script.expect(QStringLiteral("Folytatja?"), DialogButton::Yes);
    // No queued text matches, so the script answers as Escape would: Cancel where it is offered,
    // and No for the default buttons below.
    EXPECT_EQ(askQuestion(QStringLiteral("Mást kérdez"), {},
                          DialogButtons(DialogButton::Yes) | DialogButton::No | DialogButton::Cancel),
              DialogButton::Cancel);
    EXPECT_EQ(askQuestion(QStringLiteral("Mást kérdez")), DialogButton::No);
    showWarning(QStringLiteral("Figyelem!"), QStringLiteral("Saját cím"));
    // Two questions and one warning came unexpectedly. Each is recorded as a failure, and
    // "Folytatja?" stays in the queue because nothing asked it.
    ASSERT_EQ(script.failures().size(), 3);
    EXPECT_TRUE(script.failures()[0].contains(QStringLiteral("Mást kérdez")));
    EXPECT_TRUE(script.failures()[0].contains(QStringLiteral("Folytatja?")));
    EXPECT_EQ(script.unanswered(), QStringList{QStringLiteral("Folytatja?")});
    EXPECT_EQ(script.shown().back().caption, QStringLiteral("Saját cím"));
    EXPECT_EQ(script.shown().back().kind, DialogKind::Warning);
}

// Acts on the message box as soon as it is on screen.
void whenBoxShows(std::function<void(QMessageBox*)> act)
{
    // Showing a modal box blocks the caller, so the reaction has to be armed beforehand; the timer
    // fires inside the box's own event loop.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // `deleteLater` and not `delete`, because the timer's own slot is still running and
            // needs its captured `act`. Stopping it keeps a later tick from acting a second time.
            timer->deleteLater();
            timer->stop();
            act(box);
        }
    });
    timer->start(10);
}

TEST(DialogService, ScreenBoxShowsTextCaptionAndHungarianButtons)
{
    ScreenDialogService screen;
    DialogRequest question;
    question.kind = DialogKind::Question;
    question.text = QStringLiteral("Törölhető a kijelölt tétel?");
    question.caption = QStringLiteral("Lumaro dialog");
    question.buttons = DialogButtons(DialogButton::Yes) | DialogButton::No;
    question.defaultButton = DialogButton::Yes;
    QString seenText, seenCaption;
    QStringList seenButtons;
    // Capturing locals by reference is fine here: `screen.show` returns only after the box is
    // answered, so they outlive the lambda's run.
    whenBoxShows([&](QMessageBox* box) {
        seenText = box->text();
        seenCaption = box->windowTitle();
        // All texts are gathered before anything is clicked, since the click closes the box.
        for (QAbstractButton* b : box->buttons()) seenButtons << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("&Nem")) b->click();
    });
    EXPECT_EQ(screen.show(question), DialogButton::No);
    EXPECT_EQ(seenText, question.text);
    EXPECT_EQ(seenCaption, question.caption);
    // The order of buttons in a message box depends on the platform's style, so the texts are
    // sorted before comparing.
    seenButtons.sort();
    EXPECT_EQ(seenButtons, (QStringList{QStringLiteral("&Igen"), QStringLiteral("&Nem")}));

    // Escape answers with the escape button.
    question.buttons |= DialogButton::Cancel;
    whenBoxShows([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(screen.show(question), DialogButton::Cancel);
}

TEST(DialogService, ScopesRestoreThePreviousService)
{
    ScriptedDialogService outer, inner;
    {
        // Scopes nest: ending the inner one must bring back `outer`, not the default, and only the
        // end of the outer one leads back to the on-screen service.
        DialogServiceScope a(&outer);
        EXPECT_EQ(&dialogService(), &outer);
        {
            DialogServiceScope b(&inner);
            EXPECT_EQ(&dialogService(), &inner);
        }
        EXPECT_EQ(&dialogService(), &outer);
    }
    EXPECT_NE(dynamic_cast<ScreenDialogService*>(&dialogService()), nullptr);
}

} // namespace
