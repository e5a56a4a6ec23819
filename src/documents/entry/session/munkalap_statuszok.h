#pragma once

// The statement of the work-sheet status dialog's list: the statuses in use,
// by name.

#include <QtCore/QStringList>

namespace documents::entry {

QStringList munkalapStatuszokSql();

} // namespace documents::entry
