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

namespace shell {

void wireMaintenance(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tbackup_Form"), [] { return new Tbackup_Form(shell::dataModule()); });
    reg.RegisterAction(QStringLiteral("ArchiveBackup"), [](const MenuItemDef&) { Tbackup_Form::Archivalas(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Trestore_Form"), [] { return new Trestore_Form(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TSQLForm"), [] { return new TSQLForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TZarasNyitasForm"), [] { return new TZarasNyitasForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TSQL_atlagar_ellenorzoForm"),
                       [] { return new TSQL_atlagar_ellenorzoForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("TLang_text_Form"), [] { return new TLang_text_Form(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("TLista_kommunikacios_naploForm"),
                       [] { return new TLista_kommunikacios_naploForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TForgalom_zarasForm"), [] { return new TForgalom_zarasForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TVerzioForm"), [] {
        TDM& dm = shell::dataModule();
        return new TVerzioForm(dm, mainConnectionOf(dm), infoConnectionOf(dm));
    });
    reg.RegisterWindow(QStringLiteral("TErrorMessageSendForm"), [] { return new TErrorMessageSendForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Ttanusitvany_letoltesForm"),
                       [] { return new Ttanusitvany_letoltesForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
}

} // namespace shell
