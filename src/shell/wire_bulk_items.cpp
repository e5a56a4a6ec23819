#include "shell/wire_bulk_items.h"

#include "data/dm_connection.h"
#include "importexport/window/import_kepek_form.h"
#include "items/csoportos_modosito_form.h"
#include "settings/bulk/window/tomeges_formok.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"

namespace shell {

void wireBulkItems(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Takcio_jel_feltoltoForm"), [] { return new items::Takcio_jel_feltoltoForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tvtsz_feltoltoForm"), [] { return new items::Tvtsz_feltoltoForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tbeszallito_csoportos_modositasaForm"),
                       [] { return new items::Tbeszallito_csoportos_modositasaForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TAtarazoForm"), [] { return new bulk::TAtarazoForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("THaszonkulcs_feltoltoForm"),
                       [] { return new bulk::THaszonkulcs_feltoltoForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tafa_valtasForm"), [] { return new bulk::Tafa_valtasForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("TForm_import_kepek_betoltese"),
                       [] { return new importexport::TForm_import_kepek_betoltese(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
}

} // namespace shell
