#pragma once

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
QString bindNamedParameters(const QString& sql, QStringList& names);

} // namespace platform::db
