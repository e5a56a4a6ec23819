#pragma once

// Pieces the customer windows B share: the bold title panel, a date box,
// the period row and the whole year in it, the ticked warehouses, and the
// box of a list without a warehouse.

#include <QtCore/QList>

#include "analyses/sales/ertekesites_szuro.h"

class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QString;
class QVBoxLayout;
class QWidget;
class TDM;

namespace custom {

// The window's title in bold above its controls.
QLabel* cbCimPanel(QWidget* w, QBoxLayout* into);
// The window `w` named `name` with title `title` (kept above the others
// when `felul`): its main column, the bold title on top, returned.
QVBoxLayout* cbAblak(QWidget* w, const QString& name, const QString& title, bool felul = false);
// A date box (today, "yyyy.MM.dd.", with its calendar) named `name`.
QDateEdit* cbDatum(QWidget* parent, QBoxLayout* into, const char* name);
// A row added to `into`: `felirat`, then the date boxes "DateTimePicker1"
// and "DateTimePicker2" (into `tol` and `ig`). The row returned.
QHBoxLayout* cbIdoszak(QWidget* parent, QBoxLayout* into, const QString& felirat, QDateEdit*& tol, QDateEdit*& ig);
// The rows of a warehouse list (as raktarakFeltolt filled `lista`) that
// are ticked now.
QList<analyses::JeloltSor> cbJeloltRaktarak(const QList<analyses::JeloltSor>& sorok, const QListWidget* lista);
// The current year: its first day to 31 December.
void cbEgeszEv(QDateEdit* tol, QDateEdit* ig);
// The shared "A listához meg kell adni egy raktárat!" box; the focus then
// goes to `fokusz` when given.
void cbRaktarKell(TDM& dm, QWidget* fokusz);

} // namespace custom
