/*
 * Refuses a preview without a warehouse; otherwise passes the chosen kind's report, query, number
 * and footer flag to the shared preview.
 */
#include "analyses/uninvoiced/window/nem_szamlazott_elonezet.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/uninvoiced/nem_szamlazott.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "platform/report/report.h"

namespace analyses {

void nemSzamlazottElonezet(NemSzamlazottLista& lista, const NemSzamlazottSzuro& sz, bool (&lablec)[4], QWidget* raktarMezo)
{
    if (sz.raktarak.isEmpty() && elutasit(raktarKellUzenet(), raktarMezo)) return;
    // sz.fajta must be 0 to 3, the size of lablec. The lambda refers to the caller's objects, so
    // it must not outlive this call.
    elonezetAtad(lista.report(sz.fajta), lista.query(sz.fajta), lista.profil().reportSzamok[sz.fajta], lablec[sz.fajta],
                 [&lista, &sz] { lista.run(sz); });
}

} // namespace analyses
