/*
 * Holds two viewers of shelf contents. The first lists an item's shelves in a warehouse and,
 * below, the packages on the current shelf; the second lists the shelf rows of one document line.
 * The caller sets the key fields before showing, FormShow resets the order and reads, and
 * FormClose empties grids and keys. A header click changes the window's sort members and runs its
 * query again, so the database does the sorting. In the first window a change of the current cell
 * also reloads the packages.
 */
#include "planning/shelves/window/tetel_raktar_polcrendszer_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/windows/action_bar.h"
#include "planning/shelves/polc_adatok.h"
#include "platform/db/result.h"

using platform::db::Result;

namespace planning::shelves {

namespace {

// Formats by the result's column name: mennyiseg as a number with a decimal comma, polc_cim
// unchanged, and every other column as a date and time. A query that gains another text column
// therefore needs a branch of its own here.
QString cell(const Result& r, int row, int col)
{
    // Null gives an empty cell, for example where a package has no expiry time.
    if (r.isNull(row, col)) return {};
    const QString t = r.asString(row, col);
    // Quantities and times as the user reads them.
    if (r.columnName(col) == QLatin1String("mennyiseg")) return r.asDecimal(row, col).toString(2).replace(u'.', u',');
    if (r.columnName(col) != QLatin1String("polc_cim")) return r.asDateTime(row, col).toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
    return t;
}

// The list holds result column indexes in grid order: entry c fills grid column c. Setting the row
// count first makes room for the items and drops surplus rows of a longer earlier result.
void fill(QTableWidget* grid, const Result& r, const QList<int>& columns)
{
    grid->setRowCount(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i)
        for (int c = 0; c < columns.size(); ++c) grid->setItem(i, c, new QTableWidgetItem(cell(r, i, columns[c])));
}

// The order of the clicked column: a second click on it reverses. Columns
// come from the grid's fixed list, never from outside.
void sortable(QTableWidget* grid, const QStringList& fields, int& column, bool& asc, const std::function<void()>& reread)
{
    // The sort column and direction are captured by reference, so they must live as long as the
    // grid can send clicks; both windows pass their own members. The field list and the callback
    // are copied. Of the field list only the length is used, to bound the index.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [&column, &asc, fields, reread](int c) {
        if (c < 0 || c >= fields.size()) return;
        // Compares with the old column, so it has to run before the next line overwrites it. From
        // column 0 ascending, a click on 0 gives descending, and a click on 1 then gives
        // ascending.
        asc = c == column ? !asc : true;
        column = c;
        reread();
    });
}

} // namespace

Ttetel_raktar_polcrendszerForm::Ttetel_raktar_polcrendszerForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("tetel_raktar_polcrendszerForm"));
    setWindowTitle(QStringLiteral("Raktári polcrendszer"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* v = new QVBoxLayout(this);
    Label_tetel = new QLabel(this);
    Label_tetel->setObjectName(QStringLiteral("Label_tetel"));
    Label_raktar = new QLabel(this);
    Label_raktar->setObjectName(QStringLiteral("Label_raktar"));
    v->addWidget(Label_tetel);
    v->addWidget(Label_raktar);
    EgyediDBGrid = new QTableWidget(0, 2, this);
    EgyediDBGrid->setObjectName(QStringLiteral("EgyediDBGrid"));
    EgyediDBGrid->setHorizontalHeaderLabels({QStringLiteral("Polccím"), QStringLiteral("Mennyiség")});
    EgyediDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EgyediDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CsomagGrid = new QTableWidget(0, 4, this);
    CsomagGrid->setObjectName(QStringLiteral("CsomagGrid"));
    CsomagGrid->setHorizontalHeaderLabels({QStringLiteral("Mennyiség"), QStringLiteral("Létrejött"), QStringLiteral("Módosult"),
                                           QStringLiteral("Lejárat")});
    CsomagGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(EgyediDBGrid, 1);
    v->addWidget(CsomagGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QAction* a : {Frissit, Kilepes}) buttons->addWidget(dmwindows::actionPushButton(a, this));
    v->addLayout(buttons);
    connect(Frissit, &QAction::triggered, this, &Ttetel_raktar_polcrendszerForm::FrissitExecute);
    connect(Kilepes, &QAction::triggered, this, &QDialog::close);
    // Fires on a move to another column of the same row too, which just reads the same shelf's
    // packages again.
    connect(EgyediDBGrid, &QTableWidget::currentCellChanged, this, [this] { csomagok(); });
    sortable(EgyediDBGrid, {QStringLiteral("polc_cim"), QStringLiteral("mennyiseg")}, m_sortColumn, m_asc,
             [this] { FrissitExecute(); });
    FormCreate();
}

void Ttetel_raktar_polcrendszerForm::FormShow()
{
    TDM& dm = m_dm;
    TTetelInfo t;
    lookupsOf(dm).GetTetelInfo(TetelKod, QString(), QString(), QString(), t);
    Label_tetel->setText(QStringLiteral("%1 (%2)").arg(t.nev).arg(TetelKod));
    TRaktarInfo r;
    lookupsOf(dm).GetRaktarInfo(RaktarKod, r);
    Label_raktar->setText(QStringLiteral("Raktár: ") + r.nev);
    // Each showing starts by shelf address, ascending, whatever order was clicked last time.
    m_sortColumn = 0;
    m_asc = true;
    FrissitExecute();
}

void Ttetel_raktar_polcrendszerForm::FormClose()
{
    // The shelf grid is emptied before the package grid, because a change of its current cell runs
    // csomagok, which writes to the package grid. The keys are reset last.
    EgyediDBGrid->setRowCount(0);
    CsomagGrid->setRowCount(0);
    TetelKod = 0;
    RaktarKod = 0;
}

void Ttetel_raktar_polcrendszerForm::FrissitExecute()
{
    // Column 1 orders by quantity; otherwise the order is by shelf address.
    const Result r = tetelPolcok(mainConnectionOf(m_dm), TetelKod, RaktarKod, m_sortColumn == 1, m_asc);
    {
        // Keeps currentCellChanged from running csomagok while the rows are only partly rewritten.
        // The block ends with this scope, before the first row is selected.
        const QSignalBlocker block(EgyediDBGrid);
        fill(EgyediDBGrid, r, {0, 1});
    }
    if (EgyediDBGrid->rowCount() > 0) EgyediDBGrid->setCurrentCell(0, 0);
    // Called directly because selecting cell 0,0 sends no signal when it is already current, and
    // an empty list selects nothing. Without it the packages of an earlier read could stay on
    // screen.
    csomagok();
}

void Ttetel_raktar_polcrendszerForm::csomagok()
{
    const int row = EgyediDBGrid->currentRow();
    // No current row or no item in it means no shelf, so the package grid is emptied and no query
    // runs.
    if (row < 0 || !EgyediDBGrid->item(row, 0)) {
        CsomagGrid->setRowCount(0);
        return;
    }
    // The shelf is looked up by the text in its cell. This works because cell() passes polc_cim
    // through unformatted; decorating the address there would break the lookup.
    const Result r = polcCsomagok(mainConnectionOf(m_dm), TetelKod, RaktarKod, EgyediDBGrid->item(row, 0)->text());
    fill(CsomagGrid, r, {0, 1, 2, 3});
}

Tratkar_mozgas_polcrendszerForm::Tratkar_mozgas_polcrendszerForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    // Its grid layout is the item shelf viewer's: the same two columns.
    setObjectName(QStringLiteral("tetel_raktar_polcrendszerForm"));
    setWindowTitle(QStringLiteral("Raktári polcrendszer"));
    auto* v = new QVBoxLayout(this);
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Polc"), QStringLiteral("Mennyiség")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(Grid);
    // The order of the fields matters: Frissites takes column 1 as the quantity.
    sortable(Grid, {QStringLiteral("polc_cim"), QStringLiteral("mennyiseg")}, m_sortColumn, m_asc, [this] { Frissites(); });
    FormCreate();
}

void Tratkar_mozgas_polcrendszerForm::FormShow()
{
    m_sortColumn = 0;
    m_asc = true;
    Frissites();
}

void Tratkar_mozgas_polcrendszerForm::FormClose()
{
    Grid->setRowCount(0);
    // Zeroed so that the line of this showing does not carry over; the caller sets it again before
    // the next one.
    RmKod = 0;
}

// Needs no signal block, unlike FrissitExecute above, since nothing here listens to the grid's
// current cell.
void Tratkar_mozgas_polcrendszerForm::Frissites()
{
    const Result r = mozgasPolcok(mainConnectionOf(m_dm), RmKod, m_sortColumn == 1, m_asc);
    fill(Grid, r, {0, 1});
}

} // namespace planning::shelves
