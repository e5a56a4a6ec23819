#pragma once

// The sales statistics ("Értékesítés összesítő") and the purchase summary
// ("Beszerzés összesítő"): the filter panel, the list kind and the order;
// the statement, the sums and the report are OsszesitoLista's.

#include <memory>

#include "analyses/osszesito_lista.h"
#include "analyses/window/ertekesites_szuro_form.h"

namespace analyses {

class TOsszesitoListaForm : public TErtekesitesSzuroForm {
    Q_OBJECT
public:
    TOsszesitoListaForm(TDM& dm, OsszesitoMod mod, QWidget* parent, platform::db::Connection* conn);
    ~TOsszesitoListaForm() override;

    OsszesitoLista& lista() { return *m_lista; }
    void Nyomtatas_() override;

    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;

protected:
    void FormShow() override;
    void beallitasok() override;

private:
    OsszesitoMod m_mod;
    std::unique_ptr<OsszesitoLista> m_lista;
};

class TErtekesites_osszesites_listaForm : public TOsszesitoListaForm {
    Q_OBJECT
public:
    explicit TErtekesites_osszesites_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr)
        : TOsszesitoListaForm(dm, OsszesitoMod::Ertekesites, parent, conn)
    {
    }
};

class Tbeszerzes_osszesites_listaForm : public TOsszesitoListaForm {
    Q_OBJECT
public:
    explicit Tbeszerzes_osszesites_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr)
        : TOsszesitoListaForm(dm, OsszesitoMod::Beszerzes, parent, conn)
    {
    }
};

} // namespace analyses
