#pragma once

// The bulk translation exchange of the language texts: every Hungarian text
// one per line for an outside translator, and the translated lines read back
// into the English or German column.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TZQuery;

namespace platform::db {
class Connection;
}

namespace settings {

enum class LangTarget { None, Angol, Nemet };

// "Angol" / "Német" (the combo's items); anything else is None.
LangTarget LangTargetFromText(const QString& text);

struct LangTextExport {
    QStringList hungarian;  // one line per row, line breaks removed
    QStringList translated; // the row's current text in the target language
    QList<int> codes;       // `kod` of each line, in the same order
};

// Every row of lang_text in window, object, object type order. None gives an
// empty export.
LangTextExport GenerateLangText(platform::db::Connection& conn, LangTarget target);

// The plain lines of an RTF file; a trailing empty paragraph is no line.
// Throws platform::UserError when the data is not RTF.
QStringList RtfLines(const QByteArray& rtf);

// Writes line i into the target column of the row codes[i], all in one
// transaction. A count mismatch (or no target) writes nothing and throws
// platform::UserError naming both counts; so does a user who is no superuser
// (read from munkatars in the write's transaction). Returns the number of
// rows written.
int LoadLangText(platform::db::Connection& conn, LangTarget target, const QList<int>& codes,
                 const QStringList& lines);

QString LangCountMismatchMessage(int lines, int codes);

// Sets up the editable grid's query over lang_text (window, object, object
// type order; edits posted to the table by its key) without opening it.
void SetUpLangTextQuery(TZQuery& q);

} // namespace settings
