/*
 * Registers the production windows and the unit register, and installs the unit picker that
 * document lines use. The picker runs the unit register as a modal dialog in selection mode and
 * translates the chosen unit into a position in the caller's list. The item window opens the same
 * register only for viewing, so each caller sets the mode itself.
 */
#include "shell/wire_production.h"

#include "data/dm_connection.h"
#include "data/egyed_valaszto.h"
#include "data/services.h"
#include "planning/production/window/gyartas_form.h"
#include "planning/production/window/gyartas_inditas_form.h"
#include "planning/production/window/gyartas_lista_form.h"
#include "planning/production/window/gyartas_szukseglet_lista_form.h"
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

void wireProduction(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TGyartasForm"), OnDataModule<planning::production::TGyartasForm>);
    reg.RegisterWindow(QStringLiteral("TGyartas_inditasForm"),
                       OnDataModule<planning::production::TGyartas_inditasForm>);
    reg.RegisterWindow(QStringLiteral("Tgyartas_listaForm"), OnDataModule<planning::production::Tgyartas_listaForm>);
    reg.RegisterWindow(QStringLiteral("TGyartas_szukseglet_listaForm"),
                       OnMainConnection<planning::production::TGyartas_szukseglet_listaForm>);
    reg.RegisterWindow(QStringLiteral("TTetel_egyed_nyilvantartoForm"),
                       OnDataModule<planning::shelves::TTetel_egyed_nyilvantartoForm>);
    // A document line's unit is picked in the unit register.
    app::services().unitPicker = [](const QList<egyedvalaszto::EgyedSor>& egyedek, int tetelKod, int raktarKod, int rmKod) {
        auto* form = qobject_cast<planning::shelves::TTetel_egyed_nyilvantartoForm*>(
            Windows().Window(QStringLiteral("TTetel_egyed_nyilvantartoForm")));
        if (!form) return -1;
        form->TetelKod = tetelKod;
        form->RaktarKod = raktarKod;
        form->RmKod = rmKod;
        // Selection mode must be on before exec(); the viewing call from the item window leaves it
        // off in this same window.
        form->KivalasztoMod = true;
        // Closing the dialog without accepting gives -1, the same answer as a missing window, so
        // the caller has one value to test for no choice.
        if (form->exec() != QDialog::Accepted) return -1;
        // The register yields a unit's code but the caller expects an index. With codes 15, 22 and
        // 31 in the list, choosing 22 returns 1; a chosen unit that is not in the list falls
        // through to -1.
        for (int i = 0; i < egyedek.size(); ++i)
            if (egyedek.at(i).egyedi_azonosito_kod == form->Kivalasztott.kod) return i;
        return -1;
    };
}

} // namespace shell
