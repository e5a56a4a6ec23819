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

// Replaces the handler of ShowBox; an empty function restores the dialog
// service. Returns the previous handler.
BoxHandler SetBoxHandler(BoxHandler handler);

} // namespace IniFunct
