#pragma once

// The tool bar most windows put their actions on: each action made, added to
// the window, put on the bar and wired to its work in one row of a table,
// instead of three statements written apart for every action.

#include <functional>
#include <initializer_list>

#include <QtCore/QString>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

class QAction;
class QWidget;

namespace dmwindows {

// A window action into `action`: `caption`, named `name` (layouts and tests
// find it by its name), added to `owner` so that its shortcut works wherever
// the focus is in the window (what LumaroForm::addWindowAction makes, for
// builders outside the window class).
QAction* windowAction(QWidget* owner, QAction*& action, const char* name, const QString& caption);

// One action of a tool bar. `run` is called inside the action boundary on
// each trigger; without it the window wires the action itself.
struct BarAction {
    QAction*& action;
    const char* name;
    QString caption;
    std::function<void()> run = {};
};

// The window actions of `actions` in their order, each on a tool bar of
// `owner`; the bar (named `barName` when given) is returned for its layout.
QToolBar* actionToolBar(QWidget* owner, std::initializer_list<BarAction> actions, const char* barName = "ActionToolBar1");

// A push button for `action`: the action's text, named "Button_" + the
// action's name, triggering the action when clicked.
QPushButton* actionPushButton(QAction* action, QWidget* parent);

// The bar of the windows that write files for another program to load:
// "Create" ("Feladás fájlok létrehozása") running `letrehozas`, "Kilepes"
// closing `owner`, and "Segitseg", on a bar without a name.
QToolBar* feladasToolBar(QWidget* owner, QAction*& create, QAction*& kilepes, QAction*& segitseg,
                         std::function<void()> letrehozas);

} // namespace dmwindows
