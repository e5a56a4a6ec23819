/*
 * Builds an action that carries a shortcut and runs a callback, owned by the window.
 */
#include "data/windows/window_key.h"

#include <QtGui/QAction>
#include <QtWidgets/QWidget>

namespace dmwindows {

QAction* windowKey(QWidget* window, const QString& name, const QKeySequence& key, std::function<void()> run)
{
    auto* a = new QAction(window);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // Without this the shortcut would have no widget to be heard in.
    window->addAction(a);
    QObject::connect(a, &QAction::triggered, window, std::move(run));
    return a;
}

} // namespace dmwindows
