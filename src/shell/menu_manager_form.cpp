/*
 * Lets an administrator show or hide main-menu items for one user in a tree whose nodes carry an
 * item name and a state. Loading fills the tree for the picked user and remembers that user in
 * m_loadedUser, which saving then uses even if the picker has moved on. The popup toggles a node
 * through MindKapcsol and SzEllenor, which keep parents and children consistent. m_modified guards
 * against losing edits on load and close, while m_currentUserSaved makes closing the window
 * rebuild the main menu.
 */
#include "shell/menu_manager_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_settings.h"
#include "data/windows/progress_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_form.h"
#include "shell/menu_rights.h"
#include "shell/menu_table.h"
#include "shell/rules/shell_rules.h"
#include "shell/window_registry.h"

namespace {

// ReadMenuTree stores the item name under this role and SetState stores the state under the next
// one, so the two values must stay on different roles.
constexpr int kMenuItemRole = Qt::UserRole;
constexpr int kMenuStateRole = Qt::UserRole + 1;

} // namespace

TMenuManagerForm::TMenuManagerForm(TMenuForm& menuForm, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_menuForm(menuForm)
{
    setObjectName(QStringLiteral("MenuManagerForm"));
    setWindowTitle(QStringLiteral("Felhasználónkénti menü testreszabása"));
    Betoltes = shell::NamedAction(this, "Betoltes", QStringLiteral("Struktúra betöltése"));
    Mentes = shell::NamedAction(this, "Mentes", QStringLiteral("Struktura elmentése"));
    Kinyit = shell::NamedAction(this, "Kinyit", QStringLiteral("Mindet kinyit"));
    Becsuk = shell::NamedAction(this, "Becsuk", QStringLiteral("Mindet becsuk"));
    Kinyit_egy = shell::NamedAction(this, "Kinyit_egy", QStringLiteral("Kinyit"));
    Becsuk_egy = shell::NamedAction(this, "Becsuk_egy", QStringLiteral("Becsuk"));
    Segitseg = shell::NamedAction(this, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(Qt::Key_F1);
    Kilepes = shell::NamedAction(this, "Kilepes", QStringLiteral("Kilépés"));
    Betoltes->setIcon(QIcon());
    Betoltes->setProperty("ImageIndex", 10);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    // The toolbar shows the actions in the order of this list.
    for (QAction* a : {Betoltes, Mentes, Kinyit, Becsuk, Kinyit_egy, Becsuk_egy, Segitseg, Kilepes}) bar->addAction(a);
    layout->addWidget(bar);
    auto* top = new QHBoxLayout;
    RxLookupEditUserId = new QComboBox(this);
    RxLookupEditUserId->setObjectName(QStringLiteral("RxLookupEditUserId"));
    Label_Felhasznalo = new QLabel(this);
    Label_Felhasznalo->setObjectName(QStringLiteral("Label_Felhasznalo"));
    top->addWidget(RxLookupEditUserId);
    top->addWidget(Label_Felhasznalo, 1);
    layout->addLayout(top);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(TreeView1, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QString());
    N1->setObjectName(QStringLiteral("N1"));
    // Qt flips the check mark itself on each click, so PreparePopup sets it again from the node's
    // state before the menu opens.
    N1->setCheckable(true);

    using platform::ui::guarded;
    connect(Betoltes, &QAction::triggered, this, guarded([this] { BetoltesExecute(); }));
    connect(Mentes, &QAction::triggered, this, guarded([this] { MentesExecute(); }));
    connect(Kinyit, &QAction::triggered, TreeView1, &QTreeWidget::expandAll);
    connect(Becsuk, &QAction::triggered, TreeView1, &QTreeWidget::collapseAll);
    // currentItem() is null while nothing is selected, and the action then does nothing.
    connect(Kinyit_egy, &QAction::triggered, this, [this] {
        if (auto* n = TreeView1->currentItem()) n->setExpanded(true);
    });
    connect(Becsuk_egy, &QAction::triggered, this, [this] {
        if (auto* n = TreeView1->currentItem()) n->setExpanded(false);
    });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(59); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(N1, &QAction::triggered, this, guarded([this] { N1Click(); }));
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* node = TreeView1->itemAt(pos);
        if (!node) return;
        // N1Click works on the current item, so the node under the mouse must become current
        // before the popup opens.
        TreeView1->setCurrentItem(node);
        PreparePopup(node);
        // The position arrives in viewport coordinates, so it is the viewport, not the tree
        // widget, that maps it to the screen.
        PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos));
    });
    connect(RxLookupEditUserId, &QComboBox::currentIndexChanged, this, [this] {
        // The load action shows that the chosen user is not the loaded one.
        Betoltes->setProperty("ImageIndex", ChosenUser() == m_loadedUser ? 10 : 11);
    });
}

// A node without a stored state reads as 0, that is as shown, and so does a null node.
int TMenuManagerForm::State(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kMenuStateRole).toInt() : 0;
}

QString TMenuManagerForm::ItemName(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kMenuItemRole).toString() : QString();
}

// Static because SetState is static too and recolours a node without having a form at hand. States
// without a case of their own, 0 among them, are drawn in black.
void TMenuManagerForm::paintNodeStatic(QTreeWidgetItem* node)
{
    QColor c = Qt::black;
    switch (State(node)) {
    case -1: c = QColor(0xB0, 0xB0, 0xB0); break; // 11579568
    case -2: c = Qt::red; break;
    case 3: c = Qt::blue; break;
    default: break;
    }
    node->setForeground(0, c);
}

void TMenuManagerForm::paintNode(QTreeWidgetItem* node)
{
    paintNodeStatic(node);
}

// Stores the state and recolours the node together, so the colour cannot drift from the state. It
// does not touch m_modified or any relative of the node; that is left to the callers.
void TMenuManagerForm::SetState(QTreeWidgetItem* node, int state)
{
    if (!node) return;
    node->setData(0, kMenuStateRole, state);
    paintNodeStatic(node);
}

// Walks the whole tree and returns the first match, so the cost grows with the number of menu
// items.
QTreeWidgetItem* TMenuManagerForm::Node(const QString& itemName) const
{
    QTreeWidgetItemIterator it(TreeView1);
    for (; *it; ++it)
        if (ItemName(*it) == itemName) return *it;
    return nullptr;
}

QString TMenuManagerForm::ChosenUser() const
{
    return RxLookupEditUserId->currentData().toString();
}

// Refills the picker and puts the earlier choice back by user id, not by position, since the list
// may have changed in between.
void TMenuManagerForm::ReloadUsers()
{
    const QString keep = ChosenUser();
    // Clearing and refilling would otherwise fire currentIndexChanged for passing selections and
    // change the load action's image.
    RxLookupEditUserId->blockSignals(true);
    RxLookupEditUserId->clear();
    for (const auto& [nev, userId] : shell::ActiveUsers(shell::dataModule().ZConnection))
        RxLookupEditUserId->addItem(nev, userId);
    const int at = RxLookupEditUserId->findData(keep);
    // findData gives -1 when the earlier user is no longer listed. The picker is then left without
    // a selection and ChosenUser returns an empty string.
    RxLookupEditUserId->setCurrentIndex(at);
    RxLookupEditUserId->blockSignals(false);
}

// Each showing starts from the signed-in user with no pending changes; the choice that ReloadUsers
// kept is replaced here.
void TMenuManagerForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    IniFunct::SetFormAppearance(shell::dataModule(), this);
    platform::ui::runAction([this] {
        ReloadUsers();
        RxLookupEditUserId->setCurrentIndex(RxLookupEditUserId->findData(IniFunct::MainTable.UserId));
    });
    Mentes->setEnabled(false);
    m_modified = false;
    // The load is put off by 100 ms so that the event loop can draw the window first. m_modified
    // is already false by then, so a load on a freshly shown window asks no question.
    QTimer::singleShot(100, this, [this] {
        m_currentUserSaved = false;
        platform::ui::runAction([this] { BetoltesExecute(); });
    });
}

// Replaces the tree with the picked user's menu, after a confirmation if there are unsaved
// changes. Refusing leaves the tree, the label and m_loadedUser as they were.
void TMenuManagerForm::BetoltesExecute()
{
    if (m_modified
        && !shell::ConfirmDropChanges(
            QStringLiteral("Az másik munkatárs beállításainak betöltése a jelenlegi módosítások elvesztésével fog "
                           "járni.\rJóváhagyja a módosítások visszavonását?")))
        return;
    IniFunct::SetTaggedControlsEnabled(this, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the controls and the cursor on every way out of the function, also
    // when reading the menu throws.
    struct Back {
        TMenuManagerForm* f;
        ~Back()
        {
            IniFunct::SetTaggedControlsEnabled(f, true);
            QApplication::restoreOverrideCursor();
        }
    } back{this};
    // Clearing deletes the nodes, so no node pointer taken earlier may be used after this.
    TreeView1->clear();
    Label_Felhasznalo->setText(RxLookupEditUserId->currentText());
    // Must be set before ReadMenuData, whose callback asks for the visibility of m_loadedUser's
    // items.
    m_loadedUser = ChosenUser();
    Betoltes->setProperty("ImageIndex", 10);
    CloseMenuQuery(shell::dataModule());
    ReadMenuData(QString(), nullptr);
    m_modified = false;
}

// Builds the tree below parentNode, with an empty name and a null node standing for the whole
// menu. The mark callback turns the visibility of an item into the state of its node.
void TMenuManagerForm::ReadMenuData(const QString& parentItem, QTreeWidgetItem* parentNode)
{
    const auto mark = [this](QTreeWidgetItem& node, const shell::MenuItemDef& d, const QString& caption) {
        int state = shell::dataModule().GetMenuVisible(m_loadedUser, d.Name());
        // The tree works with a single value for shown, so 1 is folded into 0. SzEllenor and
        // N1Click test for 0 only.
        if (state == 1) state = 0;
        // These two items are recognised by their caption, and this check comes last so that it
        // overrides whatever was stored: an exit item stored as -1 still becomes 3.
        if (caption == QStringLiteral("Kilépés") || caption == QStringLiteral("Fájl")) state = 3;
        SetState(&node, state);
    };
    Ini_MenuManager::ReadMenuTree(TreeView1, parentItem, parentNode, kMenuItemRole, {}, mark);
}

// The caption names what a click would do, while the check mark tells the present state. A node in
// state 3 gets the same text as a shown one, and N1Click then refuses it with a message.
void TMenuManagerForm::PreparePopup(QTreeWidgetItem* node)
{
    const int s = State(node);
    if (s == -2) {
        N1->setText(node->text(0) + QStringLiteral(" [LETILTVA]"));
        N1->setChecked(false);
    } else if (s == -1) {
        N1->setText(node->text(0) + QStringLiteral(" [MEGJELENÍT]"));
        N1->setChecked(false);
    } else {
        N1->setText(node->text(0) + QStringLiteral(" [ELREJT]"));
        N1->setChecked(true);
    }
}

void TMenuManagerForm::N1Click()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QString caption = QStringLiteral("Menüpont karbantartási hiba");
    // Only states 0 and -1 can be toggled. The other cases return early, so they neither mark the
    // tree as modified nor enable saving.
    switch (State(node)) {
    case 0: MindKapcsol(node, -1, true); break;
    case -1: MindKapcsol(node, 0, true); break;
    case -2:
        platform::ui::showMessage(
            QStringLiteral("Letiltott menüpont, magasabb jogosultsági szintet igényel - nem aktiválható!"), caption);
        return;
    case 3:
        platform::ui::showMessage(QStringLiteral("Fontos menüpont, minden esetben aktív - nem rejthető el!"),
                                  caption);
        return;
    default: return;
    }
    m_modified = true;
    Mentes->setEnabled(true);
    TreeView1->viewport()->update();
}

// Sets a node and, with withChildren, its whole subtree. Showing climbs to the parents with
// withChildren off, so siblings stay as they are; hiding has SzEllenor work the parents out again.
// Reserved nodes (-2) are left alone and also end the upward climb.
void TMenuManagerForm::MindKapcsol(QTreeWidgetItem* node, int state, bool withChildren)
{
    if (!node || State(node) == -2) return;
    // An always-shown item keeps its state; showing below it still shows
    // the ancestors above it.
    if (State(node) != 3) SetState(node, state);
    if (state == 0) MindKapcsol(node->parent(), 0, false);
    else if (state == -1 && node->parent()) SzEllenor(node->parent());
    // Hiding node A with shown children B and C passes through a middle state: A becomes -1,
    // hiding B sets A back to 0 because C is still shown, and hiding C brings A to -1 again. The
    // result is right only once the loop has finished.
    if (withChildren) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (State(child) != -2) MindKapcsol(child, state, true);
        }
    }
}

// Works out each ancestor from its direct children, going upwards. A parent with children -1 and 0
// becomes 0, one with -1 and -1 becomes -1. Only state 0 counts as shown here, not 3.
void TMenuManagerForm::SzEllenor(QTreeWidgetItem* node)
{
    for (; node; node = node->parent()) {
        // Reserved and always-shown ancestors keep their state, but the climb goes on above them.
        if (State(node) == -2 || State(node) == 3) continue;
        bool anyShown = false;
        for (int i = 0; i < node->childCount(); ++i)
            if (State(node->child(i)) == 0) anyShown = true;
        SetState(node, anyShown ? 0 : -1);
    }
}

// Writes the state of each node for m_loadedUser. The signed-in user's right is checked first,
// then whether the edited user is an administrator, whose menu cannot be restricted.
void TMenuManagerForm::MentesExecute()
{
    // Only an administrator changes anyone's menu, whatever road led here.
    if (IniFunct::MainTable.UserSuperuser != 1) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return;
    }
    Mentes->setEnabled(false);
    TDM& dm = shell::dataModule();
    bool chosenIsSuperuser = false;
    try {
        chosenIsSuperuser = shell::IsSuperuser(dm.ZConnection, m_loadedUser);
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("A menü mentése nem sikerült!"), platform::ui::dialogCaption());
        m_modified = false;
        return;
    }
    if (chosenIsSuperuser) {
        platform::ui::showMessage(
            QStringLiteral("Adminisztrátor jogosultsággal együtt jár az összes menüpont használati engedélye,\rígy "
                           "egyik menüpont sem tiltható le az andminisztrátor elől."),
            QStringLiteral("Információ az adminisztrátor jogosultságról"));
        // Cleared before reloading, so that BetoltesExecute drops the refused edits without
        // asking. Note that it loads the user in the picker, which may differ from the one just
        // refused.
        m_modified = false;
        BetoltesExecute();
        return;
    }
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) nodes.push_back(*it);
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("A mentés folyamatban..."));
    progress.DuckInit(int(nodes.size()));
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The rows are gathered (with the progress repainted) before the one
    // transaction that rewrites them opens: a failure keeps the old rows.
    QVariantList items, states;
    int step = 0;
    for (QTreeWidgetItem* n : nodes) {
        progress.DuckRepaint(++step);
        items << ItemName(n);
        states << State(n);
    }
    try {
        shell::ReplaceMenuRows(dm.ZConnection, m_loadedUser, items, states);
        CloseMenuQuery(dm);
        // Set only after the rows were replaced without an exception; closeEvent reads it to
        // decide whether the main menu has to be rebuilt.
        if (m_loadedUser == IniFunct::MainTable.UserId) m_currentUserSaved = true;
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("A menü mentése nem sikerült!"), platform::ui::dialogCaption());
    }
    QApplication::restoreOverrideCursor();
    progress.hide();
    m_modified = false;
}

void TMenuManagerForm::keyPressEvent(QKeyEvent* e)
{
    // Goes through close(), so Escape asks the same question about unsaved changes as the exit
    // action.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TMenuManagerForm::closeEvent(QCloseEvent* e)
{
    if (m_modified
        && !shell::ConfirmDropChanges(QStringLiteral("Az ablak bezárása a jelenlegi módosítások elvesztésével fog "
                                                     "járni.\rJóváhagyja a módosítások visszavonását?"))) {
        e->ignore();
        return;
    }
    m_modified = false;
    e->accept();
    if (m_currentUserSaved) {
        // Cleared before the menu is rebuilt, so one save leads to one rebuild.
        m_currentUserSaved = false;
        Ini_MenuManager::ActivateMenu(m_menuForm);
    }
}
