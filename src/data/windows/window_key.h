#pragma once

// A key the whole window hears: an unseen action with a shortcut in the
// window's context, as the filter keys of the list windows are.

#include <functional>

#include <QtCore/QString>
#include <QtGui/QKeySequence>

class QAction;
class QWidget;

namespace dmwindows {

// An action named `name`, added to `window`, that runs `run` when `key` is
// pressed anywhere in the window.
QAction* windowKey(QWidget* window, const QString& name, const QKeySequence& key, std::function<void()> run);

} // namespace dmwindows
