/*
 * Runs a booking's sheet, preview and invoicing for the windows that list bookings. The sheet and
 * the preview give way to a callback when one is set, and otherwise build the real form on the
 * stack. Invoicing disables the triggering action and links the invoicing object's progress
 * callbacks to the progress window.
 */
#include "hotel/booking/window/foglalas_muveletek.h"

#include <QtGui/QAction>

#include "data/windows/progress_form.h"
#include "hotel/booking/foglalas_szamlazas.h"
#include "hotel/booking/window/rendeles_cr_form.h"
#include "hotel/booking/window/rendeles_form.h"

namespace hotel {

void foglalasiLapMegnyitas(TDM& dm, QWidget* parent, int foglalasKod, const std::function<void(int)>& lap)
{
    if (lap) {
        lap(foglalasKod);
        return;
    }
    TEGYEDI_57_rendelesForm f(dm, parent);
    f.FoglalasKod = foglalasKod;
    f.exec();
}

void foglalasElonezet(TDM& dm, QWidget* parent, int fejKod, const std::function<void(int)>& elonezet)
{
    if (elonezet) {
        elonezet(fejKod);
        return;
    }
    TEGYEDI_57_rendeles_crForm cr(dm, parent);
    cr.FejKod = fejKod;
    cr.Preview();
}

TBizonylat szamlazasAblakbol(TDM& dm, QAction* gomb, int fejKod,
                             const std::function<TBizonylat(docbuild::DocumentBuilder&)>& befejezes)
{
    gomb->setEnabled(false);
    // Destroyed on return and on an exception alike, so the action is enabled again and the
    // progress window hidden either way. p stays null until progress is first shown.
    struct Vissza {
        QAction* a;
        TProgress_Form* p = nullptr;
        ~Vissza()
        {
            a->setEnabled(true);
            if (p) p->hide();
        }
    } vissza{gomb};
    FoglalasSzamlazas sz(dm);
    sz.befejezes = befejezes;
    sz.folyamatMutat = [&](const QString& cim, int max) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(cim);
        p.DuckInit(max);
        p.show();
        vissza.p = &p;
    };
    sz.folyamatLepes = [&](int n) {
        if (vissza.p) vissza.p->DuckRepaint(n);
    };
    sz.folyamatRejt = [&] {
        if (vissza.p) vissza.p->hide();
    };
    return sz.Szamlazas(fejKod);
}

} // namespace hotel
