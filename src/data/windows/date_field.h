#pragma once

// The date edit the windows build again and again: the calendar popup and
// the "yyyy.MM.dd." display, bare or bound to a field of a dataset.

#include <QtCore/QDate>
#include <QtCore/QString>

class QDateEdit;
class QWidget;

namespace platform::db {
class Dataset;
}

namespace dmwindows {

// An empty date (the edit's special text at its lowest date) opens its
// calendar on the current month, and a date typed into it is read as typed
// (from today's date, all of it replaced). dateField does it for its edits.
void emptyDateStartsToday(QDateEdit* edit);

// A date edit named `name`, at `date` when that is valid (otherwise at the
// edit's own start).
QDateEdit* dateField(QWidget* parent, const QString& name, const QDate& date = QDate());

// The same bound to `field` of `dataset`.
QDateEdit* boundDateField(QWidget* parent, const QString& name, platform::db::Dataset* dataset, const QString& field);

} // namespace dmwindows
