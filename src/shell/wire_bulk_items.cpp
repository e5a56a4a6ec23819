#include "shell/wire_bulk_items.h"

#include "data/dm.h"
#include "items/csoportos_modosito_form.h"
#include "shell/window_registry.h"

namespace shell {

void wireBulkItems(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Takcio_jel_feltoltoForm"), [] { return new items::Takcio_jel_feltoltoForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tvtsz_feltoltoForm"), [] { return new items::Tvtsz_feltoltoForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tbeszallito_csoportos_modositasaForm"),
                       [] { return new items::Tbeszallito_csoportos_modositasaForm(TDM::instance()); });
}

} // namespace shell
