#include "shell/wire_bulk_items.h"

#include "data/dm.h"
#include "importexport/window/import_kepek_form.h"
#include "items/csoportos_modosito_form.h"
#include "settings/bulk/window/tomeges_formok.h"
#include "shell/window_registry.h"

namespace shell {

void wireBulkItems(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Takcio_jel_feltoltoForm"), [] { return new items::Takcio_jel_feltoltoForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tvtsz_feltoltoForm"), [] { return new items::Tvtsz_feltoltoForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tbeszallito_csoportos_modositasaForm"),
                       [] { return new items::Tbeszallito_csoportos_modositasaForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TAtarazoForm"), [] { return new bulk::TAtarazoForm(TDM::instance(), TDM::instance().ZConnection); });
    reg.RegisterWindow(QStringLiteral("THaszonkulcs_feltoltoForm"),
                       [] { return new bulk::THaszonkulcs_feltoltoForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Tafa_valtasForm"), [] { return new bulk::Tafa_valtasForm(TDM::instance(), TDM::instance().ZConnection); });
    reg.RegisterWindow(QStringLiteral("TForm_import_kepek_betoltese"),
                       [] { return new importexport::TForm_import_kepek_betoltese(TDM::instance(), TDM::instance().ZConnection); });
}

} // namespace shell
