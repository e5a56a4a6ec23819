#pragma once

// Small parts the filter and edit windows build again and again: a read-only
// field with its "..." picker button, the row of push buttons that run a
// window's actions, a line edit bound to a field of a master's row.

#include <initializer_list>

#include <QtCore/QString>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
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

// The button row at the foot of a dialog: a push button per entry (object
// name, UTF-8 caption, never the default button), right-aligned after a
// stretch. Built into each entry's `button`.
struct FootButton {
    QPushButton*& button;
    const char* name;
    const char* caption;
};
QHBoxLayout* footButtonRow(std::initializer_list<FootButton> buttons);

// A line edit named `name` bound to `field` of the editor's current row.
QLineEdit* boundLineEdit(master::MasterEditor& ed, QWidget* parent, const QString& field, const QString& name);

} // namespace dmwindows
