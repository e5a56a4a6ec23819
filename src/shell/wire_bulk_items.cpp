/*
 * Registers the windows that change many items at once, pairing each class name with a factory
 * that makes the form. The work ends with filling the registry: no window is opened here. Other
 * code reaches these windows by the same string, so a renamed key must change everywhere it is
 * used.
 */
#include "shell/wire_bulk_items.h"

#include "data/dm_connection.h"
#include "importexport/window/import_kepek_form.h"
#include "items/csoportos_modosito_form.h"
#include "settings/bulk/window/tomeges_formok.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireBulkItems(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Takcio_jel_feltoltoForm"), OnDataModule<items::Takcio_jel_feltoltoForm>);
    reg.RegisterWindow(QStringLiteral("Tvtsz_feltoltoForm"), OnDataModule<items::Tvtsz_feltoltoForm>);
    reg.RegisterWindow(QStringLiteral("Tbeszallito_csoportos_modositasaForm"),
                       OnDataModule<items::Tbeszallito_csoportos_modositasaForm>);
    // The factory is chosen form by form, not by namespace: THaszonkulcs_feltoltoForm, also in
    // bulk, goes through OnDataModule.
    reg.RegisterWindow(QStringLiteral("TAtarazoForm"), OnMainConnection<bulk::TAtarazoForm>);
    reg.RegisterWindow(QStringLiteral("THaszonkulcs_feltoltoForm"), OnDataModule<bulk::THaszonkulcs_feltoltoForm>);
    reg.RegisterWindow(QStringLiteral("Tafa_valtasForm"), OnMainConnection<bulk::Tafa_valtasForm>);
    reg.RegisterWindow(QStringLiteral("TForm_import_kepek_betoltese"),
                       OnMainConnection<importexport::TForm_import_kepek_betoltese>);
}

} // namespace shell
