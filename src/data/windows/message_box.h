#pragma once

// The data services' boxes answered with Qt's box buttons (tests that script
// the boxes of a window-side run).

#include <functional>

#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

#include "data/message_box.h"

namespace IniFunct {

using BoxHandler = std::function<QMessageBox::StandardButton(
    const QString& text, const QString& caption, QMessageBox::StandardButtons buttons)>;

// An answerer of ShowBox (app::services().boxAnswer) that asks `handler`
// with Qt's box buttons; an empty handler gives an empty answerer (the
// dialog service answers).
BoxAnswer QtBoxAnswer(BoxHandler handler);

} // namespace IniFunct
