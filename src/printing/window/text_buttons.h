#pragma once

// The print dialogs' rows of text-only tool buttons, one for each action.

#include <initializer_list>
#include <vector>

class QAction;
class QBoxLayout;
class QToolButton;
class QWidget;

namespace printing {

// A text-only tool button of `owner` for each action, added to `row` in
// order; the buttons, for a dialog that names or styles them further.
std::vector<QToolButton*> addTextButtons(QWidget* owner, QBoxLayout* row, std::initializer_list<QAction*> actions);

} // namespace printing
