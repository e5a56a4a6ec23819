#pragma once

// Parts the project windows share: the window toolbar (actions on the left,
// the exit and help on the right) and the read-only fields of a project's
// header.

#include <initializer_list>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace crm {

// Two text-only toolbars, "ActionToolBar1" on the left and "ActionToolBar2"
// on the right, in one row.
QHBoxLayout* actionBars(QWidget* owner, std::initializer_list<QAction*> left, std::initializer_list<QAction*> right);

// A read-only line of the header, named `name`.
QLineEdit* headerField(QWidget* owner, const char* name);

} // namespace crm
