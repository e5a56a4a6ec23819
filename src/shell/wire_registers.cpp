/*
 * Registers the invoice registers and the lists of uninvoiced documents, each under the name by
 * which the registry finds it. The windows stand alone except for the balance letters, which are
 * built on the customer invoice register and so need it to be obtainable first.
 */
#include "shell/wire_registers.h"

#include "analyses/registers/window/egyenlegkozlo_level_form.h"
#include "analyses/registers/window/szallitoi_szla_nyilv_listazasa_form.h"
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "analyses/uninvoiced/window/nemszlapszall_lista_form.h"
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"
#include "analyses/uninvoiced/window/szlaszall_lista_form.h"
#include "data/dm_connection.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireRegisters(WindowRegistry& reg)
{
    // This constructor takes the data module and also the address of the main connection, so the
    // factory is written out here. No copy of the connection is made, only its address is passed.
    reg.RegisterWindow(QStringLiteral("TVevoi_szla_nyilv_listazasaForm"),
                       [] { return new analyses::TVevoi_szla_nyilv_listazasaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
    // The balance letters drive the register's one instance.
    reg.RegisterWindow(QStringLiteral("Tegyenlegkozlo_level_Form"), [] {
        // The lookup happens when this factory runs, so the register's name must be known by then.
        // If it is not found, the cast gives null and the letters window is constructed with that
        // null.
        auto* r = qobject_cast<analyses::TVevoi_szla_nyilv_listazasaForm*>(
            Windows().Window(QStringLiteral("TVevoi_szla_nyilv_listazasaForm")));
        return new analyses::Tegyenlegkozlo_level_Form(shell::dataModule(), nullptr, nullptr, r);
    });
    reg.RegisterWindow(QStringLiteral("Tszallitoi_szla_nyilv_listazasaForm"),
                       OnMainConnection<analyses::Tszallitoi_szla_nyilv_listazasaForm>);
    reg.RegisterWindow(QStringLiteral("TNemszlaszall_listaForm"), OnDataModule<analyses::TNemszlaszall_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tnemszlaeloleg_listaForm"), OnDataModule<analyses::Tnemszlaeloleg_listaForm>);
    reg.RegisterWindow(QStringLiteral("TNemszlapszall_listaForm"),
                       OnMainConnection<analyses::TNemszlapszall_listaForm>);
    reg.RegisterWindow(QStringLiteral("Tszlaszall_listaForm"), [] { return new analyses::Tszlaszall_listaForm(shell::dataModule(), nullptr, &mainConnectionOf(shell::dataModule())); });
}

} // namespace shell
