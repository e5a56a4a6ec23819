#pragma once

// "Haszon elemzése": the panel in its profit-analysis form, the list kind,
// the cost method (locked to FIFO without the right to purchase prices) and
// the per-cent mode; the statements and reports are HaszonLista's.

#include <memory>

#include "analyses/sales/haszon_lista.h"
#include "analyses/window/ertekesites_szuro_form.h"

namespace analyses {

class Thaszon_listaForm : public TErtekesitesSzuroForm {
    Q_OBJECT
public:
    explicit Thaszon_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Thaszon_listaForm() override;

    HaszonLista& lista() { return *m_lista; }
    void Nyomtatas_() override;
    // The one-shot timer's step: the cost method by the user's right.
    void Timer1Timer();
    bool beszerzesiArLathato() const { return m_lathato; }

    QButtonGroup* RadioGroup_lista_fajta = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_haszon_szazalek = nullptr;
    QButtonGroup* RadioGroup2 = nullptr;

protected:
    void FormShow() override;

private:
    std::unique_ptr<HaszonLista> m_lista;
    bool m_lathato = false;
};

} // namespace analyses
