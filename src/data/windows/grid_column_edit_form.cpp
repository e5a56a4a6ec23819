/*
 * Edits which columns a grid shows and in what order. Fill copies the columns of the grid's model
 * into a checkable list, where a row's number is the column's index. A tick, a drop or a button
 * changes a copy of the columns, which is then set back on the model. While the code itself
 * changes the list, m_filling is raised so that the list's signals are not taken for the user's
 * actions. AktivTablazat has to be set before the window shows, since showing it fills the list.
 */
#include "data/windows/grid_column_edit_form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "platform/widgets/dataset_model.h"

using platform::ui::DatasetModel;
using platform::ui::GridColumn;

namespace {

DatasetModel* modelOf(QTableView* grid)
{
    // Null without a grid or with a model of another kind; the methods that change columns then do
    // nothing.
    return grid ? qobject_cast<DatasetModel*>(grid->model()) : nullptr;
}

// The grid's columns in their order, numbered anew.
void storeColumns(DatasetModel* model, std::vector<GridColumn> columns)
{
    for (size_t i = 0; i < columns.size(); ++i) columns[i].position = int(i);
    model->setColumns(std::move(columns));
}

// Moves one column of the grid; false when there is nothing to move.
bool moveGridColumn(DatasetModel* model, int from, int to)
{
    if (!model) return false;
    std::vector<GridColumn> columns = model->columns();
    if (from < 0 || from >= int(columns.size()) || to < 0 || to >= int(columns.size()) || from == to) return false;
    GridColumn moved = columns[size_t(from)];
    // `to` is the column's place in the finished order: moving 0 to 2 in A B C D leaves B C D, and
    // inserting at 2 gives B C A D.
    columns.erase(columns.begin() + from);
    columns.insert(columns.begin() + to, moved);
    storeColumns(model, std::move(columns));
    return true;
}

QString titleOf(DatasetModel* model, const GridColumn& c)
{
    // The column's own title comes first, then the field's display label, then the bare field
    // name.
    if (!c.title.isEmpty()) return c.title;
    if (model->dataset())
        if (auto* f = model->dataset()->findField(c.fieldName)) return f->displayLabel();
    return c.fieldName;
}

} // namespace

TGridColumnEditForm::TGridColumnEditForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GridColumnEditForm"));
    setWindowTitle(QStringLiteral("Táblázat oszlopai"));
    CheckListBox = new QListWidget(this);
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    CheckListBox->setDragDropMode(QAbstractItemView::InternalMove);
    CheckListBox->setDefaultDropAction(Qt::MoveAction);
    MindenKijelolese = new QPushButton(QStringLiteral("Mindet kijelöl"), this);
    MindenKijelolese->setObjectName(QStringLiteral("MindenKijelolese"));
    MindenKijelolesTorlese = new QPushButton(QStringLiteral("Minden kijelölést töröl"), this);
    MindenKijelolesTorlese->setObjectName(QStringLiteral("MindenKijelolesTorlese"));
    Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MindenKijelolese);
    buttons->addWidget(MindenKijelolesTorlese);
    buttons->addStretch();
    buttons->addWidget(Kilepes);
    auto* l = new QVBoxLayout(this);
    l->addWidget(CheckListBox, 1);
    l->addLayout(buttons);
    connect(MindenKijelolese, &QPushButton::clicked, this, [this] { SetAllVisible(true); });
    connect(MindenKijelolesTorlese, &QPushButton::clicked, this, [this] { SetAllVisible(false); });
    connect(Kilepes, &QPushButton::clicked, this, &QDialog::accept);
    connect(CheckListBox, &QListWidget::itemChanged, this, &TGridColumnEditForm::itemChanged);
    // A drop inside the list moves the grid's column the same way.
    connect(CheckListBox->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (m_filling) return;
                // Qt gives the target row as counted before the line is taken out: dragging row 0
                // behind row 2 reports 3, which is column place 2. A move upwards needs no
                // correction.
                moveGridColumn(modelOf(AktivTablazat), start, row > start ? row - 1 : row);
            });
    resize(320, 420);
}

void TGridColumnEditForm::Fill()
{
    // Adding items and setting their ticks can emit itemChanged, which would write back to the
    // grid while the list is half filled.
    m_filling = true;
    CheckListBox->clear();
    if (DatasetModel* model = modelOf(AktivTablazat))
        for (const GridColumn& c : model->columns()) {
            auto* item = new QListWidgetItem(titleOf(model, c), CheckListBox);
            // Without the drop flag a line cannot be dropped onto another one, just between lines.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
            item->setData(Qt::UserRole, c.layoutKey());
        }
    m_filling = false;
}

void TGridColumnEditForm::showEvent(QShowEvent* e)
{
    Fill();
    QDialog::showEvent(e);
}

void TGridColumnEditForm::itemChanged(QListWidgetItem* item)
{
    if (m_filling) return;
    SetColumnVisible(CheckListBox->row(item), item->checkState() == Qt::Checked);
}

void TGridColumnEditForm::SetColumnVisible(int index, bool visible)
{
    DatasetModel* model = modelOf(AktivTablazat);
    if (!model) return;
    std::vector<GridColumn> columns = model->columns();
    // A state that is already right ends here, so the grid is not given its columns again for
    // nothing.
    if (index < 0 || index >= int(columns.size()) || columns[size_t(index)].visible == visible) return;
    columns[size_t(index)].visible = visible;
    storeColumns(model, std::move(columns));
    // Brings the tick in line when the call came from code; after a user's click it already
    // matches.
    if (QListWidgetItem* item = CheckListBox->item(index)) {
        m_filling = true;
        item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
}

void TGridColumnEditForm::SetAllVisible(bool visible)
{
    DatasetModel* model = modelOf(AktivTablazat);
    if (!model) return;
    std::vector<GridColumn> columns = model->columns();
    // All columns are changed in one copy, so the model is set once and not once per column.
    for (GridColumn& c : columns) c.visible = visible;
    storeColumns(model, std::move(columns));
    m_filling = true;
    for (int i = 0; i < CheckListBox->count(); ++i)
        CheckListBox->item(i)->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void TGridColumnEditForm::MoveColumn(int from, int to)
{
    // The grid moves first and the list follows if that worked, so a refused move leaves both as
    // they were.
    if (!moveGridColumn(modelOf(AktivTablazat), from, to)) return;
    m_filling = true;
    // Taking the item out and putting it in at `to` follows the same counting as the move in the
    // grid.
    QListWidgetItem* item = CheckListBox->takeItem(from);
    if (item) CheckListBox->insertItem(to, item);
    m_filling = false;
}

TGridColumnEditForm& GridColumnEditForm()
{
    // Never deleted, so no widget is destroyed after the application object at exit.
    static TGridColumnEditForm* form = new TGridColumnEditForm();
    return *form;
}
