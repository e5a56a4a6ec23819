#pragma once

// A scripted dialog service for one test: install it as a member of the test
// (or a local) before the code under test runs. Every box must be the next
// expected one; an unexpected box, or an expected one that never came, fails
// the test, and so does an entry of the program log that the test did not
// expect (expectLog), and on request a Qt warning. No box ever waits on
// screen.

#include <gtest/gtest.h>

#include "platform/ui/dialog_service.h"

namespace testsupport {

class DialogScript : public platform::ui::ScriptedDialogService {
public:
    // With `failOnQtWarnings` a Qt warning fails the test too (code that
    // reports its failures through qWarning, like the action boundary, runs
    // without it).
    explicit DialogScript(bool failOnQtWarnings = false)
        : m_scope(this)
    {
        setFailureHandler([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
        setFailOnQtWarnings(failOnQtWarnings);
    }
    ~DialogScript() override
    {
        for (const QString& text : unanswered()) ADD_FAILURE() << "no box came for \"" << text.toStdString() << '"';
    }

private:
    platform::ui::DialogServiceScope m_scope;
};

} // namespace testsupport
