#pragma once

// The two column actions of the list windows: the column editor on a grid,
// and the store of the window's grid layouts.

class LumaroForm;
class QAction;
class QTableView;

namespace dmwindows {

// The program's column editor on `grid`, modal.
void editGridColumns(QTableView* grid);

// `edit` opens the column editor on `grid`, `save` stores the layouts of
// every grid of `form`; both inside the action boundary.
void wireColumnActions(LumaroForm* form, QAction* edit, QAction* save, QTableView* grid);

// The window actions "OszlopKarbantartas" ("Táblázat oszlopainak
// karbantartása") and "OszlopMentes" ("Táblázat oszlopbeállításainak
// mentése") of `form` into `edit` and `save`, on the context menu of `grid`
// and wired as above.
void gridColumnActions(LumaroForm* form, QTableView* grid, QAction*& edit, QAction*& save);

} // namespace dmwindows
