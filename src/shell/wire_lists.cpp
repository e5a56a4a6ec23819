#include "shell/wire_lists.h"

#include "data/dm_connection.h"
#include "lists/stock/window/elfekvo_lista_form.h"
#include "lists/stock/window/raktarmozgas_osszesites_lista_form.h"
#include "lists/stock/window/rkmozg_listazasa_form.h"
#include "lists/stock/window/tetelek_listazasa_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

// A list window on the data module's connection, its warehouse list narrowed
// by the data module's permitted-warehouse rule.
template <class Form>
Form* listaAblak()
{
    TDM& dm = shell::dataModule();
    auto* f = new Form(dm, nullptr, &mainConnectionOf(dm));
    f->setDataModule(&dm);
    return f;
}

} // namespace

void wireLists(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TTetelek_listazasaForm"), [] { return listaAblak<lists::TTetelek_listazasaForm>(); });
    reg.RegisterWindow(QStringLiteral("TElfekvo_listaForm"), [] { return listaAblak<lists::TElfekvo_listaForm>(); });
    reg.RegisterWindow(QStringLiteral("TRkmozg_listazasaForm"), [] { return listaAblak<lists::TRkmozg_listazasaForm>(); });
    reg.RegisterWindow(QStringLiteral("Traktarmozgas_osszesites_listaForm"),
                       [] { return listaAblak<lists::Traktarmozgas_osszesites_listaForm>(); });
}

} // namespace shell
