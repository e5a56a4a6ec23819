#pragma once

// The lists of the form filler's data-sheet windows: a read-only query on
// the main connection, opened with a service's statement and values.

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "data/z_query.h"

namespace tax {

// Sets the statement ($1, $2, ... for `params`) and opens it under the
// hourglass.
void openSheetList(TZReadOnlyQuery& q, const QString& sql, const QVariantList& params);

} // namespace tax
