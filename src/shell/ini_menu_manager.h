#pragma once

// The current user's menu: which items of the main menu they see.

#include <functional>

#include <QtCore/QString>
#include <QtCore/QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class TMenuForm;

namespace shell {
struct MenuItemDef;
}

namespace Ini_MenuManager {

// Applies the current user's states to the whole main menu; false (after
// "Menü betöltés megszakadt!") when the database failed.
bool ActivateMenu(TMenuForm& form);
// Applies them to one item and everything under it.
void ActivateMenuItem(TMenuForm& form, const QString& name);
// The items every user sees, whatever is stored.
const QStringList& ForcedItems();
// A caption without its accelerator marks.
QString PlainCaption(const QString& caption);

// Whether an item goes into a menu tree (with everything under it).
using MenuTreeFilter = std::function<bool(const shell::MenuItemDef& item)>;
// Sets up an item's new node: its state and colour.
using MenuTreeMark = std::function<void(QTreeWidgetItem& node, const shell::MenuItemDef& item, const QString& caption)>;
// Fills `tree` with the menu items under `parentItem` ("" for the top
// level), as nodes under `parentNode` (nullptr for the top), each followed
// by the items under it, in menu order. An item without a caption (a
// separator) is left out, and so is one `admit` refuses (no `admit` takes
// all). A node shows the caption without accelerator marks and holds the
// item's name under `nameRole`; `mark` then sets it up.
void ReadMenuTree(QTreeWidget* tree, const QString& parentItem, QTreeWidgetItem* parentNode, int nameRole,
                  const MenuTreeFilter& admit, const MenuTreeMark& mark);

} // namespace Ini_MenuManager
