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

namespace shell {

namespace {

// Category price multipliers.
void wireMultipliers(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_65_fajta_dunel_szorzoForm"), [] {
        return new custom::TEGYEDI_65_fajta_dunel_szorzoForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
}

// The statistics: combined sales, orders and stock; the category pivot.
void wireStatistics(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm"), [] {
        return new custom::TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("T_73_egyedi_statisztika_zuboForm"), [] {
        return new custom::T_73_egyedi_statisztika_zuboForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
}

// Movement labels: the movement-type change and the label-store dialog.
void wireMovementLabels(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_60_raktarmozgas_cimke_Form"), [] {
        auto* f = new custom::TEGYEDI_60_raktarmozgas_cimke_Form(shell::dataModule(), mainConnectionOf(shell::dataModule()));
        f->mozgasnemCsere = [f](int fejKod) {
            documents::registers::Traktarmozgas_bizonylatok_mn_csereForm w(shell::dataModule(), f);
            w.setBizKod(fejKod);
            return w.exec() == QDialog::Accepted;
        };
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
    reg.RegisterWindow(QStringLiteral("TEGYEDI_56_Munkalap_WQTM_Form"),
                       [] { return new custom::TEGYEDI_56_Munkalap_WQTM_Form(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("T_59_webaruhaz_beallitasForm"), [] {
        return new custom::T_59_webaruhaz_beallitasForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
}

// Customer modules B: the stock-change, sales, order and pallet-place
// analysers, the monthly statistics mail, the purchase-ticket export and the
// price-list file.
void wireCustomB(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEgyedi_KeszletvaltozasElemzoForm"), [] {
        return new custom::TEgyedi_KeszletvaltozasElemzoForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_eladas_elemzo_ZQVForm"), [] {
        return new custom::TEGYEDI_eladas_elemzo_ZQVForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("TBeerkezett_rendelesek_listazasa_QJDForm"), [] {
        return new custom::TBeerkezett_rendelesek_listazasa_QJDForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_61_tetelek_listazasaForm"), [] {
        return new custom::TEGYEDI_61_tetelek_listazasaForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("T_68_adatok_kuldese_sorvaneForm"), [] {
        return new custom::T_68_adatok_kuldese_sorvaneForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_71_felvasarloi_jegy_exporterForm"), [] {
        return new custom::TEGYEDI_71_felvasarloi_jegy_exporterForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
    reg.RegisterWindow(QStringLiteral("Ttoviksarlen_fajl_exportForm"), [] {
        return new custom::Ttoviksarlen_fajl_exportForm(shell::dataModule(), mainConnectionOf(shell::dataModule()));
    });
}

} // namespace

void wireCustom(WindowRegistry& reg)
{
    wireWorksheetsWebshop(reg);
    wireMultipliers(reg);
    wireStatistics(reg);
    wireMovementLabels(reg);
    wireCustomB(reg);
}

} // namespace shell
