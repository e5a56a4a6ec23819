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

namespace platform::db {
class Dataset;
}

namespace IniFunct {

// Applies the current user's theme colours and fonts to the window and all
// its children (and, in multi-language mode, translated captions).
void SetFormAppearance(QWidget* form);

// "OPEN", "CLOSE" or "REFRESH" on every dataset owned by `owner` (its
// QObject children, recursively); true when all succeeded, or when the main
// connection is not connected (then nothing is done).
bool FormDatasetsAction(QObject* owner, const QString& action);
// The same for one dataset.
bool DatasetAction(platform::db::Dataset* query, const QString& action);

// Stores the user's layout (visibility, width, position) of the grid's
// columns; the grid's model is a platform::ui::DatasetModel.
void SaveGridLayout(const QString& formName, QTableView* grid);
// Restores it; true when at least one stored column setting was found.
bool LoadGridLayout(const QString& formName, QTableView* grid);

// The tag of a component: widgets and other objects carry it as the dynamic
// property "Tag" (int, default 0); datasets have their own tag.
int ComponentTag(const QObject* component);

// Enables and shows or hides every widget of the form whose tag is over 9999.
void SetTaggedControls(QWidget* form, bool enabled, bool visible);
// Only enables or disables them.
void SetTaggedControlsEnabled(QWidget* form, bool enabled);

} // namespace IniFunct
