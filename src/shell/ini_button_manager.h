#pragma once

// The quick-start toolbar under the menu bar: per user, stored in _buttons,
// rebuilt at every login. A button runs its menu item through the main
// window's dispatcher, so a button never opens what the user may not see.

#include <functional>
#include <vector>

#include <QtCore/QString>
#include <QtGui/QIcon>

class QToolBar;
class TMenuForm;

namespace Ini_ButtonManager {

struct TButtonEntry {
    QString caption;  // "|" for a separator
    QString menuItem; // "" for none
    int icon = 0;
};

// The button list of the run (program-wide).
std::vector<TButtonEntry>& ButtonList();

// ImageList5: the fixed list of 32x32 icons a stored iconno indexes. The
// pictures come from the Adwaita icon theme, so a number shows the same
// picture on every machine.
const std::vector<QIcon>& ImageList5();
int ImageCount();
QIcon Image(int index);

// The source of a new button's random icon (from `lo` to `hi`, both
// included); tests replace it.
std::function<int(int lo, int hi)>& RandomIcon();

// Rebuilds the button list from the current user's rows; false (after the
// message) when they could not be read.
bool LoadButtons(TMenuForm& form);
// Appends (position below 0) or inserts an entry; with a menu item, the
// item takes the icon. Returns the position.
int AddButtonEntry(TMenuForm& form, int position, const QString& menuItem, int icon, const QString& caption);
void RebuildToolbar(TMenuForm& form);
void CreateToolbar(TMenuForm& form);
void FillToolbar(TMenuForm& form);
void AddToolButton(TMenuForm& form, QToolBar* toolbar, const QString& caption, int icon, const QString& menuItem);
// The toolbar in CoolBar2 (nullptr before the first build).
QToolBar* Toolbar(TMenuForm& form);

} // namespace Ini_ButtonManager
