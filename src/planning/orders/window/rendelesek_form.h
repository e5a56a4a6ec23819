#pragma once

// "Szállítói rendelés tábla kezelése": the summed order table, the supplier
// order lines and the suppliers of items short for open customer orders,
// with the order-table rebuild; the statements are rendelesek.h's.

#include <memory>

#include "planning/orders/rendelesek.h"
#include "planning/orders/window/rendeles_lista_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableView;
class TZReadOnlyQuery;

namespace planning::orders {

class TrendelesekForm : public TRendelesListaForm {
    Q_OBJECT
public:
    TrendelesekForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TrendelesekForm() override;

    // Set by the caller before the window is shown.
    int PartnerKod = 0;

    RendelesSzuro szuro() const;
    void FrissitExecute() override;
    void SpeedButton4Click() override;
    void FobizonylatMegjelenitese();
    void Forgalmi_adatla();
    void NyomtatasExecute() override;
    const Rendezes& tablaRendezes() const { return m_tabla; }
    const Rendezes& sorRendezes() const { return m_sor; }

    TZReadOnlyQuery& tabla() { return *m_tablaQ; }
    TZReadOnlyQuery& sorok() { return *m_sorokQ; }
    TZReadOnlyQuery& beszallitok() { return *m_beszallitokQ; }

    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QLineEdit* Edit_tetel = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QCheckBox* CheckBox_sztorno = nullptr;
    QCheckBox* CheckBox_teljesult = nullptr;
    QButtonGroup* Idoszak = nullptr;
    QAction* FobizonylatMegjelenites = nullptr;
    QAction* Forgalmi_adatlap = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    QTableView* oszlopRacs() const override;

private:
    void szurokKiir() override;
    void lapValtas(int lap);
    void cimKattintas(QTableView* grid, Rendezes& r, QString (*kulcs)(const QString&), int oszlop);

    std::unique_ptr<TZReadOnlyQuery> m_tablaQ;
    std::unique_ptr<TZReadOnlyQuery> m_sorokQ;
    std::unique_ptr<TZReadOnlyQuery> m_beszallitokQ;
    Rendezes m_tabla;
    Rendezes m_sor;
};

} // namespace planning::orders
