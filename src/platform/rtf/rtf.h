#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QTextDocument;

namespace platform::rtf {

// Reads RTF into a QTextDocument: fonts, sizes, bold/italic/underline/
// strike-out, super- and subscript, text and background colours,
// paragraphs with alignment, indents, spacing and tab stops, line breaks,
// simple tables, and characters as \'xx (in the document's or the font's
// code page; 1250 and 1252 are known) or \uN. Pictures, fields and other
// destinations are skipped. Returns false (document left empty) when the
// data is not RTF.
bool readRtf(const QByteArray& rtf, QTextDocument& doc, QString* error = nullptr);

// Writes a QTextDocument as RTF (code page 1250; characters outside it as
// \uN), with the same features the reader knows.
QByteArray writeRtf(const QTextDocument& doc);

// Text in RTF's own escapes: \\ \{ \}, tab, line break, code-page 1250
// bytes as \'xx, other characters as \uN? (for writers of RTF).
QByteArray rtfEscape(const QString& text);

// Plain text of an RTF document (paragraphs joined by '\n').
QString rtfToPlainText(const QByteArray& rtf);

} // namespace platform::rtf
