/*
 * Opens a list query with positional values and builds the grid that displays it. The caller owns
 * the query and the model; the grid belongs to the form as its Qt child.
 */
#include "tax/window/sheet_list.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "data/windows/lumaro_form.h"
#include "platform/widgets/dataset_model.h"

namespace tax {

void openSheetList(platform::db::Connection& conn, TZReadOnlyQuery& q, const QString& sql, const QVariantList& params)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out, also when opening the query throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (!q.connection()) q.setConnection(&conn);
    q.close();
    q.sql().setLines(sql.split(u'\n'));
    q.clearParams();
    // Parameters count from 1 and the list from 0, so params[0] becomes $1.
    for (int i = 0; i < params.size(); ++i) q.setParam(i + 1, params[i]);
    q.open();
}

QTableView* sheetGrid(LumaroForm& form, platform::ui::DatasetModel* model, const std::vector<master::ColumnSpec>& columns)
{
    auto* grid = new QTableView(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    model->setColumns(master::gridColumns(columns));
    grid->setModel(model);
    model->attachHeader(grid->horizontalHeader());
    form.AddLayoutGrid(grid);
    return grid;
}

} // namespace tax
