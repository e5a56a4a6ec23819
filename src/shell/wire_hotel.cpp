#include "shell/wire_hotel.h"

#include <QtWidgets/QApplication>

#include "data/services.h"
#include "hotel/booking/window/foglalas_layout.h"
#include "hotel/booking/window/rendeles_cr_form.h"
#include "hotel/booking/window/rendeles_form.h"
#include "hotel/booking/window/rendelesek_form.h"
#include "hotel/chart/window/szobatukor_form.h"
#include "hotel/masters/window/hotel_master_forms.h"
#include "hotel/reports/window/etkezesi_igeny_form.h"
#include "hotel/reports/window/havi_jelentes_form.h"
#include "hotel/requests/window/bejovo_form.h"
#include "printing/print_settings.h"
#include "printing/window/preview_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireHotel(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szemely_fajtaForm"), OnDataModule<TEGYEDI_57_szemely_fajtaForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szoba_fajtaForm"), OnDataModule<TEGYEDI_57_szoba_fajtaForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szobakForm"), OnDataModule<TEGYEDI_57_szobakForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_etkezes_fajtaForm"), OnDataModule<TEGYEDI_57_etkezes_fajtaForm>);
    app::services().picker<hotel::SzobaFajtaPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TEGYEDI_57_szoba_fajtaForm")));
    });
    // The booking sheet: opened by the bookings register and the room chart
    // with the booking to open in FoglalasKod.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendelesForm"), OnDataModule<TEGYEDI_57_rendelesForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendeles_crForm"), OnDataModule<TEGYEDI_57_rendeles_crForm>);
    TEGYEDI_57_rendeles_crForm::elonezet() = [](const platform::report::Document& doc) {
        // The preview window keeps a reference to the settings.
        static printing::PrintSettings settings;
        settings = printing::machinePrintSettings();
        auto* preview = new printing::TPreviewForm(doc, settings, QApplication::activeModalWidget());
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
        preview->show();
    };
    hotel::installFoglalasNyomtatas();
    // The bookings register (its booking sheet, preview and invoice open
    // from its own actions).
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendelesekForm"), OnDataModule<TEGYEDI_57_rendelesekForm>);
    // The room chart (its booking sheet, preview and invoice open from its
    // own actions).
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szobatukorForm"), OnDataModule<TEGYEDI_57_szobatukorForm>);
    // The web site's booking requests.
    reg.RegisterWindow(QStringLiteral("T_57_bejovoForm"), OnDataModule<T_57_bejovoForm>);
    T_57_bejovoForm::elonezet() = TEGYEDI_57_rendeles_crForm::elonezet();
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_havi_jelentesForm"), OnDataModule<TEGYEDI_57_havi_jelentesForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_havi_forgalom_listaForm"),
                       OnDataModule<TEGYEDI_57_havi_forgalom_listaForm>);
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_etkezesi_igeny_listaForm"),
                       OnDataModule<TEGYEDI_57_etkezesi_igeny_listaForm>);
}

} // namespace shell
