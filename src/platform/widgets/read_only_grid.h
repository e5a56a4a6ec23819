#pragma once

// A list over a dataset model that is only read: whole rows selected, sorted
// by a title click, the model's current row following the selection.

#include <utility>
#include <vector>

#include <QtCore/QString>

#include "platform/ui/grid_column.h"

class QTableView;

namespace platform::ui {

class DatasetModel;

// Columns in the order given, each a field and its title.
std::vector<GridColumn> gridColumns(const std::vector<std::pair<QString, QString>>& fieldsAndTitles);

// Puts `model`, showing `columns`, on `view` as a read-only list.
void setReadOnlyGrid(QTableView* view, DatasetModel* model,
                     const std::vector<std::pair<QString, QString>>& columns);

} // namespace platform::ui
