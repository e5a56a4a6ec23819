/*
 * Sets a caller-owned query up for reading; opening it is left to the caller.
 */
#include "platform/db/read_only_query.h"

#include "platform/db/query.h"

namespace platform::db {

void readOnlyQuery(Query& q, const QString& name, const QStringList& lines)
{
    q.setName(name);
    q.setReadOnly(true);
    q.sql().setLines(lines);
}

} // namespace platform::db
