#pragma once

// "Belső fájlkezelő": the folder tree of the file store and the list of the
// folder chosen in it.

#include "crm/files/window/fajl_lista_alap.h"

class QTreeWidget;
class QTreeWidgetItem;

class Tfile_TarForm : public FajlListaAlap {
    Q_OBJECT
public:
    Tfile_TarForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QTreeWidget* MappaTreeView = nullptr;
    QAction* UjMappa = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* NagyIkonok = nullptr;
    QAction* KisIkonok = nullptr;
    QAction* MindetKinyit = nullptr;
    QAction* MindetBecsuk = nullptr;
    QAction* MappaTulajdonsagok = nullptr;

    // Builds the tree again (one statement), keeping the chosen folder.
    void MappaTreeViewRefresh();
    // The key of the folder chosen in the tree; 0 when none.
    int selectedFolder() const;
    void selectFolder(int kod);

protected:
    void FormShow() override;
    std::vector<crm::FajlSor> readRows(crm::FajlTar& tar) override;
    bool storeNew() override;
    void afterDelete(bool wasFolder) override;
    void openFolder(int kod) override;
    void updateActions() override;

private:
    void newFolder();
    void folderProperties();
    void setIconSize(bool large);
};
