#pragma once

// Small text helpers every window shares: fields of a separated text, lines,
// accents and punctuation, digests, product-fee clauses, the filter caption of
// list reports and the search condition of the item lists.

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace IniFunct {

// The n-th field (from 1) of `text` split at `separator`. A run of separators
// counts as one, a separator at the very start begins no field, separators
// between single quotes do not split and the quotes are dropped from the
// result; a null separator means a blank. An empty result means there is no such field, so callers read
// fields 1, 2, 3 ... until an empty one comes back. A quoted run is one field:
// in "alfa 'beta gamma'" field 2 is "beta gamma".
QString GetQuotedToken(const QString& text, int n, QChar separator = QLatin1Char(' '));

// á é ő ú ü ö ó í and their capitals become plain vowels; ű and Ű stay.
QString StripAccents(const QString& text);

// Removes . , : ; - _ " + ! % / = ( ) § # < > & @ { } [ ] ? * \ | ÷ and '.
QString StripPunctuation(const QString& text);

// Position (from 1) of the n-th occurrence of `part` counted from the end of
// `text`; 0 when there is none.
int PosFromEnd(const QString& text, const QString& part, int n);

// Appends the pieces of `text` to `list`: every separator ends a piece (an
// empty one too), the rest after the last separator only when not empty.
void SplitToLines(QChar separator, const QString& text, QStringList& list);

// The lines joined; the separator goes before a line only when the text built
// so far is not empty.
QString JoinStrings(const QStringList& list, const QString& separator);

// The list without the lines that are blank after trimming.
QStringList RemoveEmptyLines(const QStringList& list);

// Every line with `oldText` replaced by `newText` (case-sensitive).
QStringList ReplaceInStrings(const QStringList& list, const QString& oldText, const QString& newText);

// The blank-separated words not beginning with "!", joined by blanks.
QString GetUnmarkedWords(const QString& text);
// The words beginning with "!", without it, joined by blanks.
QString GetMarkedWords(const QString& text);

// Writes `text` and a line break into the file at `path`, replacing it
// (UTF-8). Returns false when the file cannot be written.
bool SaveTextToFile(const QString& path, const QString& text);

// SHA-512 of the text's 8-bit (Windows-1250) bytes as 128 upper-case
// hexadecimal digits.
QString Sha512Hex(const QString& text);

// The printed clause of a product-fee code ("01", "02_aa", ...); empty for an
// unknown code.
QString GetTermekdijZaradek(const QString& code);

// The filter caption of a list report: `label` is the caption so far. An
// empty caption becomes `filterWord`; a non-empty `text` is appended, after
// "  *  " when the caption already holds more than the filter word.
QString AddFilterLabelText(const QString& label, const QString& text,
                           const QString& filterWord = QStringLiteral("Szűrő:"));

// A search condition over `field` for the text typed into a filter, with the
// search words passed as bound parameters numbered from `firstParam`.
struct LikeFilter {
    QString condition;   // "" when there is nothing to filter on
    QStringList values;  // the LIKE patterns, in parameter order
};

// Escapes the LIKE wildcards % and _ and the escape character \ of `text`.
QString EscapeLike(const QString& text);

// wholeText: the field begins with the text: " (upper(f) like upper($1)) ".
// Otherwise every blank-separated word (GetQuotedToken, so a quoted run is one
// word) must occur anywhere: "( (upper(f) like upper($1)) AND ...) ", and an
// empty text gives an empty condition. Without upperCase the upper() calls are
// left out. `field` must be a column name, optionally table-qualified; anything
// else throws std::invalid_argument.
LikeFilter BuildLikeFilter(const QString& field, const QString& text, bool upperCase, bool wholeText,
                           int firstParam = 1);

// Format settings for writing dates and numbers into SQL and export texts.
struct FormatSettings {
    QString shortDateFormat;  // QDate::toString format
    QChar dateSeparator;
    QChar decimalSeparator;
};
const FormatSettings& SqlFormatSettings();          // "yyyy-MM-dd", '-', '.'
const FormatSettings& CompactDateFormatSettings();  // "yyyyMMdd"
// Prepares both records; run once at start-up so that no later caller pays
// for building them.
void InitFormatSettings();

} // namespace IniFunct
