#pragma once

// "Értékesítés listázó (tételes)": the panel, the ordering, "Kód:" and the
// product-fee choice; the statement and the report are TetelesLista's.

#include <memory>

#include "analyses/sales/teteles_lista.h"
#include "analyses/window/ertekesites_szuro_form.h"

namespace analyses {

class Tertekesites_teteles_listaForm : public TErtekesitesSzuroForm {
    Q_OBJECT
public:
    explicit Tertekesites_teteles_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tertekesites_teteles_listaForm() override;

    TetelesLista& lista() { return *m_lista; }
    void Nyomtatas_() override;

    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_kore = nullptr;
    QLineEdit* Edit_kod = nullptr;

protected:
    void FormShow() override;

private:
    std::unique_ptr<TetelesLista> m_lista;
};

} // namespace analyses
