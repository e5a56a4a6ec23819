/*
 * Registers the accounting export window under its class name, to be built on the data module when
 * first asked for.
 */
#include "shell/wire_accounting.h"

#include "cash/accounting_export/window/elektr_feladas_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireAccounting(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Telektr_feladasForm"), OnDataModule<cash::Telektr_feladasForm>);
}

} // namespace shell
