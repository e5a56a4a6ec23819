#pragma once

// "Tétel lista - egyedikód lekérdezésre": the item filters, a partner whose
// codes to list, the price kind of the price columns, the preview and the
// export. EgyedikodLista reads and lays out.

#include <functional>
#include <memory>

#include "lists/trade/tetel_egyedikod_lista.h"
#include "lists/trade/window/tetel_lista_form.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace lists {

class Ttetel_lista_egyedikodForm : public TetelListaForm {
    Q_OBJECT
public:
    explicit Ttetel_lista_egyedikodForm(TDM& dm, QWidget* parent = nullptr);
    ~Ttetel_lista_egyedikodForm() override;

    EgyedikodLista& lista() { return *m_lista; }
    EgyedikodSzuro szuro() const;

    // The item window's filters when it is on screen (the shell wires it).
    std::function<const items::TetelSzuro*()> tetelAblakSzuro;

    void FormShow() override;
    void NyomtatasExecute();
    void ExportExecute();
    void PartnerValasztas();
    void EgysegarValasztas();

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QLineEdit* Edit_Tetel_azonosito_kod = nullptr;
    QLineEdit* Edit_Besorolas = nullptr;
    QLineEdit* Edit_Kapcsolt_fokonyviszam = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_egysegar_kod = nullptr;
    QButtonGroup* RadioGroup_partner_fajta = nullptr;
    QAction* Export = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<EgyedikodLista> m_lista;
};

} // namespace lists
