/*
 * Decides which main-menu items the current user sees, and walks the menu table as a tree.
 * ActivateMenu goes through the top-level items behind a progress window; ActivateMenuItem sets
 * each action from the stored right, the forced list and the help address, then descends to the
 * children. ReadMenuTree makes a similar descent to fill a tree widget, leaving the choice and
 * look of the nodes to its caller. The user must already be in IniFunct::MainTable when the rights
 * are applied.
 */
#include "shell/ini_menu_manager.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>

#include "data/ini_funct_env.h"
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/windows/progress_form.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/menu_rights.h"
#include "shell/menu_table.h"

namespace Ini_MenuManager {

// Forcing goes by exact name and passes neither to the parent nor to the children, so an item
// under a hidden menu cannot be reached through it unless that menu is listed too.
const QStringList& ForcedItems()
{
    // What every user needs whatever his rights: leaving, logging in as
    // someone else, help and the program's card. Nothing that reads or
    // writes the firm's data: such an item shows only by the user's rights.
    static const QStringList items{QStringLiteral("Kilps1"),
                                   QStringLiteral("Fjl1"),
                                   QStringLiteral("LogItem"),
                                   QStringLiteral("Segtsg1"),
                                   QStringLiteral("vsegtsgkrsinternetentvelrsbiztostsa1"),
                                   QStringLiteral("Nvjegy1")};
    return items;
}

// Works on a copy and removes every ampersand, so "&File" becomes "File" and a doubled "&&"
// disappears as well.
QString PlainCaption(const QString& caption)
{
    QString c = caption;
    return c.remove(u'&');
}

void ReadMenuTree(QTreeWidget* tree, const QString& parentItem, QTreeWidgetItem* parentNode, int nameRole,
                  const MenuTreeFilter& admit, const MenuTreeMark& mark)
{
    for (const shell::MenuItemDef* d : shell::MenuChildren(parentItem)) {
        const QString caption = PlainCaption(d->Caption());
        if (caption.isEmpty()) continue;
        // Skipping here also skips the recursion below, so a refused item takes its whole branch
        // with it.
        if (admit && !admit(*d)) continue;
        auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(tree);
        node->setText(0, caption);
        node->setData(0, nameRole, d->Name());
        // `mark` must be set, unlike `admit`. It runs before the children are read, so it cannot
        // look at the nodes under this one.
        mark(*node, *d, caption);
        ReadMenuTree(tree, d->Name(), node, nameRole, admit, mark);
    }
}

void ActivateMenuItem(TMenuForm& form, const QString& name)
{
    const shell::MenuItemDef* d = shell::FindMenuItem(name);
    QAction* a = form.MenuAction(name);
    if (!d || !a) return;
    if (PlainCaption(d->Caption()).isEmpty()) return;
    // A right of 0 or more shows the item, a negative one hides it.
    bool visible = shell::dataModule().GetMenuVisible(IniFunct::MainTable.UserId, name) >= 0;
    if (ForcedItems().contains(name)) visible = true;
    // A help page needs the maker's help address from the settings.
    if (d->open == shell::MenuOpen::HelpPage && IniFunct::HelpPageUrl(d->kind).isEmpty()) visible = false;
    a->setVisible(visible);
    a->setEnabled(visible);
    // The children follow their own rights even when this item is hidden.
    for (const shell::MenuItemDef* child : shell::MenuChildren(name)) ActivateMenuItem(form, child->Name());
}

bool ActivateMenu(TMenuForm& form)
{
    TProgress_Form& progress = Progress_Form();
    const auto top = shell::MenuChildren(u"");
    progress.SetHeading(QStringLiteral("Menüstruktúra betöltése folyamatban ..."));
    progress.DuckInit(int(top.size()));
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        // Comes before the loop so that the rights read there already include the added rows.
        if (IniFunct::MainTable.UserSuperuser == 1) shell::InsertMissingSuperuserRows(IniFunct::MainTable.UserId);
        int step = 0;
        for (const shell::MenuItemDef* item : top) {
            progress.DuckRepaint(++step);
            // Lets the progress window repaint, but holds back mouse and keyboard input so that no
            // menu click arrives while the menu is half set.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ActivateMenuItem(form, item->Name());
        }
        CloseMenuQuery(shell::dataModule());
    } catch (const std::exception&) {
        // Items handled before the failure keep their new state; nothing is rolled back.
        ok = false;
    }
    // Done on success and failure alike, and before the message, which would otherwise appear
    // under the wait cursor.
    QApplication::restoreOverrideCursor();
    progress.hide();
    if (!ok) {
        platform::ui::showMessage(QStringLiteral("Menü betöltés megszakadt!"), platform::ui::dialogCaption());
        return false;
    }
    // The menu bar is laid out again with the new set of items.
    form.MainMenu1->adjustSize();
    form.MainMenu1->update();
    return true;
}

} // namespace Ini_MenuManager
