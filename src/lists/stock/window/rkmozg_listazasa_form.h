#pragma once

// "Raktármozgások listázása": date kind and interval, the one warehouse,
// item, movement type, partner, project and partner group on the first page,
// the item filters on the second, valuation, item type, sale and permit
// radios and the category filter; the statement and report are MozgasLista's.

#include <array>

#include "analyses/window/ablak_reszek.h"
#include "lists/stock/mozgas_lista.h"
#include "lists/stock/window/raktar_lista_form.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace lists {

class TRkmozg_listazasaForm : public RaktarListaForm {
    Q_OBJECT
public:
    explicit TRkmozg_listazasaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TRkmozg_listazasaForm() override;

    MozgasLista& lista() { return *m_lista; }
    MozgasListaKeres keres() const;
    void Nyomtatas_();
    // The item picker's choice, refused for a service item.
    void tetelBeallit(int kod);

    // kept between openings: warehouse, movement type, project
    int RaktarKod = 0, MozgasnemKod = 0, ProjektKod = 0;
    int TetelKod = 0, PartnerKod = 0, PartnerCsoportKod = 0, JellemzoBeszallito = 0;

    QTabWidget* PageControl = nullptr;
    QButtonGroup* RadioGroup_datum = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_raktar_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QLineEdit* Edit_partner_kod2 = nullptr;
    QLineEdit* Edit_projekt_kod = nullptr;
    QLineEdit* Edit_partnercsoport = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QLineEdit* Edit_Tetel_azonosito_kod = nullptr;
    QLineEdit* Edit_Besorolas = nullptr;
    QLineEdit* Edit_Kapcsolt_fokonyviszam = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The code edits: their pickers and what Delete clears.
    void valaszt(QLineEdit* edit);
    void torol(QLineEdit* edit);
    void nevekFrissit();

    std::unique_ptr<MozgasLista> m_lista;
    std::array<QLabel*, 3> m_sorCimkek{};
};

} // namespace lists
