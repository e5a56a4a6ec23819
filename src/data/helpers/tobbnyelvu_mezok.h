#pragma once

// The rows of the multilingual data sheet: which field of a caller's record
// each language of `lang_key` edits.

#include <QtCore/QList>
#include <QtCore/QString>

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db

struct TobbNyelvuMezo {
    QString nyelv;   // the language's name (key_name)
    QString kod;     // its key_code
    QString mezo;    // the field of the record; empty when none fits
    QString hiba;    // the row's text when no field fits
};

// At most this many languages are shown.
constexpr int kTobbNyelvuSorok = 5;

// One row per language of `lang_key` in key_order, at most five. A language
// edits the field prefix + "lang_" + its code; Hungarian ("0000040E") the
// field prefix + "lang_0000040E" when the record has it, else the field
// named by the prefix, else the prefix without its last character
// ("zaradek_" falls back to "zaradek"); when none of them exists the row
// says "magyar mező hiba! (" + prefix + ")".
QList<TobbNyelvuMezo> TobbNyelvuMezok(platform::db::Connection& conn, const platform::db::Dataset& record,
                                      const QString& elotag);
