#pragma once

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>

namespace settings::ui {

// A push button with the action's caption, named `name` + "Button", that runs
// `action` and follows its enabled state.
inline QPushButton* actionButton(QWidget* parent, QAction* action, const char* name)
{
    auto* b = new QPushButton(action->text(), parent);
    b->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
    b->setAutoDefault(false);
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    return b;
}

} // namespace settings::ui
