#include "platform/widgets/window_front.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace platform::ui {

namespace {

bool staysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A window that stands in the stack: not a menu, a pop-up, a tool tip or a
// combo's list.
bool stacked(const QWidget* w)
{
    if (!w->isWindow() || !w->isVisible() || qobject_cast<const QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

} // namespace

bool takeFront(QWidget* w)
{
    if (!w || !w->isWindow() || w->isVisible() || staysOnTop(w)) return false;
    for (const QWidget* o : QApplication::topLevelWidgets())
        if (o != w && stacked(o) && staysOnTop(o)) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return true;
        }
    return false;
}

void leaveFront(QWidget* w)
{
    if (w && !w->isVisible()) w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

QWidget* coveringWindow(const QWidget* w)
{
    if (!w || staysOnTop(w)) return nullptr;
    const QRect mine = w->frameGeometry();
    for (QWidget* o : QApplication::topLevelWidgets())
        if (o != w && stacked(o) && staysOnTop(o) && o->frameGeometry().intersects(mine)) return o;
    return nullptr;
}

} // namespace platform::ui
