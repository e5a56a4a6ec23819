/*
 * Builds the grid columns of the group names, setting each name column's width to 400 before the
 * audit columns are added.
 */
#include "masters/rules/master_profiles.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

std::vector<platform::ui::GridColumn> groupNameColumns()
{
    std::vector<master::ColumnSpec> names = master::nameColumns(QStringLiteral("Csoport név"));
    for (master::ColumnSpec& c : names) c.width = 400;
    return masters::withAuditColumns(std::move(names));
}

} // namespace partners
