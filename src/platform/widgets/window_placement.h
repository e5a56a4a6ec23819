#pragma once

#include <functional>

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>

class QWidget;

namespace platform::ui {

// Where the program's windows open. Installed on the application once, it
// places every named window (dialogs and windows, not boxes, menus or
// maximised windows) when it is first shown: at the place and size the user
// left it last time, else at its design size, centred on its screen; never
// larger than the screen's free area and never off it. Such a window is never
// smaller than its controls need, while they fit the screen: its minimum
// follows its layout (an explicit minimum or fixed size only adds to it), and
// it grows when its controls do. When such a window is hidden its place and
// size are kept through the store (per user: the store knows who is logged
// in).
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    struct Store {
        // The kept geometry of a window by its name; an invalid rectangle
        // when there is none.
        std::function<QRect(const QString& window)> load;
        std::function<void(const QString& window, const QRect& geometry)> save;
    };

    explicit WindowPlacement(Store store, QObject* parent = nullptr);

    // A window of `design` size on a screen whose free area is `available`:
    // the size bounded by the area, centred in it.
    static QRect designPlace(const QSize& design, const QRect& available);
    // A kept geometry brought onto the free area: no larger than it, moved
    // inside it.
    static QRect keptPlace(const QRect& kept, const QRect& available);
    // The least size of a window: its own minimum, grown to what its
    // controls need, bounded by the screen's free area.
    static QSize leastSize(const QSize& own, const QSize& controls, const QSize& available);
    // The screen area a window's inside may take: the screen's free area
    // less the window's frame, with at least a title bar's height kept free
    // above it (before the window is mapped the window system may not have
    // told its frame yet, and a window it then moves down under its title
    // bar would run off the bottom of the screen).
    static QRect freeArea(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool placed(const QWidget* w);
    void place(QWidget* w);
    static void refit(QWidget* w);
    static QSize applyLeast(QWidget* w, const QRect& available);
    Store m_store;
};

} // namespace platform::ui
