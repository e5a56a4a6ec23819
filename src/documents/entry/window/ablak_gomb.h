#pragma once

// An action of a window with its push button in the window's button row.

#include <QtCore/QString>

class QAction;
class QBoxLayout;
class QWidget;

namespace documents::entry {

// The action takes `nev` as its object name and is added to `ablak`; the
// button is "Button_" + nev, does not take Enter, and triggers the action.
QAction* ablakGomb(QWidget& ablak, QBoxLayout& sor, const char* nev, const QString& felirat);

} // namespace documents::entry
