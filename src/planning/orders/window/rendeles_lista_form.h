#pragma once

// What the order list windows share: the refresh with its refresh-needed
// icon, the list print, the column actions, help and exit, and the rebuild
// button of the reservation or order table.

#include "data/windows/lumaro_form.h"

class QAction;
class QTableView;
class QToolBar;
class QToolButton;

namespace planning::orders {

class TRendelesListaForm : public LumaroForm {
    Q_OBJECT
public:
    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QToolButton* SpeedButton4 = nullptr;

    // Whether a changed filter waits for a refresh (the action's icon says so).
    bool frissitendo() const { return m_frissitendo; }

protected:
    explicit TRendelesListaForm(QWidget* parent);
    // The common actions, with the window's own between the print and the
    // column actions; the tool bar holds them with the rebuild button.
    QToolBar* alapAkciok(const QList<std::pair<QAction**, std::pair<const char*, QString>>>& sajat);
    // The grid the column editor works on.
    virtual QTableView* oszlopRacs() const = 0;
    void elavult();
    void frissitve();

private:
    bool m_frissitendo = false;
};

} // namespace planning::orders
