/*
 * Registers the maintenance and maker's windows under their class names, plus one action that runs
 * without a registered window being opened. Most entries use a shared factory that supplies either
 * the data module or the main connection, according to what the window's constructor takes. The
 * version window needs more than that and has a factory of its own.
 */
#include "shell/wire_maintenance.h"

#include "data/dm_connection.h"
#include "settings/admin/tools/window/lang_text_form.h"
#include "settings/admin/tools/window/lista_kommunikacios_naplo_form.h"
#include "settings/maintenance/window/forgalom_zaras_form.h"
#include "settings/maintenance/window/maintenance_forms.h"
#include "settings/maker/window/maker_forms.h"
#include "shell/data_module.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireMaintenance(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tbackup_Form"), OnDataModule<Tbackup_Form>);
    // RegisterAction() ties the name to a function instead of a window. The data module is fetched
    // when the action runs, not at registration.
    reg.RegisterAction(QStringLiteral("ArchiveBackup"), [](const MenuItemDef&) { Tbackup_Form::Archivalas(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Trestore_Form"), OnDataModule<Trestore_Form>);
    reg.RegisterWindow(QStringLiteral("TSQLForm"), OnDataModule<TSQLForm>);
    reg.RegisterWindow(QStringLiteral("TZarasNyitasForm"), OnDataModule<TZarasNyitasForm>);
    reg.RegisterWindow(QStringLiteral("TSQL_atlagar_ellenorzoForm"), OnMainConnection<TSQL_atlagar_ellenorzoForm>);
    reg.RegisterWindow(QStringLiteral("TLang_text_Form"), OnMainConnection<TLang_text_Form>);
    reg.RegisterWindow(QStringLiteral("TLista_kommunikacios_naploForm"), OnDataModule<TLista_kommunikacios_naploForm>);
    reg.RegisterWindow(QStringLiteral("TForgalom_zarasForm"), OnDataModule<TForgalom_zarasForm>);
    reg.RegisterWindow(QStringLiteral("TVerzioForm"), [] {
        TDM& dm = shell::dataModule();
        // The constructor takes the data module and two connections, which the shared factories do
        // not supply together. Both connections are derived from the same data module, so the
        // three belong together.
        return new TVerzioForm(dm, mainConnectionOf(dm), infoConnectionOf(dm));
    });
    reg.RegisterWindow(QStringLiteral("TErrorMessageSendForm"), OnDataModule<TErrorMessageSendForm>);
    reg.RegisterWindow(QStringLiteral("Ttanusitvany_letoltesForm"), OnMainConnection<Ttanusitvany_letoltesForm>);
}

} // namespace shell
