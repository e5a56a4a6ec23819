#pragma once

// Small helpers shared by the data module's look-up, price and stock files:
// reading typed values out of result rows, the language column of a name,
// the caller's transaction, quiet sub-steps, the message box, language
// texts and the workstation settings the look-ups read.
//
// Several of these stand in for services that other parts of the data module
// provide; each such stand-in is one function marked "stand-in" so that it
// can be pointed at the real service in one place.

#include <array>
#include <functional>
#include <utility>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QMessageBox>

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

inline int intAt(const platform::db::Result& r, int row, int col) { return toInt(r.value(row, col)); }
inline QString strAt(const platform::db::Result& r, int row, int col) { return toStr(r.value(row, col)); }
inline Decimal decAt(const platform::db::Result& r, int row, int col) { return toDec(r.value(row, col)); }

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

// ---- Transactions ----------------------------------------------------------------

// Joins the caller's open transaction or, when none is open, begins one that
// commit() commits; a transaction begun here is rolled back unless
// committed. The caller's transaction is never ended here.
// Stand-in for the database layer's join-or-begin transaction.
class JoinedTransaction {
public:
    explicit JoinedTransaction(platform::db::Connection& conn);
    ~JoinedTransaction();
    JoinedTransaction(const JoinedTransaction&) = delete;
    JoinedTransaction& operator=(const JoinedTransaction&) = delete;
    void commit();
    bool ownsTransaction() const { return m_own; }

private:
    platform::db::Connection& m_conn;
    bool m_own = false;
};

// Runs `step`; when it throws, its work is undone and false is returned.
// Inside an open transaction the step runs under a savepoint, so that its
// failure does not abort the caller's transaction.
// Stand-in for the database layer's savepoint-guarded try.
bool tryQuietly(platform::db::Connection& conn, const std::function<void()>& step);

// ---- Boxes and texts -------------------------------------------------------------------

using BoxHandler = std::function<void(const QString& text, const QString& caption)>;
// Shows an information box. Stand-in for the program's message-box service.
void showBox(const QString& text, const QString& caption);
// Tests answer the boxes; returns the previous handler.
BoxHandler setBoxHandler(BoxHandler handler);
// The application title followed by " dialog".
QString dialogCaption();

// The language text of `key` on window "All", `defaultText` for Hungarian.
// Stand-in for the data module's language texts.
QString langText(const QString& key, const QString& defaultText);

// ---- Workstation settings --------------------------------------------------------------

// The placeholder ("< üres >") category code of each level 1..6, the
// statement-saving switch and the logged user's login name. Stand-in for the
// settings record.
struct LookupSettings {
    std::array<int, 6> uresFajtaKod{};
    int sqlDebug = 0;
    QString userId;
};
LookupSettings& settings();

// Saves `sql` as "<queryName>.SQL" in the program's temporary folder when
// the statement-saving switch is on.
void saveSqlWhenDebugging(const QString& queryName, const QString& sql);

} // namespace dmsupport
