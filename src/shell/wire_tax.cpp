/*
 * Registers the windows for the online-invoice log, the exchange rates and the tax authority's
 * forms and data exports. Most of the work is pairing a class name with a factory; the one link
 * between windows is the yearly refresh, started from the exchange-rate window.
 */
#include "shell/wire_tax.h"

#include "data/dm_connection.h"
#include "masters/deviza_arfolyam_form.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"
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
    reg.RegisterWindow(QStringLiteral("Tnav_invoicesForm"), OnMainConnection<tax::Tnav_invoicesForm>);
    // The yearly refresh below looks this window up by the same string when there is no main menu,
    // so the two must be changed together.
    reg.RegisterWindow(QStringLiteral("Tdeviza_napi_arfolyamForm"), OnDataModule<tax::Tdeviza_napi_arfolyamForm>);
    reg.RegisterWindow(QStringLiteral("TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm"),
                       OnDataModule<tax::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm>);
    reg.RegisterWindow(QStringLiteral("TAbev_felvasarlasi_jegyekForm"),
                       OnMainConnection<tax::TAbev_felvasarlasi_jegyekForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm"),
                       OnDataModule<tax::TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_65_szigoruszamadasu_bizonylatokForm"),
                       OnDataModule<tax::TEGYEDI_65_szigoruszamadasu_bizonylatokForm>);
    // The settings window's button opens it.
    reg.RegisterWindow(QStringLiteral("Tabev_nyomtatvanyok_mezoiForm"),
                       OnDataModule<tax::Tabev_nyomtatvanyok_mezoiForm>);
    // Made with the others; nothing in the program opens it.
    reg.RegisterWindow(QStringLiteral("Tekaer_szallito_kuld_ablakForm"),
                       OnMainConnection<tax::Tekaer_szallito_kuld_ablakForm>);
    // The exchange-rate window's action goes the menu item's road, so that
    // the item's rights hold for it too.
    TDeviza_arfolyamForm::YearlyRefreshWindow() = [] {
        // MenuForm is tested when the action runs, not when it is wired, so it may be created
        // after this function has been called. With a menu, the named item decides what opens and
        // its rights apply; the string has to match the item's name. Without a menu there is no
        // item to run, so the window is opened directly.
        if (MenuForm) MenuForm->RunMenuItem(QStringLiteral("Devizanapirfolyamfrissts1"));
        else ShowModal(Windows().Window(QStringLiteral("Tdeviza_napi_arfolyamForm")));
    };
}

} // namespace shell
