#include "platform/widgets/window_front.h"

#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace platform::ui {

namespace {

const char* const kTookFront = "lumaroTookFront";

// A window that stands in the stack: not a menu, a pop-up, a tool tip or a
// combo's list.
bool stacked(const QWidget* w)
{
    if (!w || !w->isWindow() || qobject_cast<const QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

} // namespace

bool WindowFront::staysOnTop(const QWidget* w)
{
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
    const QWindow* h = w->windowHandle();
    return h && h->flags().testFlag(Qt::WindowStaysOnTopHint);
}

QWidget* WindowFront::coveringWindow(const QWidget* w)
{
    if (!w || staysOnTop(w)) return nullptr;
    const QRect mine = w->frameGeometry();
    // A window that never takes the keys (a run's progress) stands over
    // the window running it by design.
    for (QWidget* o : QApplication::topLevelWidgets())
        if (o != w && o->isVisible() && stacked(o) && staysOnTop(o) && !o->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
            && o->frameGeometry().intersects(mine))
            return o;
    return nullptr;
}

bool WindowFront::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !stacked(w) || !w->windowHandle()) return QObject::eventFilter(watched, event);
    QWindow* h = w->windowHandle();
    // A modal window (it takes the keys from all others), or one that
    // belongs to a window staying on top. The main window and the windows
    // the menu opens beside it stay where the desktop puts them.
    const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    const bool front = w->isModal() || (owner && staysOnTop(owner));
    if (type == QEvent::Show && front && !staysOnTop(w)) {
        // Sent before the window is mapped: it opens in front.
        for (const QWidget* o : QApplication::topLevelWidgets())
            if (o != w && o->isVisible() && stacked(o) && staysOnTop(o)) {
                h->setFlags(h->flags() | Qt::WindowStaysOnTopHint);
                w->setProperty(kTookFront, true);
                break;
            }
    } else if (type == QEvent::Hide && w->property(kTookFront).toBool()) {
        w->setProperty(kTookFront, QVariant());
        h->setFlags(h->flags() & ~Qt::WindowStaysOnTopHint);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
