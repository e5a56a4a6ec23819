#pragma once

// "Partner lista": the filter panel of the partner list and its print, as
// an itemised list through the list-report dialog or as data sheets
// previewed straight. PartnerLista reads and lays out.

#include <memory>

#include "data/windows/lumaro_form.h"
#include "lists/trade/partner_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;

namespace lists {

class Tpartner_listaForm : public LumaroForm {
    Q_OBJECT
public:
    Tpartner_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~Tpartner_listaForm() override;

    PartnerLista& lista() { return *m_lista; }
    PartnerListaSzuro szuro() const;

    // Kept between showings; 0: no filter.
    int PartnerCsoportKod = 0;
    int UzletkotoKod = 0;
    int IsoStatuszKod = 0;

    // What the partner window hands over before the show.
    void atvesz(const QString& nev, const QString& telepules, const QString& isoMinosites, int csoportKod, int isoStatuszKod);

    void FormShow() override;
    void NyomtatasExecute();
    void ListaFajtaValasztas(int fajta);

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_Telepules = nullptr;
    QLineEdit* Edit_Iszam = nullptr;
    QLineEdit* Edit_partner_csoport = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QLineEdit* Edit_ISO_statusz = nullptr;
    QLineEdit* Edit_ISO_minosites = nullptr;
    QLineEdit* Edit_ISO_Minosito = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QButtonGroup* RadioGroup_fajta = nullptr;
    QListWidget* CheckListBox_besorolas = nullptr;
    QListWidget* CheckListBox_kiegeszito = nullptr;
    QListWidget* CheckListBox_statusz = nullptr;
    QCheckBox* CheckBox_forgalom = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QButtonGroup* RadioGroup_forgalom = nullptr;
    QCheckBox* CheckBox_adoszam = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kodValaszt(int melyik);
    void kodTorol(int melyik);
    void kodNevek();

    platform::db::Connection& m_conn;
    std::unique_ptr<PartnerLista> m_lista;
    bool m_footer = false;
};

} // namespace lists
