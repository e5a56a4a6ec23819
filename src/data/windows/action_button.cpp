/*
 * Adapts actionPushButton for button rows: the caller's name replaces the "Button_" one, and focus
 * never makes the button default.
 */
#include "data/windows/action_button.h"

#include <QtWidgets/QPushButton>

#include "data/windows/action_bar.h"

namespace dmwindows {

QPushButton* actionButton(QWidget* owner, QAction* action, const QString& name)
{
    QPushButton* b = actionPushButton(action, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace dmwindows
