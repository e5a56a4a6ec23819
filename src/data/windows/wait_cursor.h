#pragma once

// The hourglass over the whole application for a scope: put back when the
// scope ends, also when it ends by an exception.

#include <QtGui/QGuiApplication>

namespace dmwindows {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace dmwindows
