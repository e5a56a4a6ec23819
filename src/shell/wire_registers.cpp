#include "shell/wire_registers.h"

#include "analyses/registers/window/egyenlegkozlo_level_form.h"
#include "analyses/registers/window/szallitoi_szla_nyilv_listazasa_form.h"
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "analyses/uninvoiced/window/nemszlapszall_lista_form.h"
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"
#include "analyses/uninvoiced/window/szlaszall_lista_form.h"
#include "data/dm.h"
#include "shell/window_registry.h"

namespace shell {

void wireRegisters(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TVevoi_szla_nyilv_listazasaForm"),
                       [] { return new analyses::TVevoi_szla_nyilv_listazasaForm(TDM::instance(), nullptr, &TDM::instance().ZConnection); });
    // The balance letters drive the register's one instance.
    reg.RegisterWindow(QStringLiteral("Tegyenlegkozlo_level_Form"), [] {
        auto* r = qobject_cast<analyses::TVevoi_szla_nyilv_listazasaForm*>(
            Windows().Window(QStringLiteral("TVevoi_szla_nyilv_listazasaForm")));
        return new analyses::Tegyenlegkozlo_level_Form(TDM::instance(), nullptr, nullptr, r);
    });
    reg.RegisterWindow(QStringLiteral("Tszallitoi_szla_nyilv_listazasaForm"),
                       [] {
                           TDM& dm = TDM::instance();
                           return new analyses::Tszallitoi_szla_nyilv_listazasaForm(dm, dm.ZConnection);
                       });
    reg.RegisterWindow(QStringLiteral("TNemszlaszall_listaForm"), [] { return new analyses::TNemszlaszall_listaForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tnemszlaeloleg_listaForm"), [] { return new analyses::Tnemszlaeloleg_listaForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TNemszlapszall_listaForm"), [] {
        TDM& dm = TDM::instance();
        return new analyses::TNemszlapszall_listaForm(dm, dm.ZConnection);
    });
    reg.RegisterWindow(QStringLiteral("Tszlaszall_listaForm"), [] { return new analyses::Tszlaszall_listaForm(TDM::instance(), nullptr, &TDM::instance().ZConnection); });
}

} // namespace shell
