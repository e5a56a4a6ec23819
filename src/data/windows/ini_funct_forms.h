#pragma once

// The common set-up every window follows: the look applied when it is
// shown, its queries opened when shown and closed when closed, and the
// user's column layout of its grids.
//
// Tag rules (ComponentTag): a query whose tag is below 0 or equal to 10 is
// opened and closed by its owner on demand, not with its window; a widget
// whose tag is below 0 keeps its own look; widgets whose tag is over 9999
// form a group that is enabled, disabled, shown or hidden together.

#include <QtCore/QString>

class QObject;
class QWidget;
class QTableView;
class TDM;

namespace platform::db {
class Dataset;
}

namespace IniFunct {

// Each helper that reads or writes what the user keeps (settings, layouts,
// language texts, rights) is given the data module by its caller.

// Applies the current user's theme colours and fonts to the window and all
// its children (and, in multi-language mode, translated captions).
void SetFormAppearance(TDM& dm, QWidget* form);

// "OPEN", "CLOSE" or "REFRESH" on every query owned by `owner` (its QObject
// children, recursively, that are platform::db::Query objects: TZQuery and
// TZReadOnlyQuery; in-memory tables are filled by code and left alone);
// true when all succeeded, or when the main connection is not connected
// (then nothing is done).
bool FormDatasetsAction(TDM& dm, QObject* owner, const QString& action);
// The same for one dataset.
bool DatasetAction(TDM& dm, platform::db::Dataset* query, const QString& action);

// Stores the user's layout (visibility, width, position) of the grid's
// columns; the grid's model is a platform::ui::DatasetModel.
void SaveGridLayout(TDM& dm, const QString& formName, QTableView* grid);
// Restores it; true when at least one stored column setting was found.
bool LoadGridLayout(TDM& dm, const QString& formName, QTableView* grid);

// The tag of a component: widgets and other objects carry it as the dynamic
// property "Tag" (int, default 0); datasets have their own tag.
int ComponentTag(const QObject* component);

// Enables and shows or hides every widget of the form whose tag is over 9999.
void SetTaggedControls(QWidget* form, bool enabled, bool visible);
// Only enables or disables them.
void SetTaggedControlsEnabled(QWidget* form, bool enabled);

} // namespace IniFunct

// ---- added after the first set ------------------------------------------

class QLabel;
class QListWidget;
class QBoxLayout;

namespace IniFunct {

// The stored name of a grid column's layout: the grid's name, its tag in
// decimal and the column's key (e.g. "DBGridMAIN0kod").
QString GridColumnKey(const QTableView* grid, const QString& columnKey);

// The menu item a window was opened for (its rights and layouts are kept
// under it); the menu handler sets it before showing the window.
void SetFormMenuItem(QWidget* form, const QString& menuItem);
QString FormMenuItem(const QWidget* form);

// The program's windows on screen (top-level, visible), in the order they
// were shown first.
QList<QWidget*> OpenForms();
// After a reconnect: closes and opens again the queries of every window on
// screen but the main window.
void ReopenOpenFormsQueries(TDM& dm);
// After a change of user: re-applies the look to every window on screen and
// closes each one (but "MenuForm", "LoginForm" and "AboutBox") whose menu
// item is hidden or disabled for the new user.
void RefreshOpenForms(TDM& dm);

// Copies enabled, left and width of one control to another.
void CopyControlPlacement(const QWidget* from, QWidget* to);

// The window's header strip: a bold label named "PanelFej" with `text`,
// added to `layout`.
QLabel* AddPanelFej(QWidget* form, QBoxLayout* layout, const QString& text);

// Draws attention to a label (a short red flash) and puts `message` into
// its tool tip.
void FlashLabelHint(QLabel* label, const QString& message);

// The incremental search of list windows: for a letter or digit typed on
// the list, the search popup opens with it; on OK the dataset goes to the
// first record whose field starts with the text (any case). True when that
// record's field equals the text exactly. Other keys: false, no popup.
bool ShowKeresesPopup(QChar key, QWidget* form, platform::db::Dataset* dataset, const QString& fieldName);

// Moves the item at `from` (text, data, icon, check state) to `after` + 1;
// nothing when `from` already is `after` + 1.
void MoveListItem(QListWidget* items, int from, int after);

} // namespace IniFunct
