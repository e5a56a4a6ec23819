#pragma once

// "Fajta-hoz kapcsolódó tulajdonságok ": the item properties attached to one
// category. Whenever it closes, every item gets the properties of its
// categories that it does not have yet.

#include "data/windows/lumaro_form.h"

class TDM;

class QAction;
class QLineEdit;
class QTableView;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace platform::ui {
class DatasetModel;
}

class Tfajta_tulajdonsagok_adatlapForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit Tfajta_tulajdonsagok_adatlapForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The category shown: the level list's current row.
    void Bind(TZQuery* level);
    int FajtaKod() const;

    // -- rules -------------------------------------------------------------------
    // Opens the list of the category's properties.
    void Nyitas();
    // A new row: the category, then the property picked in the catalogue
    // (posted when one was picked, left unposted otherwise).
    void UjSor();
    void SorTorles();
    bool RogzitesExecute();
    // Gives every item the properties of its categories it does not have
    // yet, in one statement; the number of rows inserted.
    int TulajdonsagAktualizalas();

    TZQuery* tetel_fajtak_tulajdonsagZQuery = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QTableView* DBCtrlGrid1 = nullptr;
    platform::ui::DatasetModel* model = nullptr;
    QAction* NavInsert = nullptr;
    QAction* NavDelete = nullptr;
    QAction* NavPost = nullptr;
    QAction* NavCancel = nullptr;
    QAction* Rogzites = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    platform::db::Connection* m_conn;
    TZQuery* m_level = nullptr;
};
