/*
 * Appends six fields, the user, date and time of creation and of last change, to a window's column
 * list and converts the whole into grid columns.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

// The list is taken by value, so the caller's own copy stays as it was. The result is already
// converted: assign it to the profile's columns directly, without another gridColumns call.
std::vector<platform::ui::GridColumn> withAuditColumns(std::vector<master::ColumnSpec> columns)
{
    columns.push_back({QStringLiteral("c_userid"), QStringLiteral("Rögzítő")});
    columns.push_back({QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")});
    columns.push_back({QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")});
    columns.push_back({QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")});
    columns.push_back({QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")});
    columns.push_back({QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")});
    return master::gridColumns(columns);
}

} // namespace masters
