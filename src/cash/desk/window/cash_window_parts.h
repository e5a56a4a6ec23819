#pragma once

// Rows the cash windows share.

class QDateEdit;
class QFormLayout;
class QWidget;

namespace cash {

// "Pénzmozgás dátuma:" with its two date boxes "Datum1" and "Datum2"
// (today, "yyyy.MM.dd.", with their calendars) as a row of `f`.
void addPenzmozgasDatuma(QWidget* w, QFormLayout* f, QDateEdit*& datum1, QDateEdit*& datum2);

} // namespace cash
