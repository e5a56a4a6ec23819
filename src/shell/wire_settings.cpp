/*
 * Registers the settings and staff windows by class name, and offers the staff window to the rest
 * of the program as the staff picker. The main settings window also gets a callback that opens the
 * tax form fields on top of it.
 */
#include "shell/wire_settings.h"

#include "data/dm_connection.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "settings/admin/languages/window/bizonylat_nyelv_form.h"
#include "settings/admin/users/window/munkatars_form.h"
#include "settings/window/alap_form.h"
#include "settings/window/alap_main_form.h"
#include "settings/window/alap_masolas_form.h"
#include "settings/window/alap_mukodesi_form.h"
#include "settings/window/passwd_form.h"
#include "settings/window/tulajdonos_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"

namespace shell {

void wireSettings(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TMunkatarsForm"), OnDataModule<TMunkatarsForm>);
    // The picker looks the staff window up at the time of use, so it works on the registered
    // window and needs the same name as the line above.
    app::services().picker<pick::MunkatarsPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TMunkatarsForm"))); });
    reg.RegisterWindow(QStringLiteral("TPasswdForm"), OnMainConnection<TPasswdForm>);
    reg.RegisterWindow(QStringLiteral("TAlap_masolasForm"), OnDataModule<TAlap_masolasForm>);
    reg.RegisterWindow(QStringLiteral("TTulajdonosForm"), OnDataModule<TTulajdonosForm>);
    reg.RegisterWindow(QStringLiteral("TAlap_mukodesiForm"), OnDataModule<TAlap_mukodesiForm>);
    reg.RegisterWindow(QStringLiteral("TAlapForm"), OnDataModule<TAlapForm>);
    reg.RegisterWindow(QStringLiteral("TAlap_mainForm"), [] {
        auto* f = new TAlap_mainForm(shell::dataModule());
        // f is captured as a plain pointer; the callback is a member of f, so it is kept by the
        // very window it points to.
        f->openAbevFields = [f] {
            // A window of its own for each click, not the registered one. It lives on the stack:
            // exec() holds this function until the window closes, and its destructor then takes it
            // off f's list of children, so f does not delete it again.
            tax::Tabev_nyomtatvanyok_mezoiForm fields(shell::dataModule(), f);
            fields.exec();
        };
        return f;
    });
    reg.RegisterWindow(QStringLiteral("TBizonylat_nyelvForm"), OnDataModule<TBizonylat_nyelvForm>);
}

} // namespace shell
