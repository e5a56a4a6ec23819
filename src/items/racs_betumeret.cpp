/*
 * Changes a list's font size with Ctrl and the wheel through an event filter that remembers
 * unfinished notches.
 */
#include "items/racs_betumeret.h"

#include <algorithm>

#include <QtCore/QObject>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QTableView>

namespace items {

namespace {

// Is a child of the list it serves, so it is deleted with it and `m_grid` cannot outlive its
// target.
class BetumeretKerek : public QObject {
public:
    explicit BetumeretKerek(QTableView* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) return QObject::eventFilter(watched, event);
        // A touchpad sends fractions of a notch: they add up to one.
        m_maradek += wheel->angleDelta().y();
        // With 90 left over, a delta of 50 makes 140: one step, 20 kept. Division rounds towards
        // zero, so -140 gives -1 and keeps -20.
        const int lepes = m_maradek / 120;
        m_maradek %= 120;
        if (lepes != 0) {
            QFont font = m_grid->font();
            font.setPointSize(std::max(4, font.pointSize() + lepes));
            m_grid->setFont(font);
        }
        // Swallowed even without a full step, or the list would scroll as well.
        return true;
    }

private:
    QTableView* m_grid;
    int m_maradek = 0;
};

} // namespace

void racsBetumeretKerekkel(QTableView* grid)
{
    // Wheel events of a scrolling view arrive at its viewport, not at the view itself.
    grid->viewport()->installEventFilter(new BetumeretKerek(grid));
}

} // namespace items
