#pragma once

#include <functional>
#include <memory>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

// Runs `steps` once the modal window is up and active; a window left open
// fails the test instead of hanging it.
inline void whenModal(QDialog* w, std::function<void()> steps)
{
    QTimer::singleShot(0, w, [w, steps = std::move(steps)] {
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 5000);
        QApplication::setActiveWindow(w);
        // This showing's own end: a later showing is not this one.
        auto done = std::make_shared<bool>(false);
        QObject::connect(w, &QDialog::finished, w, [done] { *done = true; }, Qt::SingleShotConnection);
        steps();
        QTimer::singleShot(5000, w, [w, done] {
            if (*done || !w->isVisible()) return;
            ADD_FAILURE() << "the window stayed open";
            w->reject();
        });
    });
}
