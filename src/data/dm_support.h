#pragma once

// Small helpers shared by the data module's look-up, price and stock files:
// reading typed values out of result rows, the language column of a name,
// quiet read steps and saving a statement for debugging.

#include <array>
#include <functional>
#include <utility>

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"

namespace dmsupport {

using platform::Decimal;

// ---- Typed values (null reads as 0 / empty) ---------------------------------------

int toInt(const QVariant& v);
QString toStr(const QVariant& v);
Decimal toDec(const QVariant& v);
QDate toDate(const QVariant& v);

// The value of a cell as toInt/toStr/toDec of Result::value() give it; a
// column of the kind asked is read straight from the server's text, with no
// QVariant between (prices read a dozen cells of every line priced).
int intAt(const platform::db::Result& r, int row, int col);
QString strAt(const platform::db::Result& r, int row, int col);
Decimal decAt(const platform::db::Result& r, int row, int col);
// The column of a name written in the code as ASCII text; a name the
// result lacks is an error. Prices read the same few names of every line
// priced: the column found for a text is kept by the text's address and
// tried first (checked against the result's own column name), so that no
// text is made and no column list scanned per read.
int requireColumn(const platform::db::Result& r, const char* name);
// The same by column name; a name the result lacks is an error.
inline int intAt(const platform::db::Result& r, int row, const char* name)
{
    return intAt(r, row, requireColumn(r, name));
}
inline QString strAt(const platform::db::Result& r, int row, const char* name)
{
    return strAt(r, row, requireColumn(r, name));
}
inline Decimal decAt(const platform::db::Result& r, int row, const char* name)
{
    return decAt(r, row, requireColumn(r, name));
}

// Column of a result by name (case-insensitive); -1 when there is none.
inline int col(const platform::db::Result& r, const char* name) { return r.columnIndex(QLatin1String(name)); }
// Value of a named column; null when the result has no such column.
QVariant field(const platform::db::Result& r, int row, const char* name);

// ---- Language columns ----------------------------------------------------------

// The name column of a language code: "lang_0000040e" for an empty code or
// "0", else "lang_<code>" for the languages the tables carry. Column names
// come only from this fixed list; any other code throws
// std::invalid_argument.
QString langColumn(const QString& code, const char* prefix = "lang_");

// ---- Quiet reads ------------------------------------------------------------------

// Runs a read step whose failure must not stop its caller: false when it
// threw. Inside the caller's transaction the step runs under a savepoint, so
// that its failure does not abort that transaction.
bool tryQuietly(platform::db::Connection& conn, const std::function<void()>& step);

// One read run as tryQuietly runs it, its answer into `out`. Inside the
// caller's transaction the savepoint, the read and the savepoint's release
// go to the server in one exchange; a failed read is undone back to the
// savepoint as tryQuietly undoes it.
bool readQuietly(platform::db::Connection& conn, const QString& sql, const QVariantList& params,
                 platform::db::Result& out);

// ---- Debugging ---------------------------------------------------------------------------

// Saves `sql` as "<queryName>.SQL" in the program's temporary folder when
// the workstation's statement-saving switch (SqlDebug) is on.
void saveSqlWhenDebugging(const QString& queryName, const QString& sql);

} // namespace dmsupport
