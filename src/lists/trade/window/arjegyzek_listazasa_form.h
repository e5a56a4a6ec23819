#pragma once

// "Árjegyzék készítés": a price kind (with a currency to convert into) or a
// partner's prices, the item filters and order, and the preview.
// ArjegyzekLista reads the rows and their prices.

#include <memory>

#include "lists/trade/arjegyzek_lista.h"
#include "lists/trade/window/tetel_lista_form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lists {

class TArjegyzek_listazasaForm : public TetelListaForm {
    Q_OBJECT
public:
    explicit TArjegyzek_listazasaForm(TDM& dm, QWidget* parent = nullptr);
    ~TArjegyzek_listazasaForm() override;

    ArjegyzekLista& lista() { return *m_lista; }
    ArjegyzekSzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute();
    void EgysegarValasztas();
    void PartnerValasztas();

    QRadioButton* RadioButton_alapar = nullptr;
    QRadioButton* RadioButton_arpartnernek = nullptr;
    QLineEdit* Edit_egysegar_nev = nullptr;
    QLineEdit* Edit_partner_nev = nullptr;
    QComboBox* RxLookupEdit_deviza = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modValtas();

    std::unique_ptr<ArjegyzekLista> m_lista;
};

} // namespace lists
