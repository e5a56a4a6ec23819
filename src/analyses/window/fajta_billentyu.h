#pragma once

// The key of a category filter's level edits, for the windows that show the
// six read-only levels and let their keys reach the window's event filter.

#include <algorithm>
#include <array>
#include <functional>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include "platform/ui/action_boundary.h"

namespace analyses {

// F2 on one of the level edits `edits` runs `valaszt` at the action boundary;
// true when it did. Other keys are left to the caller.
inline bool fajtaBillentyu(QObject* watched, QEvent* event, const std::array<QLineEdit*, 6>& edits,
                           const std::function<void()>& valaszt)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2) return false;
    if (std::find(edits.begin(), edits.end(), watched) == edits.end()) return false;
    platform::ui::guarded(valaszt)();
    return true;
}

} // namespace analyses
