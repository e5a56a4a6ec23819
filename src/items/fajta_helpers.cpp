/*
 * Builds the widget pieces of a category level and the head of a data sheet, and reads language
 * texts and single cell values. A level's column comes first, then its grid, and the model is
 * attached to the grid last. No state is kept here: the widgets belong to their Qt parents, and
 * the returned structs only point at them.
 */
#include "items/fajta_helpers.h"

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/lang_service.h"
#include "platform/widgets/dataset_model.h"

namespace fajta {

QString langText(TDM& dm, const QString& key, const QString& def)
{
    QString text = def;
    langOf(dm).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

// Maps a view row to a dataset record. A row being inserted is shown but takes up no record
// number, so rows below it shift by one: with the insert at row 2, row 2 reads the field's current
// value, row 3 reads record 2 and row 1 stays record 1. Without a dataset or a usable field the
// result is nullopt.
std::optional<QVariant> sorErtek(const platform::ui::DatasetModel& model, int row, const QString& field)
{
    platform::db::Dataset* ds = model.dataset();
    const platform::db::Field* f = ds ? ds->findField(field) : nullptr;
    if (!f || f->index() < 0) return std::nullopt;
    const int inserting = model.insertingRow();
    if (inserting >= 0 && row == inserting) return f->value();
    return ds->valueAt(inserting >= 0 && row > inserting ? row - 1 : row, f->index());
}

SzintOszlop szintOszlop(int n, QWidget* host, const QString& fej)
{
    const QString num = QString::number(n);
    SzintOszlop o;
    o.keret = new QFrame(host);
    o.keret->setObjectName(QStringLiteral("PanelSzint") + num);
    o.lay = new QVBoxLayout(o.keret);
    o.lay->setContentsMargins(1, 1, 1, 1);
    o.fej = new QLabel(fej, o.keret);
    o.fej->setObjectName(QStringLiteral("PanelFej") + num);
    o.fej->setAlignment(Qt::AlignCenter);
    o.lay->addWidget(o.fej);
    // The host must already have a layout.
    host->layout()->addWidget(o.keret);
    return o;
}

QTableView* szintRacs(int n, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid") + QString::number(n));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

void szintRacsModell(QTableView* grid, platform::ui::DatasetModel* model, QObject* filter)
{
    grid->setModel(model);
    model->attachHeader(grid->horizontalHeader());
    // Must follow setModel, which gives the grid a new selection model.
    model->followCurrent(grid->selectionModel());
    grid->installEventFilter(filter);
}

AdatlapFej adatlapFej(QWidget* w, QVBoxLayout* root, QAction* rogzites, QAction* kilepes)
{
    auto* bar = new QToolBar(w);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(rogzites);
    bar->addAction(kilepes);
    root->addWidget(bar);
    // Created without a parent and not added to root, so the caller has to place it.
    auto* form = new QFormLayout;
    auto* nev = new QLineEdit(w);
    nev->setObjectName(QStringLiteral("DBEdit_nev"));
    nev->setReadOnly(true);
    form->addRow(QStringLiteral("Fajta megnevezése:"), nev);
    return {form, nev};
}

} // namespace fajta
