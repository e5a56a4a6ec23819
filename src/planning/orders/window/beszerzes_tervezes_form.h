#pragma once

// "Beszerzés tervezés": the need of the ticked warehouses' items by the
// chosen mode, priced in the supplier's currency, need and price editable
// row by row, and the supplier order filled from the rows for the user to
// finish; the statement and the order filling are beszerzes_tervezes.h's.

#include <array>
#include <memory>

#include "planning/orders/beszerzes_tervezes.h"
#include "planning/orders/window/rendeles_lista_form.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;

namespace platform::db {
class MemTable;
}

namespace planning::orders {

class TBeszerzesTervezesForm : public TRendelesListaForm {
    Q_OBJECT
public:
    TBeszerzesTervezesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TBeszerzesTervezesForm() override;

    int BeszallitoKod = 0;
    QString MunkatarsId; // the buyer's login name; empty: none
    std::array<int, 6> FajtaKod{};

    KeszletSzuksegletKeres keres() const;
    ArMod arMod() const;
    QList<int> raktarak() const;
    void FrissitExecute() override;
    void RendelesElokeszitesExecute();
    void SpeedButton4Click() override;
    void NyomtatasExecute() override;
    void SorBeszallito();
    platform::db::MemTable& tabla() { return *m_tabla; }
    // The planning rows as the table holds them now (edits included).
    QList<TervSor> tablaSorok();

    QTableView* DBGrid1 = nullptr;
    QListWidget* CheckListBox_raktar = nullptr;
    QLineEdit* Edit_tetel = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QLineEdit* Edit_munkatars = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QMenu* PopupMenu1 = nullptr;
    QActionGroup* Modok = nullptr;
    QActionGroup* Arak = nullptr;
    QAction* RendeltBeszamit = nullptr;
    QAction* FoglaltBeszamit = nullptr;
    QAction* RendelesElokeszites = nullptr;
    QAction* Forgalom_adattabla = nullptr;
    QAction* MindentKijelol = nullptr;
    QAction* MindenKijelolestTorol = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    QTableView* oszlopRacs() const override { return DBGrid1; }

private:
    void szurokKiir() override;
    void raktarakFeltolt();
    void betolt(const QList<TervSor>& sorok);

    std::unique_ptr<platform::db::MemTable> m_tabla;
    QList<TervSor> m_sorok; // the rows as loaded (the table holds the edits)
    Rendezes m_rendezes;
    // The owner's branch this user plans for (none: supplier orders).
    const owners::OwnerSwitches::BranchPlanning* m_fiok = nullptr;
    bool m_sorbolBeszallito = false; // the supplier was taken from a row
};

} // namespace planning::orders
