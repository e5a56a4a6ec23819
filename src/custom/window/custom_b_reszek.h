#pragma once

// Pieces the customer windows B share: the bold title panel, a date box,
// and the box of a list without a warehouse.

class QBoxLayout;
class QDateEdit;
class QLabel;
class QWidget;
class TDM;

namespace custom {

// The window's title in bold above its controls.
QLabel* cbCimPanel(QWidget* w, QBoxLayout* into);
// A date box (today, "yyyy.MM.dd.", with its calendar) named `name`.
QDateEdit* cbDatum(QWidget* parent, QBoxLayout* into, const char* name);
// The shared "A listához meg kell adni egy raktárat!" box; the focus then
// goes to `fokusz` when given.
void cbRaktarKell(TDM& dm, QWidget* fokusz);

} // namespace custom
