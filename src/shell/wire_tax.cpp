#include "shell/wire_tax.h"

#include "data/dm.h"
#include "masters/deviza_arfolyam_form.h"
#include "shell/menu_form.h"
#include "shell/window_registry.h"
#include "tax/window/abev_felvasarlasi_jegyek_form.h"
#include "tax/window/abev_nyomtatvanyok_mezoi_form.h"
#include "tax/window/deviza_napi_arfolyam_form.h"
#include "tax/window/egyedi_64_szamla_feladas_anyk_ptgszlaa_form.h"
#include "tax/window/egyedi_65_szigoruszamadasu_bizonylatok_form.h"
#include "tax/window/ekaer_szallito_kuld_ablak_form.h"
#include "tax/window/nav_adohatosagi_ellenorzesi_adatszolgaltatas_ablak_form.h"
#include "tax/window/nav_invoices_form.h"

namespace shell {

void wireTax(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("Tnav_invoicesForm"), [] {
        TDM& dm = TDM::instance();
        return new tax::Tnav_invoicesForm(dm, dm.ZConnection);
    });
    reg.RegisterWindow(QStringLiteral("Tdeviza_napi_arfolyamForm"), [] { return new tax::Tdeviza_napi_arfolyamForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm"),
                       [] { return new tax::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TAbev_felvasarlasi_jegyekForm"),
                       [] {
                           TDM& dm = TDM::instance();
                           return new tax::TAbev_felvasarlasi_jegyekForm(dm, dm.ZConnection);
                       });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm"),
                       [] { return new tax::TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm(TDM::instance()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_65_szigoruszamadasu_bizonylatokForm"),
                       [] { return new tax::TEGYEDI_65_szigoruszamadasu_bizonylatokForm(TDM::instance()); });
    // The settings window's button opens it.
    reg.RegisterWindow(QStringLiteral("Tabev_nyomtatvanyok_mezoiForm"),
                       [] { return new tax::Tabev_nyomtatvanyok_mezoiForm(TDM::instance()); });
    // Made with the others; nothing in the program opens it.
    reg.RegisterWindow(QStringLiteral("Tekaer_szallito_kuld_ablakForm"),
                       [] {
                           TDM& dm = TDM::instance();
                           return new tax::Tekaer_szallito_kuld_ablakForm(dm, dm.ZConnection);
                       });
    // The exchange-rate window's action goes the menu item's road, so that
    // the item's rights hold for it too.
    TDeviza_arfolyamForm::YearlyRefreshWindow() = [] {
        if (MenuForm) MenuForm->RunMenuItem(QStringLiteral("Devizanapirfolyamfrissts1"));
        else ShowModal(Windows().Window(QStringLiteral("Tdeviza_napi_arfolyamForm")));
    };
}

} // namespace shell
