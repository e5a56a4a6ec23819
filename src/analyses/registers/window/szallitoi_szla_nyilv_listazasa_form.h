#pragma once

// "Szállítói számlanyilvántartás": the filter panel of the supplier invoice
// register; the statement, the calculated fields and the layouts are
// SzallitoiSzamlaNyilvantartas's.

#include <memory>

#include "analyses/registers/szallitoi_szla_nyilv.h"
#include "analyses/registers/window/szamla_nyilv_ablak.h"

class TDM;

class QLineEdit;
class QPushButton;

namespace platform::db {
class Connection;
}

namespace analyses {

class Tszallitoi_szla_nyilv_listazasaForm : public SzamlaNyilvantartasForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    // `conn`: the connection the register is read on.
    Tszallitoi_szla_nyilv_listazasaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~Tszallitoi_szla_nyilv_listazasaForm() override;

    SzallitoiSzamlaNyilvantartas& nyilvantartas() { return *m_lista; }
    SzallitoiSzamlaSzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute() override;
    void ListaFajtaValasztas(int kind) override;

    int ProjektKod = 0;

    QLineEdit* Edit_fokonyviszam = nullptr;
    QLineEdit* Edit_projekt_kod = nullptr;
    QPushButton* SpeedButton_projekt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void valaszt(QLineEdit* e);
    void torol(QLineEdit* e);

    std::unique_ptr<SzallitoiSzamlaNyilvantartas> m_lista;
    bool m_footer = false;
};

} // namespace analyses
