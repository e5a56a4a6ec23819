/*
 * Enters four list windows into the registry, each with a ListOnMainConnection factory for its
 * class. It sets no callbacks and no menu handlers.
 */
#include "shell/wire_lists.h"

#include "data/dm_connection.h"
#include "lists/stock/window/elfekvo_lista_form.h"
#include "lists/stock/window/raktarmozgas_osszesites_lista_form.h"
#include "lists/stock/window/rkmozg_listazasa_form.h"
#include "lists/stock/window/tetelek_listazasa_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireLists(WindowRegistry& reg)
{
    // The string is the key for later look-ups by name. A wrong spelling still compiles, and shows
    // only when the window is not found at run time.
    reg.RegisterWindow(QStringLiteral("TTetelek_listazasaForm"), ListOnMainConnection<lists::TTetelek_listazasaForm>);
    reg.RegisterWindow(QStringLiteral("TElfekvo_listaForm"), ListOnMainConnection<lists::TElfekvo_listaForm>);
    reg.RegisterWindow(QStringLiteral("TRkmozg_listazasaForm"), ListOnMainConnection<lists::TRkmozg_listazasaForm>);
    reg.RegisterWindow(QStringLiteral("Traktarmozgas_osszesites_listaForm"),
                       ListOnMainConnection<lists::Traktarmozgas_osszesites_listaForm>);
}

} // namespace shell
