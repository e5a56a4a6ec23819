#pragma once

// The stored values of the form filler's forms (`_abev`: one row per form,
// its named fields as "name=value" lines): which fields are offered, and the
// sync of the forms and field names with the field-list files of the
// program folder.

#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace tax {

// A named field begins with a lower-case letter: a-z or á é ó ő ö ú ű ü
// (not í).
bool IsNamedField(const QString& name);

// The value lines with every named field of the list that they lack
// appended as "name=", in the reverse order of the list; the lines held
// keep their values and places.
QStringList MergeFieldNames(const QStringList& valueLines, const QStringList& fieldNamesInFileOrder);

// For every field-list file of the program folder's abev/: its form gets a
// row when it has none (forms are never removed), and its named fields are
// merged into the stored values. All in one transaction under an advisory
// lock, so that two workstations syncing at once add each form once.
// Returns the forms whose file was read.
QStringList SyncAbevForms(TDM& dm);

// One form's stored values: its lines, and saving them (CRLF lines).
QStringList AbevValues(TDM& dm, int kod);
void SaveAbevValues(TDM& dm, int kod, const QStringList& lines);

// Deletes a form's row and its values: a superuser's right, checked here
// (platform::UserError otherwise); an audit row names the form. The form
// comes back, empty, at the next sync while its file is there.
QString AbevDeleteQuestion();
// Why the logged user may not delete a form (empty: a superuser may).
QString AbevDeleteRefusal();

// The statement of the forms' list: the forms whose name matches :nev,
// line 3 left for a filter, line 4 the order.
QStringList AbevListSql();
void DeleteAbevForm(TDM& dm, int kod);

} // namespace tax
