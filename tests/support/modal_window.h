#pragma once

// The modal window a press opens, met inside its own event loop: set up
// before the press, the check runs on the window once it is on screen and
// the window is closed after it, so that the press returns.

#include <functional>

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace testsupport {

// `check` runs on the next modal window when it is a T; any other modal
// window is closed and fails the test (so a wrong press cannot hang it).
// `met` (when given) tells afterwards whether the T was met.
template <class T>
void onNextModal(std::function<void(T&)> check, bool* met = nullptr)
{
    QTimer::singleShot(0, [check = std::move(check), met] {
        QWidget* w = QApplication::activeModalWidget();
        T* t = qobject_cast<T*>(w);
        if (!t) {
            ADD_FAILURE() << "the modal window is " << (w ? w->metaObject()->className() : "none");
            if (w) w->close();
            return;
        }
        if (met) *met = true;
        check(*t);
        if (t->isVisible()) t->close();
    });
}

} // namespace testsupport
