#pragma once

// What the store window and the linked-files window share: the list of
// stored rows with its columns, sorting, icons and the actions on its rows
// (open, delete, copy out, properties). Every action asks the store, which
// checks the rights itself; the buttons only mirror them.

#include <functional>
#include <memory>
#include <vector>

#include "crm/files/fajl_tar.h"
#include "data/windows/lumaro_form.h"

namespace platform::db {
class Connection;
}

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QToolBar;

class FajlListaAlap : public LumaroForm {
    Q_OBJECT
public:
    FajlListaAlap(TDM& dm, platform::db::Connection& conn, QWidget* parent);

    QTableWidget* FileDBGrid = nullptr;
    QAction* Megnyitas = nullptr;
    QAction* UjFajl = nullptr;
    QAction* Torles = nullptr;
    QAction* Masolat = nullptr;
    QAction* Tulajdonsagok = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    // The store for the logged user, made for each action.
    std::unique_ptr<crm::FajlTar> tar() const;
    // The key of the current row; 0 when none.
    int currentKod() const;
    // Makes the row with `kod` current (when listed).
    void locate(int kod);
    // Reads the list again, keeping the current row.
    void refreshList();

    QString sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }

protected:
    platform::db::Connection& m_conn; // the file store's connection
    // The rows the window lists, in the order given.
    virtual std::vector<crm::FajlSor> readRows(crm::FajlTar& tar) = 0;
    // Stores a new file (the store dialog); true when one was stored.
    virtual bool storeNew() = 0;
    // After a row was deleted (a folder: the tree changes too).
    virtual void afterDelete(bool wasFolder) { (void)wasFolder; }
    // Opening a folder row.
    virtual void openFolder(int kod) { (void)kod; }
    // The action states of the row and of the folder.
    virtual void updateActions();

    void setSort(const QString& column, bool descending);
    // The properties dialog of the row `kod` (none for 0); true when it
    // saved a change.
    bool showProperties(int kod);
    void FormClose() override;
    QToolBar* leftBar = nullptr;
    QToolBar* rightBar = nullptr;
    QMenu* listMenu = nullptr;
    bool busy() const { return m_busy; }

private:
    void headerClicked(int section);
    void open();
    void remove();
    void copyOut();
    void properties();
    void fill(const std::vector<crm::FajlSor>& rows);
    const crm::FajlSor* currentRow() const;

    std::vector<crm::FajlSor> m_rows;
    QString m_sortColumn = QStringLiteral("nev");
    bool m_descending = false;
    bool m_busy = false;
};
