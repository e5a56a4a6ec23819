/*
 * Turns field and title pairs into grid columns and sets up a table view to show a dataset model
 * without editing. The view must already have its model before its selection can be followed.
 */
#include "platform/widgets/read_only_grid.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "platform/widgets/dataset_model.h"

namespace platform::ui {

std::vector<GridColumn> gridColumns(const std::vector<std::pair<QString, QString>>& fieldsAndTitles)
{
    std::vector<GridColumn> cols;
    cols.reserve(fieldsAndTitles.size());
    int pos = 0;
    for (const auto& [field, title] : fieldsAndTitles) {
        GridColumn c;
        c.fieldName = field;
        c.title = title;
        // Positions count from 0 in the order of the pairs.
        c.position = pos++;
        cols.push_back(c);
    }
    return cols;
}

void setReadOnlyGrid(QTableView* view, DatasetModel* model,
                     const std::vector<std::pair<QString, QString>>& columns)
{
    model->setColumns(gridColumns(columns));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    model->attachHeader(view->horizontalHeader());
    // setModel gives the view a new selection model, so asking for it any earlier would follow the
    // wrong one.
    model->followCurrent(view->selectionModel());
}

} // namespace platform::ui
