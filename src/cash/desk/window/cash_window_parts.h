#pragma once

// Rows the cash windows share.

class QAction;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace cash {

// "Pénzmozgás dátuma:" with its two date boxes "Datum1" and "Datum2"
// (today, "yyyy.MM.dd.", with their calendars) as a row of `f`.
void addPenzmozgasDatuma(QWidget* w, QFormLayout* f, QDateEdit*& datum1, QDateEdit*& datum2);

// A push button for the window action `a` at the end of `row`: the action's
// caption, named its name + "Button"; pressing it triggers the action. With
// `followsEnabled` it is enabled and disabled with the action.
QPushButton* addActionButton(QWidget* w, QHBoxLayout* row, QAction* a, bool followsEnabled = false);

} // namespace cash
