/*
 * Shows the file store as a folder tree beside the list of the chosen folder. The tree's current
 * item records where the user stands: selectedFolder() reads the key from it, and readRows(),
 * storeNew() and newFolder() work on that key. Choosing another item refreshes the list; a new,
 * deleted or changed folder leads to MappaTreeViewRefresh(), which rebuilds the tree, keeps the
 * selection where it can and then reads the list. Key 0 means that no folder is chosen.
 */
#include "crm/files/window/file_tar_form.h"

#include <map>

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/fajl_window_parts.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::ui::runAction;

Tfile_TarForm::Tfile_TarForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : FajlListaAlap(dm, conn, parent)
{
    setObjectName(QStringLiteral("file_TarForm"));
    setWindowTitle(QStringLiteral("Belső fájlkezelő"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Belső fájlkezelő"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    auto* split = new QSplitter(this);
    MappaTreeView = new QTreeWidget(split);
    MappaTreeView->setObjectName(QStringLiteral("MappaTreeView"));
    MappaTreeView->setHeaderHidden(true);
    MappaTreeView->setIndentation(35);
    MappaTreeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    QFont tf = MappaTreeView->font();
    tf.setBold(true);
    MappaTreeView->setFont(tf);
    split->addWidget(MappaTreeView);
    split->addWidget(FileDBGrid);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"));
    Nyomtatas->setEnabled(false);
    addWindowAction(UjMappa, "UjMappa", QStringLiteral("Új mappa létrehozása"));
    addWindowAction(NagyIkonok, "NagyIkonok", QStringLiteral("Nagy ikonok"));
    addWindowAction(KisIkonok, "KisIkonok", QStringLiteral("Kis ikonok"));
    addWindowAction(MindetKinyit, "MindetKinyit", QStringLiteral("Mindet kinyit"));
    addWindowAction(MindetBecsuk, "MindetBecsuk", QStringLiteral("Mindet becsuk"));
    addWindowAction(MappaTulajdonsagok, "MappaTulajdonsagok", QStringLiteral("Tulajdonságok"));
    auto* sizes = new QActionGroup(this);
    for (QAction* a : {NagyIkonok, KisIkonok}) {
        a->setCheckable(true);
        sizes->addAction(a);
    }
    for (QAction* a : {NagyIkonok, KisIkonok, MindetKinyit, MindetBecsuk, MappaTulajdonsagok}) MappaTreeView->addAction(a);
    FileDBGrid->insertAction(Torles, UjMappa);
    layout->addLayout(crm::fajlActionBars(this, {Nyomtatas, UjMappa, UjFajl, Megnyitas}, {Kilepes, Segitseg}));

    connect(UjMappa, &QAction::triggered, this, [this] { runAction([this] { newFolder(); }); });
    connect(MappaTulajdonsagok, &QAction::triggered, this, [this] { runAction([this] { folderProperties(); }); });
    connect(NagyIkonok, &QAction::triggered, this, [this] { setIconSize(true); });
    connect(KisIkonok, &QAction::triggered, this, [this] { setIconSize(false); });
    connect(MindetKinyit, &QAction::triggered, MappaTreeView, &QTreeWidget::expandAll);
    connect(MindetBecsuk, &QAction::triggered, MappaTreeView, &QTreeWidget::collapseAll);
    // Fires for clicks as well as for selectFolder(), so opening a folder row fills the list
    // through the same path.
    connect(MappaTreeView, &QTreeWidget::currentItemChanged, this, [this] { runAction([this] { refreshList(); }); });
    setIconSize(true);
    resize(1000, 560);
    FormCreate();
}

// Called by the two actions and once by the constructor. setChecked() emits no triggered signal,
// so marking the action does not call back in here.
void Tfile_TarForm::setIconSize(bool large)
{
    MappaTreeView->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    (large ? NagyIkonok : KisIkonok)->setChecked(true);
    if (large) {
        QFont f = MappaTreeView->font();
        f.setPointSize(10);
        MappaTreeView->setFont(f);
    }
}

void Tfile_TarForm::FormShow()
{
    const auto t = tar();
    // Has to come before the tree is read below, so that the root can already be in it.
    t->ensureRoot();
    setSort(QStringLiteral("nev"), false);
    MappaTreeViewRefresh();
    // A store nobody may fill yet says who can open it up.
    if (const QString hint = t->rootHint(); !hint.isEmpty()) platform::ui::showMessage(hint, windowTitle());
}

int Tfile_TarForm::selectedFolder() const
{
    const QTreeWidgetItem* item = MappaTreeView->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Making the item current loads its list through currentItemChanged. A key not in the tree leaves
// tree and list as they are.
void Tfile_TarForm::selectFolder(int kod)
{
    for (QTreeWidgetItemIterator it(MappaTreeView); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == kod) {
            MappaTreeView->setCurrentItem(*it);
            (*it)->setExpanded(true);
            return;
        }
}

void Tfile_TarForm::MappaTreeViewRefresh()
{
    const int keep = selectedFolder();
    // Without the block, clear() and setCurrentItem() would emit currentItemChanged and read the
    // list in the middle of the rebuild; the refreshList() at the end stands in for those signals.
    const QSignalBlocker block(MappaTreeView);
    MappaTreeView->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    std::map<int, QTreeWidgetItem*> items;
    QTreeWidgetItem* root = nullptr;
    for (const crm::MappaCsomopont& m : tar()->folderTree()) {
        QTreeWidgetItem* item = nullptr;
        if (m.szint == 0) {
            item = new QTreeWidgetItem(MappaTreeView);
            root = item;
        } else {
            const auto parent = items.find(m.mappa_kod);
            // A parent has to come before its children in folderTree(). A folder whose parent is
            // not in the map is left out and, never entering the map itself, takes its subfolders
            // with it: if 7 is missing, 9 under 7 and 12 under 9 stay out too.
            if (parent == items.end()) continue;
            item = new QTreeWidgetItem(parent->second);
        }
        item->setText(0, m.nev);
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, m.kod);
        items[m.kod] = item;
    }
    if (root) root->setExpanded(true);
    // After the selected folder was deleted, or on the first showing with keep at 0, the key is
    // not found and the root becomes current.
    const auto again = items.find(keep);
    QTreeWidgetItem* current = again != items.end() ? again->second : root;
    if (current) MappaTreeView->setCurrentItem(current);
    // After every rebuild the list stands in ascending name order.
    setSort(QStringLiteral("nev"), false);
    refreshList();
}

std::vector<crm::FajlSor> Tfile_TarForm::readRows(crm::FajlTar& tar)
{
    const int folder = selectedFolder();
    if (!folder) return {};
    return tar.list(folder, sortColumn(), sortDescending());
}

void Tfile_TarForm::updateActions()
{
    // The base goes first: it can switch UjFajl off but not on, and the value set below has to be
    // the last word.
    FajlListaAlap::updateActions();
    // New files and folders by the modify right of the folder in the tree.
    bool may = false;
    if (const int folder = selectedFolder()) {
        // The tree holds just name and key, so the rights come from a fresh read of the folder's
        // row, also when the current list row changes. A folder no longer stored gives no row and
        // leaves both actions off.
        if (const auto row = tar()->row(folder)) may = crm::FajlTar::rights(*row, IniFunct::MainTable.UserId).modositas;
    }
    may = may && !busy();
    UjFajl->setEnabled(may);
    UjMappa->setEnabled(may);
    MappaTulajdonsagok->setEnabled(selectedFolder() != 0 && !busy());
}

bool Tfile_TarForm::storeNew()
{
    Tfile_betarolas_dialogForm d(formDataModule(), m_conn, this);
    d.MappaKod = selectedFolder();
    return d.exec() == QDialog::Accepted;
}

void Tfile_TarForm::newFolder()
{
    Tfile_Tar_uj_mappaForm d(formDataModule(), m_conn, this);
    d.SzuloKod = selectedFolder();
    // The parent stays selected through the rebuild, so the new folder can show both under it in
    // the tree and in its list.
    if (d.exec() == QDialog::Accepted) MappaTreeViewRefresh();
}

void Tfile_TarForm::folderProperties()
{
    // Rebuilds the tree rather than just the list, because the folder's name is shown there.
    if (showProperties(selectedFolder())) MappaTreeViewRefresh();
}

void Tfile_TarForm::afterDelete(bool wasFolder)
{
    // A deleted file needs nothing here, as remove() refreshes the list itself.
    if (wasFolder) MappaTreeViewRefresh();
}

void Tfile_TarForm::openFolder(int kod) { selectFolder(kod); }
