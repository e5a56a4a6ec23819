#pragma once

// Pieces the customer windows B share: the bold title panel, a date box,
// the period row and the whole year in it, and the box of a list without a warehouse.

class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;
class TDM;

namespace custom {

// The window's title in bold above its controls.
QLabel* cbCimPanel(QWidget* w, QBoxLayout* into);
// A date box (today, "yyyy.MM.dd.", with its calendar) named `name`.
QDateEdit* cbDatum(QWidget* parent, QBoxLayout* into, const char* name);
// A row added to `into`: `felirat`, then the date boxes "DateTimePicker1"
// and "DateTimePicker2" (into `tol` and `ig`). The row returned.
QHBoxLayout* cbIdoszak(QWidget* parent, QBoxLayout* into, const QString& felirat, QDateEdit*& tol, QDateEdit*& ig);
// The current year: its first day to 31 December.
void cbEgeszEv(QDateEdit* tol, QDateEdit* ig);
// The shared "A listához meg kell adni egy raktárat!" box; the focus then
// goes to `fokusz` when given.
void cbRaktarKell(TDM& dm, QWidget* fokusz);

} // namespace custom
