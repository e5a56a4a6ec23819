#pragma once

// Small parts the filter and edit windows build again and again: a read-only
// field with its "..." picker button, the row of push buttons that run a
// window's actions, a line edit bound to a field of a master's row.

#include <initializer_list>

#include <QtCore/QString>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace master {
class MasterEditor;
}

namespace dmwindows {

// A read-only field named `editName` with its picker button `buttonName`
// ("...") beside it, in a row of their own without margins; the field takes
// the width and the row hands focus to it. Built into `edit` and `button`.
QWidget* pickerRow(QWidget* parent, QLineEdit*& edit, const char* editName, QToolButton*& button, const char* buttonName);

// A push button for each action (its text, named the action's name +
// "Button", never the default button), a stretch after the first one.
QHBoxLayout* actionButtonRow(QWidget* owner, std::initializer_list<QAction*> actions);

// A line edit named `name` bound to `field` of the editor's current row.
QLineEdit* boundLineEdit(master::MasterEditor& ed, QWidget* parent, const QString& field, const QString& name);

} // namespace dmwindows
