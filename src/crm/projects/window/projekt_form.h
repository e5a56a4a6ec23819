#pragma once

// "Projekt": one project with everything booked to it: its header, the two
// balance panels, its planning entries, customer documents, supplier
// invoices and the two kinds of balance corrections. The planning entries
// and corrections are written through crm::ProjectBook (rights and audit
// there).

#include <functional>
#include <memory>

#include "crm/projects/project_book.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDM;

namespace platform::db {
class MemTable;
}
namespace crm {
class ProjectPanels;
}

class TprojektForm : public LumaroForm {
    Q_OBJECT
    // The project shown, set by the caller before the window is shown
    // (also through the window registry: setProperty("ProjektKod", kod)).
    Q_PROPERTY(int ProjektKod MEMBER ProjektKod)
public:
    explicit TprojektForm(TDM& dm, QWidget* parent = nullptr);
    ~TprojektForm() override;

    int ProjektKod = 0;

    // Wired by the shell: the data sheet of the project, the customer
    // documents' list of the project, the linked files (partner, project).
    std::function<void(int projekt)> openDataSheet;
    std::function<void(int projekt)> openCustomerList;
    std::function<void(int partner, int projekt)> openLinkedFiles;

    // Rereads everything (the "Frissítés" action): the header and panels,
    // the corrections and each list back on the row it stood on.
    void Frissites_();

    // One page of entries (planning entries or one kind of correction).
    struct EntryPage;

    QLineEdit* PartnerEdit = nullptr;
    QLineEdit* HelyszinEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* KodEdit = nullptr;
    QLineEdit* TervezesEdit = nullptr;
    crm::ProjectPanels* Panels = nullptr;
    QTabWidget* PageControl = nullptr;

    QTableView* TervezesGrid = nullptr;
    QTableView* ArbevetelGrid = nullptr;
    QTableView* SzallitoiGrid = nullptr;
    QTableView* KotelezettsegGrid = nullptr;
    QTableView* KovetelesGrid = nullptr;

    // The planning entry's editor.
    QDateEdit* TervDatum = nullptr;
    QLineEdit* TervPartner = nullptr;
    QPushButton* TervPartnerButton = nullptr;
    QLineEdit* TervNetto = nullptr;
    QLineEdit* TervAfa = nullptr;
    QDateEdit* TervPuDatum = nullptr;
    QLineEdit* TervLeiras = nullptr;
    QPushButton* TervRogzites = nullptr;
    QAction* TervUj = nullptr;
    QAction* TervTorles = nullptr;
    QAction* TervVisszavonas = nullptr;

    // The corrections' editors.
    QDateEdit* KotDatum = nullptr;
    QLineEdit* KotOsszeg = nullptr;
    QLineEdit* KotLeiras = nullptr;
    QPushButton* KotRogzites = nullptr;
    QAction* KotUj = nullptr;
    QAction* KotTorles = nullptr;
    QAction* KotVisszavonas = nullptr;
    QDateEdit* KovDatum = nullptr;
    QLineEdit* KovOsszeg = nullptr;
    QLineEdit* KovLeiras = nullptr;
    QPushButton* KovRogzites = nullptr;
    QAction* KovUj = nullptr;
    QAction* KovTorles = nullptr;
    QAction* KovVisszavonas = nullptr;

    QAction* FobizonylatMegjelenites = nullptr;
    QAction* VevoiTetelek = nullptr;
    QAction* OsszesitoTablazat = nullptr;
    QAction* KapcsoltFajlok = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Frissites = nullptr;
    QAction* Segitseg = nullptr;

    // The current sort of the three sortable lists: field and direction.
    QString sortField(QTableView* grid) const;
    bool sortDescending(QTableView* grid) const;

protected:
    void FormShow() override;
    void FormClose() override;
    // Enter moves on to the next control, but not out of a list of entries
    // or of the customer documents.
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct SortState {
        QString field;
        bool descending = false;
    };
    void readHeader();
    void readPlanning(int keepKod);
    void readDocuments(int keepKod);
    void readSuppliers(int keepKod);
    void readCorrections(EntryPage& page, int keepKod);
    void titleClicked(QTableView* grid, int column);
    QTableView* makeGrid(const QString& name, platform::db::MemTable* table,
                         const std::vector<std::pair<QString, QString>>& columns);
    QWidget* makeEntryPage(EntryPage& page);
    void startNew(EntryPage& page);
    void saveEntry(EntryPage& page);
    void cancelEntry(EntryPage& page);
    void deleteEntry(EntryPage& page);
    void showEntry(EntryPage& page);
    void userEdited(EntryPage& page);
    void pickPartner();

    TDM& m_dm;
    crm::ProjectBook m_book;
    crm::ProjectHeader m_project;
    std::unique_ptr<platform::db::MemTable> m_terv, m_arbevetel, m_szallitoi, m_kot, m_kov;
    std::unique_ptr<EntryPage> m_tervPage, m_kotPage, m_kovPage;
    SortState m_tervSort, m_arbevetelSort, m_szallitoiSort;
};
