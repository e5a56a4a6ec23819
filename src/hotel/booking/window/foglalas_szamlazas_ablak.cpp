/*
 * Runs a booking's invoicing for a window: the action is disabled, the progress callbacks are
 * wired to the progress window, and a local guard undoes both on return or exception.
 */
#include "hotel/booking/window/foglalas_szamlazas_ablak.h"

#include <QtGui/QAction>

#include "data/windows/progress_form.h"
#include "hotel/booking/foglalas_szamlazas.h"

namespace hotel {

TBizonylat szamlazasAblakbol(TDM& dm, QAction* gomb, int fejKod,
                             const std::function<TBizonylat(docbuild::DocumentBuilder&)>& befejezes)
{
    gomb->setEnabled(false);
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
        // Until this is set, the step and hide callbacks and the guard leave the progress window
        // alone.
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
