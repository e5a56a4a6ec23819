#pragma once

// Small parts the file store's windows share.

#include <initializer_list>

#include <QtWidgets/QApplication>

class QAction;
class QHBoxLayout;
class QWidget;

namespace crm {

// The two toolbars at a window's foot: `left` at the left, `right` at the
// right.
QHBoxLayout* fajlActionBars(QWidget* parent, std::initializer_list<QAction*> left,
                            std::initializer_list<QAction*> right);

// The hourglass while it lives.
struct FajlWaitCursor {
    FajlWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FajlWaitCursor() { QApplication::restoreOverrideCursor(); }
    FajlWaitCursor(const FajlWaitCursor&) = delete;
    FajlWaitCursor& operator=(const FajlWaitCursor&) = delete;
};

} // namespace crm
