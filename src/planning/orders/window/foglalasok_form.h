#pragma once

// "Vevői rendelés tábla (visszaigazolásokból)": the lines of customer
// orders, the need of items short in stock and the customers with open
// orders, with the reservation rebuild; the statements are foglalasok.h's.

#include <memory>

#include "planning/orders/foglalasok.h"
#include "planning/orders/window/rendeles_lista_form.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;
class TZReadOnlyQuery;

namespace planning::orders {

class TFoglalasokForm : public TRendelesListaForm {
    Q_OBJECT
public:
    explicit TFoglalasokForm(TDM& dm, QWidget* parent = nullptr);
    ~TFoglalasokForm() override;

    // Set by the caller before the window is shown (the menu clears both).
    int PartnerKod = 0;
    int BeszallitoKod = 0;
    int UzletkotoKod = 0;

    FoglalasSzuro szuro() const;
    void FrissitExecute() override;
    void SpeedButton4Click() override;
    void VisszaigazolasExecute();
    void NyomtatasExecute() override;

    TZReadOnlyQuery& foglalasok() { return *m_foglalasok; }
    TZReadOnlyQuery& szukseglet() { return *m_szukseglet; }
    TZReadOnlyQuery& vevok() { return *m_vevok; }

    QTabWidget* PageControl1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QTableView* DBGrid3 = nullptr;
    QLineEdit* Edit_tetel = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QToolButton* PartnerGomb = nullptr;
    QCheckBox* CheckBox_sztorno = nullptr;
    QCheckBox* CheckBox_teljesult = nullptr;
    QCheckBox* CheckBox_tiltas = nullptr;
    QButtonGroup* Idoszak = nullptr;
    QButtonGroup* Hetek = nullptr;
    QButtonGroup* VevoIdoszak = nullptr;
    QAction* Visszaigazolas = nullptr;
    QActionGroup* Sorrend = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    QTableView* oszlopRacs() const override;

private:
    void szurokKiir() override;
    void lapValtas(int lap);

    std::unique_ptr<TZReadOnlyQuery> m_foglalasok;
    std::unique_ptr<TZReadOnlyQuery> m_szukseglet;
    std::unique_ptr<TZReadOnlyQuery> m_vevok;
    FoglalasSorrend m_sorrend = FoglalasSorrend::Alapertelmezett;
};

} // namespace planning::orders
