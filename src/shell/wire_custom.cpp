/*
 * Registers the customer modules' windows, with one helper for each group of modules and
 * wireCustom calling them in turn. Nearly all entries are just a class name and a ready factory
 * template. The movement label window is the exception: its factory also sets two hooks, through
 * which the form changes a movement's type and opens the label-store dialog without knowing the
 * registry.
 */
#include "shell/wire_custom.h"

#include "custom/window/custom_b_analysers_forms.h"
#include "custom/window/custom_b_exports_forms.h"
#include "custom/window/dunel_szorzo_form.h"
#include "custom/window/kategoria_pivot_form.h"
#include "custom/window/mozgas_cimke_form.h"
#include "custom/window/munkalapok_form.h"
#include "custom/window/webaruhaz_beallitas_form.h"
#include "custom/window/osszevont_statisztika_form.h"
#include "data/dm_connection.h"
#include "documents/registers/raktarmozgas_bizonylatok_mn_csere_form.h"
#include "printing/labels/window/cimke_forms.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// Category price multipliers.
void wireMultipliers(WindowRegistry& reg)
{
    // The key repeats the class name without its namespace; lookups use this string, so it must
    // not carry the custom:: prefix.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_65_fajta_dunel_szorzoForm"),
                       OnMainConnection<custom::TEGYEDI_65_fajta_dunel_szorzoForm>);
}

// The statistics: combined sales, orders and stock; the category pivot.
void wireStatistics(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm"),
                       OnMainConnection<custom::TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm>);
    reg.RegisterWindow(QStringLiteral("T_73_egyedi_statisztika_zuboForm"),
                       OnMainConnection<custom::T_73_egyedi_statisztika_zuboForm>);
}

// Movement labels: the movement-type change and the label-store dialog.
void wireMovementLabels(WindowRegistry& reg)
{
    // This form takes both the data module and its main connection and needs hooks set, so it has
    // a factory of its own instead of a template.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_60_raktarmozgas_cimke_Form"), [] {
        auto* f = new custom::TEGYEDI_60_raktarmozgas_cimke_Form(shell::dataModule(), mainConnectionOf(shell::dataModule()));
        // Capturing f is sound because the hook is stored in f itself. The dialog lives on the
        // stack with f as its parent: it is destroyed when the hook returns, before f could delete
        // it as a child.
        f->mozgasnemCsere = [f](int fejKod) {
            documents::registers::Traktarmozgas_bizonylatok_mn_csereForm w(shell::dataModule(), f);
            // The document code must be in place before exec() shows the dialog. The hook answers
            // true only when the dialog was accepted, so closing it counts as no change.
            w.setBizKod(fejKod);
            return w.exec() == QDialog::Accepted;
        };
        // Here the dialog comes from the registry instead of the stack, so it isn't deleted after
        // use. SetTetel has to run before each exec(), or the dialog would open without this
        // call's item and copy count. When the registry has no such dialog the hook does nothing,
        // and the caller isn't told.
        f->cimke().cimkeDialogus = [](int tetelKod, int peldany) {
            auto* d = qobject_cast<printing::labels::TReport_cimke_ujtetelForm*>(
                Windows().Window(QStringLiteral("TReport_cimke_ujtetelForm")));
            if (!d) return;
            d->SetTetel(tetelKod, peldany);
            d->exec();
        };
        return f;
    });
}

// Work sheets and the web-shop settings.
void wireWorksheetsWebshop(WindowRegistry& reg)
{
    // The two windows of this group use different factories: the work sheet is made on the data
    // module, the web-shop settings on the main connection.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_56_Munkalap_WQTM_Form"),
                       OnDataModule<custom::TEGYEDI_56_Munkalap_WQTM_Form>);
    reg.RegisterWindow(QStringLiteral("T_59_webaruhaz_beallitasForm"),
                       OnMainConnection<custom::T_59_webaruhaz_beallitasForm>);
}

// Customer modules B: the stock-change, sales, order and pallet-place
// analysers, the monthly statistics mail, the purchase-ticket export and the
// price-list file.
void wireCustomB(WindowRegistry& reg)
{
    // All the windows of this group are made through OnMainConnection.
    reg.RegisterWindow(QStringLiteral("TEgyedi_KeszletvaltozasElemzoForm"),
                       OnMainConnection<custom::TEgyedi_KeszletvaltozasElemzoForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_eladas_elemzo_ZQVForm"),
                       OnMainConnection<custom::TEGYEDI_eladas_elemzo_ZQVForm>);
    reg.RegisterWindow(QStringLiteral("TBeerkezett_rendelesek_listazasa_QJDForm"),
                       OnMainConnection<custom::TBeerkezett_rendelesek_listazasa_QJDForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_61_tetelek_listazasaForm"),
                       OnMainConnection<custom::TEGYEDI_61_tetelek_listazasaForm>);
    reg.RegisterWindow(QStringLiteral("T_68_adatok_kuldese_sorvaneForm"),
                       OnMainConnection<custom::T_68_adatok_kuldese_sorvaneForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_71_felvasarloi_jegy_exporterForm"),
                       OnMainConnection<custom::TEGYEDI_71_felvasarloi_jegy_exporterForm>);
    reg.RegisterWindow(QStringLiteral("Ttoviksarlen_fajl_exportForm"),
                       OnMainConnection<custom::Ttoviksarlen_fajl_exportForm>);
}

} // namespace

// The helpers share nothing but the registry and don't depend on each other's entries, so their
// order is free. A new helper takes effect only once it is called here.
void wireCustom(WindowRegistry& reg)
{
    wireWorksheetsWebshop(reg);
    wireMultipliers(reg);
    wireStatistics(reg);
    wireMovementLabels(reg);
    wireCustomB(reg);
}

} // namespace shell
