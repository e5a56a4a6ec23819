/*
 * Builds the select for the work-sheet statuses flagged as in use, one list entry per SQL line.
 */
#include "documents/entry/session/munkalap_statuszok.h"

namespace documents::entry {

QStringList munkalapStatuszokSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from munkalap_statuszok"),
            QStringLiteral("  where (hasznalatban = 1)"), QStringLiteral("  order by statusz")};
}

} // namespace documents::entry
