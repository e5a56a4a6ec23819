#pragma once

#include <QtCore/QObject>

class QWidget;

namespace platform::ui {

// Keeps a window that shows in front of the windows shown already. A window
// that stays on top (a master table, a list, the progress of a run) is above
// every ordinary window, the ones it opens included: a picker, a sub-window
// or a box opened from it would open hidden behind it while it takes the
// keys. Installed on the application once, this gives a modal window, or a
// window that belongs to one staying on top, that shows while such a window
// is shown the stay-on-top flag on screen too (before it is mapped, so it
// opens in front), and takes it back when it is hidden.
class WindowFront : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the window stays on top on screen (its own flag, or the one
    // the filter gave it).
    static bool staysOnTop(const QWidget* w);
    // A visible window of the program other than `w` that stays on top,
    // takes the keys when asked (not a run's progress) and lies over `w`,
    // which does not stay on top: where `w` stands behind it. Null when
    // none.
    static QWidget* coveringWindow(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform::ui
