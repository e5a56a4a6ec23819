/*
 * Declares a form with three read-only queries, which it owns and hands out by reference, next to
 * public pointers to three grids, a tab widget and several button groups. It plugs into
 * TFoglalasListaForm by overriding the hooks for show, close, refresh, print and the choice of
 * column grid, and it keeps its own sort order as private state.
 */
#pragma once

// "Vevői rendelés tábla (visszaigazolásokból)": the lines of customer
// orders, the need of items short in stock and the customers with open
// orders, with the reservation rebuild; the statements are foglalasok.h's.

#include <memory>

#include "planning/orders/foglalasok.h"
#include "planning/orders/window/foglalas_lista_form.h"

class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QTabWidget;
class QTableView;
class QToolButton;
class TZReadOnlyQuery;

namespace planning::orders {

class TFoglalasokForm : public TFoglalasListaForm {
    Q_OBJECT
public:
    TFoglalasokForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    // Declared here and defined elsewhere because the unique_ptr members may point to an
    // incomplete type at this point, and deleting them needs the full TZReadOnlyQuery.
    ~TFoglalasokForm() override;

    FoglalasSzuro szuro() const;
    void FrissitExecute() override;
    void VisszaigazolasExecute();
    void NyomtatasExecute() override;

    // The reference is valid only while the form lives.
    TZReadOnlyQuery& foglalasok() { return *m_foglalasok; }
    TZReadOnlyQuery& szukseglet() { return *m_szukseglet; }
    TZReadOnlyQuery& vevok() { return *m_vevok; }

    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QToolButton* PartnerGomb = nullptr;
    QCheckBox* CheckBox_teljesult = nullptr;
    QCheckBox* CheckBox_tiltas = nullptr;
    QButtonGroup* Idoszak = nullptr;
    QButtonGroup* Hetek = nullptr;
    QButtonGroup* VevoIdoszak = nullptr;
    QActionGroup* Sorrend = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    QTableView* oszlopRacs() const override;

private:
    void lapValtas(int lap);

    std::unique_ptr<TZReadOnlyQuery> m_foglalasok;
    std::unique_ptr<TZReadOnlyQuery> m_szukseglet;
    std::unique_ptr<TZReadOnlyQuery> m_vevok;
    FoglalasSorrend m_sorrend = FoglalasSorrend::Alapertelmezett;
};

} // namespace planning::orders
