#include "shell/wire_analyses.h"

#include "analyses/window/afabontasos_lista_form.h"
#include "analyses/window/egysegar_ellenorzo_lista_form.h"
#include "analyses/window/felvasarlas_osszesites_lista_form.h"
#include "analyses/window/haszon_lista_form.h"
#include "analyses/window/osszesito_lista_form.h"
#include "analyses/window/teteles_lista_form.h"
#include "data/dm_connection.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

// A sales filter window on the data module's connection, its warehouse list
// narrowed by the data module's permitted-warehouse rule.
template <class Form>
Form* szuroAblak()
{
    TDM& dm = shell::dataModule();
    auto* f = new Form(dm, nullptr, &mainConnectionOf(dm));
    f->setDataModule(&dm);
    return f;
}

} // namespace

void wireAnalyses(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TErtekesites_osszesites_listaForm"),
                       [] { return szuroAblak<analyses::TErtekesites_osszesites_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("Tbeszerzes_osszesites_listaForm"),
                       [] { return szuroAblak<analyses::Tbeszerzes_osszesites_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("Tertekesites_teteles_listaForm"),
                       [] { return szuroAblak<analyses::Tertekesites_teteles_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("Thaszon_listaForm"), [] { return szuroAblak<analyses::Thaszon_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("Tertekesites_afabontasos_listaForm"),
                       [] { return szuroAblak<analyses::Tertekesites_afabontasos_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("TEgysegar_ellenorzo_listaForm"),
                       [] { return new analyses::TEgysegar_ellenorzo_listaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("Tfelvasarlas_osszesites_listaForm"),
                       [] { return new analyses::Tfelvasarlas_osszesites_listaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TUzletkotoForm"))); });
}

} // namespace shell
