#pragma once

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {

// Escapes \, % and _ so that `text` matches itself literally in LIKE/ILIKE
// (PostgreSQL's default escape character is the backslash). Add the
// wildcards around the result yourself: likePattern(t) + "%".
QString likePattern(const QString& text);

// An identifier (table or column, optionally schema-qualified "s.t") from the
// program's own code, checked against [A-Za-z_][A-Za-z0-9_]* per part and
// returned double-quoted. Throws DbError on anything else, so a name built
// from data can never reach the SQL text.
QString quoteIdentifier(const QString& name);

// SQL text with named parameters (":name") rewritten to $1, $2, ... for
// the server. Strings, quoted identifiers, comments, dollar quotes and "::"
// casts are left alone; existing "$n" parameters are kept and the named
// ones numbered after them. `names` receives the parameter names in $-order
// (lower case; one entry per distinct name).
// `highestNumbered` (when given) receives the highest "$n" of the text.
QString bindNamedParameters(const QString& sql, QStringList& names, int* highestNumbered = nullptr);

// A parameter mark in UTF-8 SQL text: "$n" (number > 0) or ":name" (number
// 0, name as written). Marks inside strings, quoted identifiers, comments and
// dollar quotes are not parameters.
struct ParameterMark {
    int offset = 0; // byte offset of the '$' or ':'
    int length = 0; // bytes of the whole mark
    int number = 0;
    QByteArray name;
};
std::vector<ParameterMark> parameterMarks(const QByteArray& sql);

// True when the statement compares a parameter in a way whose best plan
// depends on its value: a pattern match (LIKE, ILIKE, SIMILAR TO, ~) or a
// range (<, <=, >, >=, BETWEEN) with a parameter in one of its operands. A plan made once without the values (the
// server's generic plan of a prepared statement) cannot use an index for
// "nev LIKE $1" and guesses every range alike, so such statements are
// planned with their values each time. Strings, quoted identifiers and
// comments do not count.
bool planDependsOnValues(const QByteArray& sql);

// The text with every "$n" whose value is null replaced by the literal NULL
// and the other marks renumbered densely in their order; `keep[n-1]` tells
// whether parameter n stays bound. Used because a NULL carries no type, so
// the server cannot deduce one from a filter like "$1 IS NULL OR v = $1".
QByteArray inlineNullParameters(const QByteArray& sql, const std::vector<bool>& keep);

} // namespace platform::db
