#pragma once

// The lists of the form filler's data-sheet windows: a read-only query on
// the main connection, opened with a service's statement and values.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "data/windows/master_editor.h"
#include "data/z_query.h"

class LumaroForm;
class QTableView;

namespace tax {

// Sets the statement ($1, $2, ... for `params`) and opens it under the
// hourglass, on `conn` unless the query has a connection of its own.
void openSheetList(platform::db::Connection& conn, TZReadOnlyQuery& q, const QString& sql, const QVariantList& params);

// The list's read-only grid named "DBGrid1" on `model`, with its columns;
// the window keeps the user's layout of it.
QTableView* sheetGrid(LumaroForm& form, platform::ui::DatasetModel* model, const std::vector<master::ColumnSpec>& columns);

} // namespace tax
