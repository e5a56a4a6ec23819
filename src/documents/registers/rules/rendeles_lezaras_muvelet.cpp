/*
 * Closes the selected supplier order and offers to print the copy that the closing makes.
 * RendelesLezarasAkadaly gives the reason an order cannot be closed, or an empty text. It is asked
 * before the question, so a blocked order is refused at once, and again when the closing returns
 * no copy. The write itself goes through the storno service, and the rest works from the key it
 * returns.
 */
#include "documents/registers/rules/rendeles_lezaras_muvelet.h"

#include "data/dm_connection.h"
#include "data/ini_funct_print.h"
#include "data/rendeles_lezaras.h"
#include "data/storno_service.h"
#include "documents/registers/rules/kivalasztott_bizonylat.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::ui::DialogButton;

namespace {

const QString kNemEngedelyezett = QStringLiteral("Lezárás nem engedélyezett!");

} // namespace

void RendelesLezaras(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    platform::ui::runAction([&] {
        // The order as it stands now: another workstation may have closed
        // it since the list was read.
        const QString akadaly = RendelesLezarasAkadaly(mainConnectionOf(dm), env.kod);
        if (!akadaly.isEmpty()) {
            platform::ui::showMessage(akadaly, kNemEngedelyezett);
            return;
        }
        const KivalasztottBizonylat b = kivalasztottBizonylat(env);
        if (platform::ui::askQuestion(QStringLiteral("Elvégezhető a ") + b.mutatottSzam()
                                          + QStringLiteral(" számú bizonylat lezárása."),
                                      QStringLiteral("Lezárás jóváhagyása"))
            != DialogButton::Yes)
            return;
        // The key of the copy, which the print below needs; 0 means that the order was not closed.
        const int masolat = stornoOf(dm).RendelesLezaras(env.kod);
        if (masolat == 0) {
            // A failed write has told its error already; an order closed
            // between the question and the lock is said so here.
            const QString utana = RendelesLezarasAkadaly(mainConnectionOf(dm), env.kod);
            // An empty reason means that nothing blocks the order, so the failure was in the write
            // and a second box would add nothing.
            if (!utana.isEmpty()) platform::ui::showMessage(utana, kNemEngedelyezett);
            return;
        }
        // Refreshed before the print question, so the list shows the closing even when the user
        // answers no.
        if (env.frissit) env.frissit();
        if (platform::ui::askQuestion(QStringLiteral("Az elkészült új (Lezárás során létrejött) bizonylat nyomtatásra "
                                                     "kerüljön?"),
                                      QStringLiteral("Lezárás bizonylat nyomtatásának jóváhagyása"))
            != DialogButton::Yes)
            return;
        IniFunct::PrintBizonylat({.kod = masolat});
    });
}

void InstallRendelesLezaras()
{
    RegisterFoBizonylatMuvelet(QStringLiteral("Lezaras"), RendelesLezaras);
}

} // namespace documents::registers
