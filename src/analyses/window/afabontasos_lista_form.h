#pragma once

// "Értékesítés listázó (áfabontásos)": the document filters of the sales
// panel; the statements, the rows per document and the report are
// AfabontasosLista's.

#include <memory>

#include "analyses/sales/afabontasos_lista.h"
#include "analyses/window/ertekesites_szuro_form.h"

namespace analyses {

class Tertekesites_afabontasos_listaForm : public TErtekesitesSzuroForm {
    Q_OBJECT
public:
    explicit Tertekesites_afabontasos_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tertekesites_afabontasos_listaForm() override;

    AfabontasosLista& lista() { return *m_lista; }
    void Nyomtatas_() override;

private:
    std::unique_ptr<AfabontasosLista> m_lista;
};

} // namespace analyses
