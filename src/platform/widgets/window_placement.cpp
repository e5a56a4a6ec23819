#include "platform/widgets/window_placement.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

namespace platform::ui {

namespace {

const char* const kPlacedProperty = "lumaroWindowPlaced";

// The windows the placement looks after: named windows and dialogs that the
// program opens, not boxes, menus, pop-ups or tool tips.
bool placeable(const QWidget* w)
{
    if (!w || !w->isWindow() || w->objectName().isEmpty()) return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !qobject_cast<const QMessageBox*>(w) && !qobject_cast<const QMenu*>(w);
}

QRect availableFor(const QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

} // namespace

WindowPlacement::WindowPlacement(Store store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

QRect WindowPlacement::designPlace(const QSize& design, const QRect& available)
{
    const QSize size = design.boundedTo(available.size());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

QRect WindowPlacement::keptPlace(const QRect& kept, const QRect& available)
{
    QRect r(kept.topLeft(), kept.size().boundedTo(available.size()));
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
    return r;
}

bool WindowPlacement::placed(const QWidget* w) { return w->property(kPlacedProperty).toBool(); }

void WindowPlacement::place(QWidget* w)
{
    w->setProperty(kPlacedProperty, true);
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QRect available = availableFor(w);
    if (!available.isValid()) return;
    // The frame (title bar, borders) has to fit as well, where the window
    // system has told its size.
    if (const QWindow* h = w->windowHandle()) available = available.marginsRemoved(h->frameMargins());
    // Never smaller than what its layout needs to show every control (an
    // explicit minimum size would let the window cut off its own buttons),
    // as far as the screen allows.
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QRect kept = m_store.load ? m_store.load(w->objectName()) : QRect();
    if (kept.isValid()) {
        w->setGeometry(keptPlace(QRect(kept.topLeft(), kept.size().expandedTo(least)), available));
        return;
    }
    // The design size: what the window was given, else what its layout asks.
    const QSize design = w->testAttribute(Qt::WA_Resized) ? w->size()
                                                          : w->sizeHint().expandedTo(w->minimumSize());
    w->setGeometry(designPlace(design.expandedTo(least), available));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (placeable(w)) {
            if (event->type() == QEvent::Show && !placed(w)) {
                place(w);
            } else if (event->type() == QEvent::Hide && placed(w) && m_store.save
                       && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
                m_store.save(w->objectName(), w->geometry());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
