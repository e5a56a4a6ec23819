#include "shell/wire_settings.h"

#include "data/dm.h"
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
#include "shell/window_registry.h"
#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"

namespace shell {

void wireSettings(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TMunkatarsForm"), [] { return new TMunkatarsForm(TDM::instance()); });
    app::services().picker<pick::MunkatarsPicker>() = std::make_shared<master::FormPicker>(
        [] { return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TMunkatarsForm"))); });
    reg.RegisterWindow(QStringLiteral("TPasswdForm"), [] { return new TPasswdForm(TDM::instance(), TDM::instance().ZConnection); });
    reg.RegisterWindow(QStringLiteral("TAlap_masolasForm"), [] { return new TAlap_masolasForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TTulajdonosForm"), [] { return new TTulajdonosForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TAlap_mukodesiForm"), [] { return new TAlap_mukodesiForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TAlapForm"), [] { return new TAlapForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TAlap_mainForm"), [] {
        auto* f = new TAlap_mainForm(TDM::instance());
        f->openAbevFields = [f] {
            tax::Tabev_nyomtatvanyok_mezoiForm fields(TDM::instance(), f);
            fields.exec();
        };
        return f;
    });
    reg.RegisterWindow(QStringLiteral("TBizonylat_nyelvForm"), [] { return new TBizonylat_nyelvForm(TDM::instance()); });
}

} // namespace shell
