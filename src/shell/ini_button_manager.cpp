/*
 * Builds a user's quick-start toolbar in two stages: LoadButtons turns the stored rows into the
 * shared button list, and RebuildToolbar replaces the widget and adds one button or gap per entry.
 * The icon number also travels through the menu action's ImageIndex property, so a menu item and
 * its button show the same picture. The main window's menu actions must exist before loading,
 * since a row naming an item without one is dropped. Changing the list does not touch the screen
 * until the toolbar is filled again.
 */
#include "shell/ini_button_manager.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QAction>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/rules/shell_rules.h"

namespace Ini_ButtonManager {

namespace {

// Ends in a slash because the file names are appended to it directly.
const char* const kIconFolder = "/usr/share/icons/Adwaita/32x32/";

} // namespace

std::vector<TButtonEntry>& ButtonList()
{
    static std::vector<TButtonEntry> list;
    return list;
}

// The icons are made on the first call and then kept. A file that is missing still takes its place
// in the list, so the numbers after it do not shift.
const std::vector<QIcon>& ImageList5()
{
    static const std::vector<QIcon> icons = [] {
        std::vector<QIcon> out;
        for (const QString& file : shell::ButtonIconFiles()) out.emplace_back(QString::fromLatin1(kIconFolder) + file);
        return out;
    }();
    return icons;
}

// Counts the file names, so asking for the count does not create the icons.
int ImageCount()
{
    return int(shell::ButtonIconFiles().size());
}

// A number outside the list, such as -1 or ImageCount(), gives an empty icon instead of reading
// past the end.
QIcon Image(int index)
{
    const auto& icons = ImageList5();
    return index >= 0 && index < int(icons.size()) ? icons[size_t(index)] : QIcon();
}

std::function<int(int lo, int hi)>& RandomIcon()
{
    static std::function<int(int, int)> source = [](int lo, int hi) {
        // The upper bound of bounded() is exclusive, hence the + 1: lo 0 and hi 4 call bounded(0,
        // 5), which draws 0 to 4.
        return int(QRandomGenerator::global()->bounded(lo, hi + 1));
    };
    return source;
}

// With three entries, position -1 or 3 appends and returns 3, while position 1 inserts before the
// second entry, moves the later ones up and returns 1.
int AddButtonEntry(TMenuForm& form, int position, const QString& menuItem, int icon, const QString& caption)
{
    auto& list = ButtonList();
    if (!menuItem.isEmpty()) {
        if (QAction* a = form.MenuAction(menuItem)) {
            // FillToolbar prefers this property to the entry's own icon, so when two entries name
            // the same item, the one added last sets the picture of both.
            a->setProperty("ImageIndex", icon);
            a->setIcon(Image(icon));
        }
    }
    TButtonEntry e{caption, menuItem, icon};
    if (position < 0 || position >= int(list.size())) {
        list.push_back(e);
        return int(list.size()) - 1;
    }
    list.insert(list.begin() + position, e);
    return position;
}

// The rows are read before the list is cleared, so a failed query leaves the previous list as it
// was.
bool LoadButtons(TMenuForm& form)
{
    auto& list = ButtonList();
    try {
        const std::vector<shell::GyorsGomb> gombok
            = shell::LoadButtonRows(mainConnectionOf(shell::dataModule()), IniFunct::MainTable.UserId);
        list.clear();
        for (const shell::GyorsGomb& gomb : gombok) {
            QString caption = gomb.caption;
            if (caption.isEmpty()) caption = QStringLiteral("-");
            const int icon = gomb.icon;
            const QString item = gomb.menuobject;
            if (item != QStringLiteral("nil")) {
                const shell::MenuItemDef* d = shell::FindMenuItem(item);
                // "nil" is the stored mark for a row without a menu item. Any other name must be
                // known both to the menu table and to the main window, or the row is skipped.
                if (!d || !form.MenuAction(item)) continue;
                AddButtonEntry(form, -1, item, icon, caption);
            } else {
                AddButtonEntry(form, -1, QString(), icon, caption);
            }
        }
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("Gyorsindító gombok betöltése megszakadt!"),
                                  platform::ui::dialogCaption());
        return false;
    }
    // Also reached when there were rows but all of them were skipped, so the user still gets exit,
    // help and a gap.
    if (list.empty()) {
        AddButtonEntry(form, -1, QStringLiteral("Kilps1"), 2, QStringLiteral("Kilép"));
        AddButtonEntry(form, -1, QStringLiteral("Segtsgaprogramhasznlathoz1"), 3, QStringLiteral("Segítség"));
        AddButtonEntry(form, -1, QString(), 0, QStringLiteral("|"));
    }
    return true;
}

QToolBar* Toolbar(TMenuForm& form)
{
    return form.CoolBar2->findChild<QToolBar*>(QStringLiteral("ButtonToolBar"), Qt::FindDirectChildrenOnly);
}

void CreateToolbar(TMenuForm& form)
{
    // Deleted at once, not by deleteLater(): a toolbar still waiting for deletion would keep the
    // name that Toolbar() searches by. Before the first build this deletes nullptr, which does
    // nothing.
    delete Toolbar(form);
    auto* bar = new QToolBar(form.CoolBar2);
    bar->setObjectName(QStringLiteral("ButtonToolBar"));
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMinimumHeight(69);
    form.CoolBar2->layout()->addWidget(bar);
}

void AddToolButton(TMenuForm& form, QToolBar* toolbar, const QString& caption, int icon, const QString& menuItem)
{
    // Tested before anything else, so an entry captioned "|" becomes a gap even if it names a menu
    // item.
    if (caption == QStringLiteral("|")) {
        QWidget* gap = new QWidget(toolbar);
        gap->setObjectName(QStringLiteral("Separator"));
        gap->setFixedWidth(5);
        toolbar->addWidget(gap);
        return;
    }
    auto* button = new QToolButton(toolbar);
    button->setText(caption);
    button->setIcon(Image(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setProperty("ImageIndex", icon);
    if (!menuItem.isEmpty()) {
        button->setObjectName(QStringLiteral("Button_") + menuItem);
        button->setProperty("MenuItem", menuItem);
        if (const shell::MenuItemDef* d = shell::FindMenuItem(menuItem))
            button->setToolTip(Ini_MenuManager::PlainCaption(d->Caption()));
        TMenuForm* f = &form;
        // The form is the connection's context, so the link ends with the form, and menuItem is
        // captured by value because the reference does not outlive this call.
        QObject::connect(button, &QToolButton::clicked, f, [f, menuItem] { f->RunMenuItem(menuItem); });
    }
    toolbar->addWidget(button);
}

// Only appends: filling the same toolbar twice doubles its buttons, which is why RebuildToolbar
// creates a new one first.
void FillToolbar(TMenuForm& form)
{
    QToolBar* bar = Toolbar(form);
    if (!bar) return;
    for (const TButtonEntry& e : ButtonList()) {
        if (e.menuItem.isEmpty()) {
            AddToolButton(form, bar, e.caption, 0, QString());
            continue;
        }
        const QAction* a = form.MenuAction(e.menuItem);
        const int icon = a && a->property("ImageIndex").isValid() ? a->property("ImageIndex").toInt() : e.icon;
        AddToolButton(form, bar, e.caption, icon, e.menuItem);
    }
}

void RebuildToolbar(TMenuForm& form)
{
    CreateToolbar(form);
    FillToolbar(form);
}

} // namespace Ini_ButtonManager
