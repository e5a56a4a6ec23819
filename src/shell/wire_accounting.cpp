#include "shell/wire_accounting.h"

#include "cash/accounting_export/window/elektr_feladas_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"

namespace shell {

void wireAccounting(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Telektr_feladasForm"), [] { return new cash::Telektr_feladasForm(shell::dataModule()); });
}

} // namespace shell
