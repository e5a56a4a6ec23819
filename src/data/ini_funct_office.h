#pragma once

// Rich texts kept in the database (letter bodies, printed-form templates,
// web-shop texts) are edited outside the program, in LibreOffice Writer:
// the text goes to a file in the temporary folder, Writer is started on it
// and the program waits until its window is closed, then loads the file
// back when its content changed. Writer runs with a profile of the
// program's own, so that it never hands the file to a Writer the user has
// open (which would return at once, before the editing).

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QTextCursor;
class QTextDocument;

namespace platform::db {
class Field;
}

namespace IniFunct {

// The Writer program: "soffice" on the PATH; empty when there is none.
QString OfficeProgram();

// Edits the RTF text of `field` as name + ".rtf". 0: Writer could not be
// started or ended with an error (the field untouched); 1: the text is
// unchanged; 2: it changed and is loaded into the field (its dataset left
// in edit state).
int EditRtfInWordPad(const QString& name, platform::db::Field& field);
// Edits RTF text held in memory: the file lies in a folder of its own under
// the temporary folder, removed afterwards. The same results; on 2 `rtf`
// holds the new text.
int EditRtfBytesInWordPad(const QString& name, QByteArray& rtf);
// Edits the rich text of a control (its document) as name + ".rtf", with
// the indents of the whole text set to 0 first. 0 when Writer could not be
// started or ended with an error; 2 otherwise (the document reloaded).
int EditRichEditInWordPad(const QString& name, QTextDocument& document);
// The page margins of the old external editor: there is no such setting to
// write here. 0 for the margins 0 and 10, -2 for any other.
int SetWordPadOptions(int margin);
// Inserts the rich text of `source` at the selection of `target` (replacing
// it). Raises "Error appending RTF data." when the text cannot be carried
// over.
void AppendRtf(const QTextDocument& source, QTextCursor& target);
// Edits `field` in Writer as an .odt (or .html) document named after
// `name`; an empty field starts from an empty document. -1 when Writer is
// missing (after the message); 2 when `reload` is asked and the content
// changed (loaded into the field, its dataset left in edit state); 1
// otherwise.
int EditBlobInOpenOffice(const QString& name, platform::db::Field& field, bool reload, bool html);
// The working file of EditBlobInOpenOffice: the name with \ / : * ? " | < >
// turned into "_", in the temporary folder, ".html" or ".odt".
QString OfficeFilePath(const QString& name, bool html);

} // namespace IniFunct
