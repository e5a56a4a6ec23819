#include "shell/wire_registers.h"

#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "shell/window_registry.h"

namespace shell {

void wireRegisters(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TVevoi_szla_nyilv_listazasaForm"),
                       [] { return new analyses::TVevoi_szla_nyilv_listazasaForm(); });
}

} // namespace shell
