/*
 * Lets the user rebuild the quick-start buttons from two panes: the menu tree is the source, the
 * list beside it the working copy. Showing the window refills both; the edit actions change only
 * the list items and their data roles, and saving writes the whole list at once, then reloads the
 * toolbar. Mentes being enabled doubles as the "unsaved changes" flag: changed() turns it on,
 * while showing, saving and closing turn it off, with Kilepes kept in the opposite state.
 */
#include "shell/bm_form.h"

#include <vector>

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/button_manager_dialog_form.h"
#include "shell/data_module.h"
#include "shell/ini_button_manager.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/rules/shell_rules.h"
#include "shell/window_registry.h"

namespace {

// Used in both panes: it holds the menu item's name, which links a list button to its menu
// definition and lets Node() find a tree node.
constexpr int kItemRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;
// Set on tree nodes only: 0 may become a button, -2 is refused by UjgombExecute.
constexpr int kStateRole = Qt::UserRole + 2;

} // namespace

TBMForm::TBMForm(TMenuForm& menuForm, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_menuForm(menuForm)
{
    setObjectName(QStringLiteral("BMForm"));
    setWindowTitle(QStringLiteral("Gyorsindító gombok testreszabása ..."));
    Ujgomb = shell::NamedAction(this, "Ujgomb", QStringLiteral("Új gomb beszúrása"));
    ujvonal = shell::NamedAction(this, "ujvonal", QStringLiteral("Új vonal beszúrása"));
    Gombtorles = shell::NamedAction(this, "Gombtorles", QStringLiteral("Gomb vagy vonal törlése"));
    Tulajdonsagok = shell::NamedAction(this, "Tulajdonsagok", QStringLiteral("Tulajdonságok"));
    Mentes = shell::NamedAction(this, "Mentes", QStringLiteral("Gombok elmentése"));
    Kilepes = shell::NamedAction(this, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg = shell::NamedAction(this, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(Qt::Key_F1);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    for (QAction* a : {Ujgomb, ujvonal, Gombtorles, Tulajdonsagok, Mentes, Kilepes, Segitseg}) bar->addAction(a);
    layout->addWidget(bar);
    auto* row = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setIconSize(QSize(32, 32));
    row->addWidget(TreeView1, 1);
    row->addWidget(ListView1, 1);
    layout->addLayout(row, 1);
    Dialog = new TButtonManager_DialogForm(this);
    RunDialog = [](TButtonManager_DialogForm& d) { return d.exec(); };

    using platform::ui::guarded;
    connect(Ujgomb, &QAction::triggered, this, guarded([this] { UjgombExecute(); }));
    connect(ujvonal, &QAction::triggered, this, guarded([this] { ujvonalExecute(); }));
    connect(Gombtorles, &QAction::triggered, this, guarded([this] { GombtorlesExecute(); }));
    connect(Tulajdonsagok, &QAction::triggered, this, guarded([this] { TulajdonsagokExecute(); }));
    connect(ListView1, &QListWidget::itemDoubleClicked, this, guarded([this] { TulajdonsagokExecute(); }));
    connect(Mentes, &QAction::triggered, this, guarded([this] { MentesExecute(); }));
    // Goes through closeEvent like the window's own close button. Kilepes is disabled while there
    // are changes, so the question about dropping them comes up through the other ways of closing.
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(118); });
}

TBMForm::~TBMForm() = default;

QString TBMForm::SeparatorText()
{
    return QStringLiteral("-----------");
}

QString TBMForm::ItemName(const QListWidgetItem* item)
{
    return item ? item->data(kItemRole).toString() : QString();
}

// The isValid test keeps "no icon" apart from icon 0: toInt on an unset value would also give 0.
int TBMForm::IconOf(const QListWidgetItem* item)
{
    return item && item->data(kIconRole).isValid() ? item->data(kIconRole).toInt() : -1;
}

// Walks the whole tree, not just the top level, and returns the first node whose stored name
// matches.
QTreeWidgetItem* TBMForm::Node(const QString& itemName) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, kItemRole).toString() == itemName) return *it;
    return nullptr;
}

// Every edit of the list must end here; without it the edit could not be saved, and closing would
// drop it without asking.
void TBMForm::changed()
{
    Mentes->setEnabled(true);
    Kilepes->setEnabled(false);
}

void TBMForm::FillFromButtonList()
{
    ListView1->clear();
    for (const Ini_ButtonManager::TButtonEntry& e : Ini_ButtonManager::ButtonList()) {
        auto* item = new QListWidgetItem(ListView1);
        // The stored caption "|" stands for a separator and is shown as dashes; MentesExecute
        // makes the reverse swap.
        const bool separator = e.caption == QStringLiteral("|");
        item->setText(separator ? SeparatorText() : e.caption);
        item->setData(kItemRole, e.menuItem);
        if (!e.menuItem.isEmpty()) {
            const QAction* a = m_menuForm.MenuAction(e.menuItem);
            // The menu action's own ImageIndex wins over the stored icon, which is used only when
            // the action is missing or has no such property.
            const int icon = a && a->property("ImageIndex").isValid() ? a->property("ImageIndex").toInt() : e.icon;
            item->setData(kIconRole, icon);
            item->setIcon(Ini_ButtonManager::Image(icon));
        }
    }
}

void TBMForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    IniFunct::SetFormAppearance(shell::dataModule(), this);
    FillFromButtonList();
    Mentes->setEnabled(false);
    Kilepes->setEnabled(true);
    TreeView1->clear();
    ReadMenuData(QString(), nullptr);
    TreeView1->expandAll();
}

void TBMForm::ReadMenuData(const QString& parentItem, QTreeWidgetItem* parentNode)
{
    // Only the items the user sees; exit and the menu editor can't be buttons.
    const auto visible = [this](const shell::MenuItemDef& d) {
        // An item the menu form has no action for counts as hidden.
        const QAction* a = m_menuForm.MenuAction(d.Name());
        return a && a->isVisible();
    };
    // Both barred items are recognised by their caption, so a change to either menu text has to be
    // followed here. They stay in the tree, in red, and UjgombExecute turns them down.
    const auto mark = [](QTreeWidgetItem& node, const shell::MenuItemDef&, const QString& caption) {
        const int state =
            caption == QStringLiteral("Kilépés") || caption == QStringLiteral("Menü testreszabása") ? -2 : 0;
        node.setData(0, kStateRole, state);
        node.setForeground(0, state == -2 ? QColor(Qt::red) : QColor(Qt::black));
    };
    Ini_MenuManager::ReadMenuTree(TreeView1, parentItem, parentNode, kItemRole, visible, mark);
}

// With row 2 selected in a list of five the item goes in as row 3; with nothing selected it goes
// to the end. The list owns the item from then on.
QListWidgetItem* TBMForm::insertAfterSelected(QListWidgetItem* item)
{
    QListWidgetItem* selected = ListView1->currentItem();
    const int row = selected ? ListView1->row(selected) + 1 : ListView1->count();
    ListView1->insertItem(row, item);
    return item;
}

// Returns true only when a button was added; each refusal shows a message and leaves the list and
// the save flag alone.
bool TBMForm::UjgombExecute()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    const QString caption = QStringLiteral("Gomb hozzáadás hiba");
    if (!node || node->childCount() > 0) {
        platform::ui::showMessage(QStringLiteral("Menü nem, csak menüpont kapcsolható gombhoz!"), caption);
        return false;
    }
    // A submenu whose items are all hidden has no child nodes, so the check above lets it through;
    // its definition still tells that it is a submenu.
    const shell::MenuItemDef* d = shell::FindMenuItem(node->data(0, kItemRole).toString());
    if (!d || d->isSubmenu()) {
        platform::ui::showMessage(QStringLiteral("Menü nem, csak menüpont kapcsolható gombhoz!"), caption);
        return false;
    }
    if (node->data(0, kStateRole).toInt() != 0) {
        platform::ui::showMessage(QStringLiteral("Letiltott menüpont nem kapcsolható gombhoz!"), caption);
        return false;
    }
    auto* item = new QListWidgetItem;
    // The button starts with the first ten characters of the menu text: "Számlák listája" becomes
    // "Számlák li". The properties dialog can change it later.
    item->setText(node->text(0).left(10));
    // Only a starting picture; the user can pick another in the properties dialog.
    const int icon = Ini_ButtonManager::RandomIcon()(4, 72);
    item->setData(kIconRole, icon);
    item->setIcon(Ini_ButtonManager::Image(icon));
    item->setData(kItemRole, d->Name());
    insertAfterSelected(item);
    changed();
    return true;
}

void TBMForm::ujvonalExecute()
{
    auto* item = new QListWidgetItem;
    item->setText(SeparatorText());
    // The empty name and the absent icon are what MentesExecute turns into "nil" and 0.
    item->setData(kItemRole, QString());
    insertAfterSelected(item);
    changed();
}

void TBMForm::GombtorlesExecute()
{
    QListWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    delete item;
    changed();
}

void TBMForm::TulajdonsagokExecute()
{
    QListWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    if (item->text() == SeparatorText()) {
        platform::ui::showMessage(QStringLiteral("Csak a gombok tulajdonsága módosítható! "),
                                  QStringLiteral("Tulajdonság módosítás"));
        return;
    }
    const shell::MenuItemDef* d = shell::FindMenuItem(ItemName(item));
    // A button whose menu item is no longer defined can still be edited; its header is then "-".
    const QString header = d ? Ini_MenuManager::PlainCaption(d->Caption()) : QStringLiteral("-");
    // An item without an icon gives -1, which is raised to 0 so that the dialog starts from an
    // image index.
    Dialog->SetButton(header, item->text(), std::max(0, IconOf(item)));
    // Cancelling leaves both the item and the save flag as they were.
    if (RunDialog(*Dialog) != QDialog::Accepted) return;
    item->setText(Dialog->Caption());
    item->setData(kIconRole, Dialog->Icon());
    item->setIcon(Ini_ButtonManager::Image(Dialog->Icon()));
    changed();
}

void TBMForm::MentesExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TDM& dm = shell::dataModule();
    const QString user = IniFunct::MainTable.UserId;
    // One transaction: a failed save keeps the old buttons.
    try {
        // The rows follow the list's order. A button "Napló" with icon 12 becomes {"Napló", 12,
        // its menu item}, a separator becomes {"|", 0, "nil"}.
        std::vector<shell::GyorsGomb> gombok;
        for (int i = 0; i < ListView1->count(); ++i) {
            const QListWidgetItem* item = ListView1->item(i);
            const QString name = ItemName(item);
            const bool separator = item->text() == SeparatorText();
            const QString caption = separator ? QStringLiteral("|") : item->text();
            const int icon = name.isEmpty() ? 0 : std::max(0, IconOf(item));
            gombok.push_back({caption, icon, name.isEmpty() ? QStringLiteral("nil") : name});
        }
        shell::SaveButtons(mainConnectionOf(dm), user, gombok);
        // Must come before close() below, or closeEvent would ask about dropping changes that are
        // already stored.
        Mentes->setEnabled(false);
        Kilepes->setEnabled(true);
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("A gyorsindító gombok mentése nem sikerült!"),
                                  platform::ui::dialogCaption());
        // The flag is cleared after a failure too, so the window closes without a question and the
        // edited list is given up; the next showing fills it from the button list again.
        Mentes->setEnabled(false);
        Kilepes->setEnabled(true);
    }
    QApplication::restoreOverrideCursor();
    // The toolbar is rebuilt from the buttons read back, not from this window's list, and only if
    // LoadButtons reports success.
    if (Ini_ButtonManager::LoadButtons(m_menuForm)) Ini_ButtonManager::RebuildToolbar(m_menuForm);
    IniFunct::SetFormAppearance(shell::dataModule(), &m_menuForm);
    close();
}

void TBMForm::closeEvent(QCloseEvent* e)
{
    if (Mentes->isEnabled()
        && !shell::ConfirmDropChanges(QStringLiteral("Az ablak bezárása a jelenlegi módosítás elvesztésével fog "
                                                     "járni.\rJóváhagyja a módosítás elhagyását?"))) {
        // Ignoring the event keeps the window open with the edits intact.
        e->ignore();
        return;
    }
    Mentes->setEnabled(false);
    Kilepes->setEnabled(true);
    e->accept();
}
