#pragma once

// A scripted dialog service for one test: install it as a member of the test
// (or a local) before the code under test runs. Every box must be the next
// expected one; an unexpected box, or an expected one that never came, fails
// the test, and so does an entry of the program log that the test did not
// expect (expectLog), and on request a Qt warning. No box ever waits on
// screen.
//
// A suite whose writers must show nothing while their transaction is open
// watches its connection (TransactionWatch): every box or question shown
// while that connection is inside a transaction then fails the test too.

#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"

namespace testsupport {

// The connection whose transactions no box may appear in, for the scripted
// services of this file; set for the lifetime of a fixture. A test that
// holds a transaction of its own around the code under test (a caller's
// transaction) says so with `callersTransaction`: the writer's savepoint
// inside it cannot be told apart from it.
class TransactionWatch {
public:
    explicit TransactionWatch(const platform::db::Connection& conn) : m_previous(current()) { current() = &conn; }
    ~TransactionWatch()
    {
        current() = m_previous;
        callersTransaction() = false;
    }
    TransactionWatch(const TransactionWatch&) = delete;
    TransactionWatch& operator=(const TransactionWatch&) = delete;

    static const platform::db::Connection*& current()
    {
        static const platform::db::Connection* conn = nullptr;
        return conn;
    }
    static bool& callersTransaction()
    {
        static bool open = false;
        return open;
    }
    // Why a box may not be shown now; empty when it may.
    static QString violation(const QString& text)
    {
        const platform::db::Connection* c = current();
        if (!c || callersTransaction() || !c->isConnected() || !c->inTransaction()) return {};
        return QStringLiteral("a box was shown while the connection \"%1\" was inside a transaction: \"%2\"")
            .arg(c->name(), text);
    }

private:
    const platform::db::Connection* m_previous;
};

// Allows boxes inside the test's own transaction while it lives.
class CallersTransaction {
public:
    CallersTransaction() { TransactionWatch::callersTransaction() = true; }
    ~CallersTransaction() { TransactionWatch::callersTransaction() = false; }
    CallersTransaction(const CallersTransaction&) = delete;
    CallersTransaction& operator=(const CallersTransaction&) = delete;
};

// The scripted service with the transaction watch.
class GuardedDialogService : public platform::ui::ScriptedDialogService {
public:
    platform::ui::DialogButton show(const platform::ui::DialogRequest& request) override
    {
        check(request.text);
        return ScriptedDialogService::show(request);
    }
    int choose(const platform::ui::ChoiceRequest& request) override
    {
        check(request.text);
        return ScriptedDialogService::choose(request);
    }

private:
    void check(const QString& text)
    {
        const QString why = TransactionWatch::violation(text);
        if (!why.isEmpty()) fail(why);
    }
};

class DialogScript : public GuardedDialogService {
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
