#pragma once

// "Nem számlázott projekt szállítólevelek listája": the open part of
// project consumption notes (kind 13) in a date range, for one warehouse,
// partner and project; the statements and layouts are NemSzamlazottLista's.

#include <memory>

#include "analyses/uninvoiced/nem_szamlazott.h"
#include "analyses/window/kereso_mezok.h"
#include "data/windows/dm_form.h"

class TDM;

class QAction;
class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace platform::db {
class Connection;
}

namespace analyses {

// The refusal of a partner that is neither a customer nor both.
QString nemVevoUzenet(); // "A kiválasztott partner nem vevő vagy vevő/beszállító besorolású!"
// Whether the partner is a customer (type 1) or customer and supplier (3).
bool vevoPartner(platform::db::Connection& db, int partnerKod);

class TNemszlapszall_listaForm : public DmForm {
    Q_OBJECT
public:
    // `conn`: the connection the list is read on.
    TNemszlapszall_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TNemszlapszall_listaForm() override;

    NemSzamlazottLista& lista() { return *m_lista; }
    NemSzamlazottSzuro szuro() const;
    void FormShow() override;
    void NyomtatasExecute();
    // Takes a picked partner after the type check (refused: cleared, told).
    void partnerAtvetel(int kod);

    int RaktarKod = 0;
    int PartnerKod = 0;
    int ProjektKod = 0;

    QLineEdit* Edit_raktar_kod = nullptr;
    QLineEdit* Edit_partner_nev = nullptr;
    QLineEdit* Edit_projekt_kod = nullptr;
    QLineEdit* Edit_Megjegyzes = nullptr;
    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QButtonGroup* RadioGroup_fajta = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void valaszt(QLineEdit* e);
    void torol(QLineEdit* e);

    platform::db::Connection* m_conn;
    DatumSzuroResz m_datum;
    std::unique_ptr<NemSzamlazottLista> m_lista;
    bool m_footer[4] = {false, false, false, false};
};

} // namespace analyses
