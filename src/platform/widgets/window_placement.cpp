#include "platform/widgets/window_placement.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace platform::ui {

namespace {

const char* const kPlacedProperty = "lumaroWindowPlaced";
const char* const kOwnMinimumProperty = "lumaroOwnMinimumSize";
const char* const kOwnMaximumProperty = "lumaroOwnMaximumSize";
// The height kept for a title bar the window system has not told yet.
constexpr int kAssumedTitleBar = 30;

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

QSize WindowPlacement::leastSize(const QSize& own, const QSize& controls, const QSize& available)
{
    return own.expandedTo(controls).expandedTo(QSize(0, 0)).boundedTo(available);
}

void WindowPlacement::place(QWidget* w)
{
    w->setProperty(kPlacedProperty, true);
    // The window's own minimum and maximum, kept apart from the ones the
    // placement sets so that they can follow its controls later.
    w->setProperty(kOwnMinimumProperty, w->minimumSize());
    w->setProperty(kOwnMaximumProperty, w->maximumSize());
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect available = freeArea(w);
    if (!available.isValid()) return;
    const QSize least = applyLeast(w, available);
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

QRect WindowPlacement::freeArea(const QWidget* w)
{
    QRect available = availableFor(w);
    if (!available.isValid()) return available;
    // The frame (title bar, borders) has to fit as well: as the window
    // system told it, with at least a title bar's height above a window
    // that has one (before the window is mapped the window system may not
    // have told it yet, and then puts the window below its title bar).
    const QWindow* h = w->windowHandle();
    QMargins frame = h ? h->frameMargins() : QMargins();
    if (!(w->windowFlags() & Qt::FramelessWindowHint))
        frame.setTop(std::max({frame.top(), kAssumedTitleBar,
                               w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w)}));
    return available.marginsRemoved(frame);
}

QSize WindowPlacement::applyLeast(QWidget* w, const QRect& available)
{
    // Never smaller than what its layout needs to show every control (an
    // explicit minimum or a fixed size would let the window cut off its own
    // buttons), as far as the screen allows: what does not fit the screen
    // has to scroll inside the window.
    const QSize own = w->property(kOwnMinimumProperty).toSize();
    const QSize controls = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint();
    const QSize least = leastSize(own, controls, available.size());
    if (w->maximumWidth() < least.width() || w->maximumHeight() < least.height())
        w->setMaximumSize(w->maximumSize().expandedTo(least));
    if (w->minimumSize() != least) w->setMinimumSize(least);
    return least;
}

void WindowPlacement::refit(QWidget* w)
{
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QRect available = freeArea(w);
    if (!available.isValid()) return;
    const QSize before = w->size();
    applyLeast(w, available);
    // A window its controls made larger stays on the screen.
    if (w->size() != before) {
        const QRect onScreen = keptPlace(w->geometry(), available);
        if (onScreen.topLeft() != w->geometry().topLeft()) w->move(onScreen.topLeft());
    }
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (placeable(w)) {
            if (type == QEvent::Show && !placed(w)) {
                place(w);
            } else if ((type == QEvent::Show || (type == QEvent::LayoutRequest && w->isVisible())) && placed(w)) {
                // Controls shown, hidden or grown after the window was placed
                // (an edit panel opening, a longer text, while it was hidden
                // too) grow it as well.
                refit(w);
            } else if (type == QEvent::Hide && placed(w) && m_store.save
                       && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
                m_store.save(w->objectName(), w->geometry());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
