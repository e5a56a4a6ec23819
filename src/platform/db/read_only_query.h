#pragma once

// The set-up of a query that only reads.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {

class Query;

// `q` named `name` (as debug files and tests know it), read-only, its
// statement `lines`.
void readOnlyQuery(Query& q, const QString& name, const QStringList& lines);

} // namespace platform::db
