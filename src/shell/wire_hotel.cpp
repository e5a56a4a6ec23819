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

namespace shell {

void wireHotel(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szemely_fajtaForm"),
                       [] { return new TEGYEDI_57_szemely_fajtaForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szoba_fajtaForm"),
                       [] { return new TEGYEDI_57_szoba_fajtaForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szobakForm"), [] { return new TEGYEDI_57_szobakForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_etkezes_fajtaForm"),
                       [] { return new TEGYEDI_57_etkezes_fajtaForm(shell::dataModule()); });
    app::services().picker<hotel::SzobaFajtaPicker>() = std::make_shared<master::FormPicker>([] {
        return qobject_cast<master::MasterForm*>(Windows().Window(QStringLiteral("TEGYEDI_57_szoba_fajtaForm")));
    });
    // The booking sheet: opened by the bookings register and the room chart
    // with the booking to open in FoglalasKod.
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendelesForm"), [] { return new TEGYEDI_57_rendelesForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendeles_crForm"),
                       [] { return new TEGYEDI_57_rendeles_crForm(shell::dataModule()); });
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
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_rendelesekForm"),
                       [] { return new TEGYEDI_57_rendelesekForm(shell::dataModule()); });
    // The room chart (its booking sheet, preview and invoice open from its
    // own actions).
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_szobatukorForm"),
                       [] { return new TEGYEDI_57_szobatukorForm(shell::dataModule()); });
    // The web site's booking requests.
    reg.RegisterWindow(QStringLiteral("T_57_bejovoForm"), [] { return new T_57_bejovoForm(shell::dataModule()); });
    T_57_bejovoForm::elonezet() = TEGYEDI_57_rendeles_crForm::elonezet();
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_havi_jelentesForm"),
                       [] { return new TEGYEDI_57_havi_jelentesForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_havi_forgalom_listaForm"),
                       [] { return new TEGYEDI_57_havi_forgalom_listaForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TEGYEDI_57_etkezesi_igeny_listaForm"),
                       [] { return new TEGYEDI_57_etkezesi_igeny_listaForm(shell::dataModule()); });
}

} // namespace shell
