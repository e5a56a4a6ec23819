// Registers the printing, data-sheet and other single-document operations
// of the main documents window by their action names.

#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/fo_bizonylatok_listazas.h"
#include "documents/registers/fobizonylatok_adatlapok.h"
#include "platform/ui/action_boundary.h"

namespace documents::registers {

namespace {

// Whatever an operation throws ends in the action boundary (shown through
// the dialog service), as a window action's would.
template <class F>
void reg(const char* action, F f)
{
    RegisterFoBizonylatMuvelet(QString::fromLatin1(action), [f](FoBizonylatKornyezet& env) {
        if (!env.dm) return;
        platform::ui::runAction([&] { f(env); });
    });
}

// A status sheet for the selected document; the list is refreshed after.
template <class Sheet>
void statuszAdatlap(FoBizonylatKornyezet& env, Sheet& d)
{
    if (env.kod == 0) return;
    d.kod = env.kod;
    AdatlapMegjelenit(d);
    if (env.frissit) env.frissit();
}

// A sheet that names the document's kind in its title, for the selected
// document; the sheet is made only when a document is selected.
template <class Sheet>
void fajtaAdatlap(FoBizonylatKornyezet& env, Sheet& (*adatlap)(TDM&))
{
    if (env.kod == 0) return;
    Sheet& d = adatlap(*env.dm);
    d.kod = env.kod;
    d.fajta = env.Fajta;
    AdatlapMegjelenit(d);
}

} // namespace

void InstallAdatlapokMuveletek()
{
    reg("FobizonylatNezet", FobizonylatNezet);
    reg("RaktarbizonylatNezet", RaktarbizonylatNezet);
    reg("Komissio", KomissioNezet);
    reg("Listazas", Listazas);
    reg("UjraNyomtatas", UjraNyomtatas);
    reg("SzamlaCsoportosNyomtatasa", SzamlaCsoportosNyomtatasa);
    reg("KomissioFordito", [](FoBizonylatKornyezet& env) { KomissioFordito(env); });
    reg("SzallitoSzamlazasa", [](FoBizonylatKornyezet& env) { SzallitoSzamlazasa(env); });
    reg("MPL_cimke_keszites", [](FoBizonylatKornyezet& env) { MPL_cimke_keszites(env); });
    reg("Csekk_print", Csekk_print);
    reg("Tetel_torzs", Tetel_torzs);
    reg("Export", Export);
    reg("szigoruszamadasu_jel", [](FoBizonylatKornyezet& env) { SzigoruszamadasuJel(env); });
    reg("Torolve", [](FoBizonylatKornyezet& env) { TorolveJel(env); });
    reg("ElolegszamlaBeszamitott", [](FoBizonylatKornyezet& env) { ElolegszamlaBeszamitott(env); });
    reg("ArajanlatAdatlap", [](FoBizonylatKornyezet& env) { statuszAdatlap(env, ArajanlatAdatlap(*env.dm)); });
    reg("AtveteliJegyAdatlap", [](FoBizonylatKornyezet& env) { statuszAdatlap(env, AtveteliJegyAdatlap(*env.dm)); });
    reg("MunkalapAdatlap", [](FoBizonylatKornyezet& env) { fajtaAdatlap(env, MunkalapAdatlap); });
    reg("BizMegjMod", [](FoBizonylatKornyezet& env) { fajtaAdatlap(env, MegjegyzesAdatlap); });
    reg("Kezbesitesi_azonosito_adatlap", [](FoBizonylatKornyezet& env) {
        if (env.kod == 0) return;
        auto& d = KezbesitesiAzonositoAdatlap(*env.dm);
        d.kod = env.kod;
        AdatlapMegjelenit(d);
    });
}

} // namespace documents::registers
