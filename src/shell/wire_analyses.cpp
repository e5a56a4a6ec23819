/*
 * Registers the analysis list windows and supplies the program's UzletkotoPicker service.
 * Registering builds nothing: the registry keeps the factories and calls them when a window is
 * wanted, so the data module and main connection are looked up only then.
 */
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
#include "shell/window_factories.h"

namespace shell {

void wireAnalyses(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TErtekesites_osszesites_listaForm"),
                       ListOnMainConnection<analyses::TErtekesites_osszesites_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tbeszerzes_osszesites_listaForm"),
                       ListOnMainConnection<analyses::Tbeszerzes_osszesites_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tertekesites_teteles_listaForm"),
                       ListOnMainConnection<analyses::Tertekesites_teteles_listaForm>);
    reg.RegisterWindow(QStringLiteral("Thaszon_listaForm"), ListOnMainConnection<analyses::Thaszon_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tertekesites_afabontasos_listaForm"),
                       ListOnMainConnection<analyses::Tertekesites_afabontasos_listaForm>);
    // This window and the next get the same constructor arguments as ListOnMainConnection passes,
    // but without its setDataModule call.
    reg.RegisterWindow(QStringLiteral("TEgysegar_ellenorzo_listaForm"),
                       [] { return new analyses::TEgysegar_ellenorzo_listaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("Tfelvasarlas_osszesites_listaForm"),
                       [] { return new analyses::Tfelvasarlas_osszesites_listaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
    // The window is looked up by name each time the lambda runs and no pointer is kept, so it may
    // be destroyed and made again in between. The result is nullptr when TUzletkotoForm is not
    // registered by then or is not a MasterForm.
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TUzletkotoForm"))); });
}

} // namespace shell
