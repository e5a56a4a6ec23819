#pragma once

// The hourglass over the whole application for a scope: put back when the
// scope ends (also by an exception) or at restore(). Only when a GUI
// application runs, so rules and tests without one may use it too.

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace dmsql {

class BusyCursor {
public:
    BusyCursor()
        : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // The normal cursor back before the scope ends.
    void restore()
    {
        if (m_on) QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on;
};

} // namespace dmsql
