#pragma once

// Pieces the register windows with a header grid over a line grid share:
// their action table, the column editor and layout saving of both grids,
// a read-only grid with its model and context menu, and the header grid's
// sort by a click on a column title.

#include <functional>
#include <initializer_list>

#include <QtCore/QMap>
#include <QtCore/QString>

#include "platform/ui/grid_column.h"

class QAction;
class QKeyEvent;
class QMenu;
class QTableView;
class QWidget;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DatasetModel;
}

namespace dmwindows {

struct AkcioLeiras {
    const char* name;
    const char* caption; // UTF-8
};

// One action per entry on `host` (object name and caption), kept in `into`
// by name; "Segitseg", when among them, answers F1.
void akciok(QWidget* host, std::initializer_list<AkcioLeiras> leirasok, QMap<QString, QAction*>& into);

// "OszlopKarbantartas" and "OszlopMentes" for the header grid `fej`,
// "OszlopKarbantartas2" and "OszlopMentes2" for the line grid `tetel`: the
// column editor, and the layout saved by `mentes`.
void oszlopAkciok(QWidget* host, const QMap<QString, QAction*>& akciok, QTableView* fej, QTableView* tetel,
                  const std::function<void(QTableView*)>& mentes);

// A grid column: its field, title and display format.
platform::ui::GridColumn racsOszlop(const char* field, const QString& title = {}, const QString& format = {});

// A read-only grid selecting whole rows with a context menu of its own,
// named `name`.
QTableView* racs(QWidget* host, const char* name);
// The same grid selecting a single row, without row titles: a list's main
// grid.
QTableView* egySorosRacs(QWidget* host, const char* name);
// `model` (its titled columns only) shown in `grid`, its current row
// following the grid's.
void modelBe(QTableView* grid, platform::ui::DatasetModel* model);
// The grid's context menu: the named actions of `akciok` in order.
QMenu* racsMenu(QWidget* host, QTableView* grid, const QMap<QString, QAction*>& akciok,
                std::initializer_list<const char*> nevek);

// A click on a column title of `grid` asks `rendez` to sort by its field;
// when it does, the title shows the direction `csokkeno` gives and `utana`
// runs.
void fejRendezes(QWidget* host, QTableView* grid, platform::ui::DatasetModel* model,
                 const std::function<bool(const QString& mezo)>& rendez, const std::function<bool()>& csokkeno,
                 const std::function<void()>& utana);

// A letter or digit typed on a list (without Ctrl or Alt) opens the search
// on `mezo` of `ds`; whether the key was one.
bool gepelesKereses(QWidget* host, QKeyEvent* k, platform::db::Dataset* ds, const QString& mezo);

} // namespace dmwindows
