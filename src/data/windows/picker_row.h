#pragma once

// Small rows the filter and edit windows build again and again: a read-only
// field with its "..." picker button, and the row of push buttons that run
// a window's actions.

#include <initializer_list>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace dmwindows {

// A read-only field named `editName` with its picker button `buttonName`
// ("...") beside it, in a row of their own without margins; the field takes
// the width and the row hands focus to it. Built into `edit` and `button`.
QWidget* pickerRow(QWidget* parent, QLineEdit*& edit, const char* editName, QToolButton*& button, const char* buttonName);

// A push button for each action (its text, named the action's name +
// "Button", never the default button), a stretch after the first one.
QHBoxLayout* actionButtonRow(QWidget* owner, std::initializer_list<QAction*> actions);

} // namespace dmwindows
