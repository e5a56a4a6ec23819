#pragma once

// "Készlet lista": the stock of the ticked warehouses at a date, valued by a
// chosen method, as a value list, a count sheet or one of two summaries; the
// statements, valuation and reports are KeszletLista's.

#include "analyses/window/ablak_reszek.h"
#include "lists/stock/keszlet_lista.h"
#include "lists/stock/window/raktar_lista_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

namespace lists {

class TTetelek_listazasaForm : public RaktarListaForm {
    Q_OBJECT
public:
    explicit TTetelek_listazasaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TTetelek_listazasaForm() override;

    KeszletLista& lista() { return *m_lista; }
    KeszletKeres keres() const;
    void Nyomtatas_();
    void RadioGroup_ListaClick();
    void PartnerValasztas();
    void FokonyviszamValasztas();

    // kept between openings
    int PartnerKod = 0;
    QList<JeloltSor> Raktarak;

    QDateEdit* DateTimePicker_datum = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_Teljesseg = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_fokonyviszam = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QComboBox* ComboBox_fajtankent = nullptr;
    QCheckBox* CheckBox_rendelt = nullptr;
    QCheckBox* CheckBox_foglalt = nullptr;
    QCheckBox* CheckBox_egyedi = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<KeszletLista> m_lista;
    QStringList m_fajtaSzintNevek;
};

} // namespace lists
