#pragma once

// "Szállítóból számlázott tételek kapcsolati listája": the filters of the
// links between invoice lines and the delivery-note lines they invoiced;
// the statement and the layout are SzamlazottSzallitoLista's.

#include <memory>

#include "analyses/uninvoiced/szamlazott_szallito.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace platform::db {
class Connection;
}

namespace analyses {

class Tszlaszall_listaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tszlaszall_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tszlaszall_listaForm() override;

    SzamlazottSzallitoLista& lista() { return *m_lista; }
    SzamlazottSzallitoSzuro szuro() const;
    void FormShow() override;
    void NyomtatasExecute();
    // Takes a picked item unless it keeps no stock (refused with a box; the
    // filter stays as it was).
    void tetelAtvetel(int kod);

    int TetelKod = 0;
    int PartnerKod = 0;

    QLineEdit* Edit_tetel_kod = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_szallito_szama = nullptr;
    QLineEdit* Edit_szamla_szama = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_keszlvalt = nullptr;
    QRadioButton* RadioButton_szamlakelte2 = nullptr;
    QRadioButton* RadioButton_teljdatum2 = nullptr;
    QRadioButton* RadioButton_keszlvalt2 = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void valaszt(QLineEdit* e);

    platform::db::Connection* m_conn;
    std::unique_ptr<SzamlazottSzallitoLista> m_lista;
    bool m_footer = false;
};

} // namespace analyses
