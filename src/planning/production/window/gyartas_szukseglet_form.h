#pragma once

// "Gyártás szükséglet ablak": the requirement of a run before it posts —
// the products, each product's components with their free stock, and the
// split of the unit-tracked components over their units. Closes with OK
// only when every requirement is covered.

#include "data/windows/dm_form.h"

class TDM;

class QAction;
class QTableWidget;

namespace planning::production {

class GyartasSzukseglet;

class TGyartas_szuksegletForm : public DmForm {
    Q_OBJECT
public:
    explicit TGyartas_szuksegletForm(TDM& dm, GyartasSzukseglet& sz, QWidget* parent = nullptr);

    QTableWidget* DBGrid1 = nullptr;   // products
    QTableWidget* DBGrid2 = nullptr;   // requirements
    QAction* Inditas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Egyed = nullptr;
    QAction* Egyed_feltoltes = nullptr;

    void InditasExecute();
    void KilepesExecute();
    void EgyedExecute();
    void Egyed_feltoltesExecute();
    // Shows the requirement rows again (after a split).
    void frissit();

private:
    void egyedAllapot();
    GyartasSzukseglet& m_sz;
};

} // namespace planning::production
