#pragma once

// The push button that stands for a window action in a button row.

#include <QtCore/QString>

class QAction;
class QPushButton;
class QWidget;

namespace dmwindows {

// A push button for `action`: its text, named `name`, never the default
// button; a click triggers the action.
QPushButton* actionButton(QWidget* owner, QAction* action, const QString& name);

} // namespace dmwindows
