#pragma once

// What the two customer-order tables share: the item, customer, typical
// supplier and agent filters (codes the caller may set, edits showing their
// names), the box hiding cancelled lines, the confirmation print action, the
// rebuild of the reservations and the start of their prints' filter line.

#include "planning/orders/window/rendeles_lista_form.h"

class QCheckBox;

namespace planning::orders {

class TFoglalasListaForm : public TRendelesListaForm {
    Q_OBJECT
public:
    // Set by the caller before the window is shown.
    int PartnerKod = 0;
    int BeszallitoKod = 0;
    int UzletkotoKod = 0;

    QLineEdit* Edit_tetel = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QLineEdit* Edit_beszallito = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QCheckBox* CheckBox_sztorno = nullptr;
    QAction* Visszaigazolas = nullptr;

    // The reservations of the filtered item rebuilt.
    void SpeedButton4Click() override;

protected:
    TFoglalasListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent);
    ~TFoglalasListaForm() override;

    // The four filter edits; the window lays them out.
    void szurokEpit();
    // The cancelled-lines box ("Sztornózott tételek elrejtése"); a change
    // waits for a refresh.
    QCheckBox* sztornoDoboz();
    // The four filters' names in their edits.
    void szurokKiir() override;
    // The item and customer parts of a print's filter line.
    QString szuroSorKezdet() const;
};

} // namespace planning::orders
