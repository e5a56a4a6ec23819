#include "shell/wire_maintenance.h"

#include "data/dm.h"
#include "settings/admin/tools/window/lang_text_form.h"
#include "settings/admin/tools/window/lista_kommunikacios_naplo_form.h"
#include "settings/maintenance/window/forgalom_zaras_form.h"
#include "settings/maintenance/window/maintenance_forms.h"
#include "settings/maker/window/maker_forms.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"

namespace shell {

void wireMaintenance(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tbackup_Form"), [] { return new Tbackup_Form(TDM::instance()); });
    reg.RegisterAction(QStringLiteral("ArchiveBackup"), [](const MenuItemDef&) { Tbackup_Form::Archivalas(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Trestore_Form"), [] { return new Trestore_Form(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TSQLForm"), [] { return new TSQLForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TZarasNyitasForm"), [] { return new TZarasNyitasForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TSQL_atlagar_ellenorzoForm"),
                       [] { return new TSQL_atlagar_ellenorzoForm(TDM::instance(), TDM::instance().ZConnection); });
    reg.RegisterWindow(QStringLiteral("TLang_text_Form"), [] { return new TLang_text_Form(TDM::instance(), TDM::instance().ZConnection); });
    reg.RegisterWindow(QStringLiteral("TLista_kommunikacios_naploForm"),
                       [] { return new TLista_kommunikacios_naploForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TForgalom_zarasForm"), [] { return new TForgalom_zarasForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TVerzioForm"), [] {
        TDM& dm = TDM::instance();
        return new TVerzioForm(dm, dm.ZConnection, dm.ZConnection_info);
    });
    reg.RegisterWindow(QStringLiteral("TErrorMessageSendForm"), [] { return new TErrorMessageSendForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("Ttanusitvany_letoltesForm"),
                       [] { return new Ttanusitvany_letoltesForm(TDM::instance(), TDM::instance().ZConnection); });
}

} // namespace shell
