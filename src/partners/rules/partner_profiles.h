#pragma once

// The profiles of the partner master's tables on the master editor: the
// partner list, the discounts, the partner relations and the partner groups
// with their templates and campaigns, without any widget.

#include <vector>

#include "data/windows/rules/master_editor.h"

namespace partners {

master::MasterProfile partnerListProfile();
master::MasterProfile kedvezmenyProfile();
master::MasterProfile partnerKapcsolatProfile();
// The printed list of a partner's relations (:partner_kod): partner and
// related partner by name, with the relation's type.
QStringList partnerKapcsolatListaSql();
master::MasterProfile partnerCsoportProfile();
master::MasterProfile partnerCsoportSablonProfile();
master::MasterProfile kampanyProfile();

// The list columns of groups and templates: the three names and the audit
// stamps.
std::vector<platform::ui::GridColumn> groupNameColumns();

} // namespace partners
