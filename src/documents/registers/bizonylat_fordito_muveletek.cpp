/*
 * Runs the conversion and the project move for the document selected in the main documents window.
 * Both first ask the rules whether the document qualifies, then hand its code and kind to a modal
 * window and refresh the list once that closes. InstallForditoProjektCsere must run before either
 * can be reached by its action name.
 */
#include "documents/registers/bizonylat_fordito_muveletek.h"

#include "documents/registers/bizonylat_fordito_form.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/projekt_csere_form.h"
#include "documents/registers/rules/bizonylat_forditas.h"
#include "platform/core/user_error.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

namespace {

// A refusal of the rules, shown as a notice.
template <typename F>
auto megengedett(F&& olvasas) -> decltype(olvasas())
{
    try {
        // Only a UserError becomes a notice and an empty result, which the callers take as a
        // refusal; other exceptions pass on to the caller.
        return olvasas();
    } catch (const platform::UserError& e) {
        platform::ui::showMessage(e.text(), e.caption());
        return {};
    }
}

} // namespace

void BizFord(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    const auto forras = megengedett([&] { return forditasForrasa(dm, env.kod); });
    if (!forras) return;
    Tbizonylat_forditoForm ablak(dm, env.parent);
    BizonylatForditas& f = ablak.forditas();
    // The source data must be in place before exec, because the window reads it while being shown.
    f.ForrasBizonylatKod = env.kod;
    f.ForrasBizonylatFajta = env.Fajta;
    f.ForrasBizonylatSzam = forras->bizonylatszam;
    f.ForrasRaktarKod = forras->forras_raktar_kod;
    ablak.exec();
    // The list is refreshed whether the window was accepted or cancelled.
    if (env.frissit) env.frissit();
}

void ProjektUjrasorolas(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    if (!megengedett([&] { return projektbolKiveheto(dm, env.kod); })) return;
    Tprojekt_csereForm ablak(dm, env.parent);
    ablak.csere().BizFajta = env.Fajta;
    ablak.csere().BizKod = env.kod;
    ablak.exec();
    if (env.frissit) env.frissit();
}

void InstallForditoProjektCsere()
{
    RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), BizFord);
    RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), ProjektUjrasorolas);
}

} // namespace documents::registers
