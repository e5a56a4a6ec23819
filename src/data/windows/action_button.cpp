#include "data/windows/action_button.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

namespace dmwindows {

QPushButton* actionButton(QWidget* owner, QAction* action, const QString& name)
{
    auto* b = new QPushButton(action->text(), owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

} // namespace dmwindows
