#pragma once

// The "Képek" tab of the item window: the current item's pictures by name
// and type with the thumbnail of the selected one (the full pictures are
// never read here), and the buttons that open the picture dialog or delete
// a picture. Reopened when the item changes while the tab is shown.

#include <QtCore/QObject>

class TDM;

class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;
class QWidget;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace items {

class TTetel_Kepek_DlgForm;

class TetelKepekFul : public QObject {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    // Builds the tab's controls into `tab` (a page of `pages`) for the items
    // of `tetel`.
    TetelKepekFul(TDM& dm, QWidget* tab, QTabWidget* pages, TZQuery& tetel, platform::db::Connection& conn);

    // Reopens the list on the current item and sets the buttons.
    void Nyitas();
    // "Új kép rögzítése", "Kijelölt kép módosítása", "Kijelölt kép törlése".
    void UjKep();
    void KepModositas();
    void KepTorles();
    // The item shown (0: none or not yet saved).
    int TetelKod() const;

    TTetel_Kepek_DlgForm& Dialog();

    TZQuery* Tetel_KepekZQuery = nullptr;
    QTableView* DBGrid_kepek = nullptr;
    QLabel* DBImage_kep = nullptr;
    QPushButton* UjKepGomb = nullptr;
    QPushButton* ModositasGomb = nullptr;
    QPushButton* TorlesGomb = nullptr;

private:
    void gombok();
    void kepMutatas();
    void dialogus(int kepKod, bool szerkesztheto);
    bool lathato() const;

    QWidget* m_tab;
    QTabWidget* m_pages;
    TZQuery& m_tetel;
    platform::db::Connection& m_conn;
    TTetel_Kepek_DlgForm* m_dialog = nullptr;
};

} // namespace items
