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

namespace shell {

void wireProduction(WindowRegistry& reg)
{
    reg.RegisterWindow(QStringLiteral("TGyartasForm"), [] { return new planning::production::TGyartasForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TGyartas_inditasForm"), [] { return new planning::production::TGyartas_inditasForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("Tgyartas_listaForm"), [] { return new planning::production::Tgyartas_listaForm(shell::dataModule()); });
    reg.RegisterWindow(QStringLiteral("TGyartas_szukseglet_listaForm"),
                       [] { return new planning::production::TGyartas_szukseglet_listaForm(shell::dataModule(), mainConnectionOf(shell::dataModule())); });
    reg.RegisterWindow(QStringLiteral("TTetel_egyed_nyilvantartoForm"),
                       [] { return new planning::shelves::TTetel_egyed_nyilvantartoForm(shell::dataModule()); });
    // A document line's unit is picked in the unit register.
    app::services().unitPicker = [](const QList<egyedvalaszto::EgyedSor>& egyedek, int tetelKod, int raktarKod, int rmKod) {
        auto* form = qobject_cast<planning::shelves::TTetel_egyed_nyilvantartoForm*>(
            Windows().Window(QStringLiteral("TTetel_egyed_nyilvantartoForm")));
        if (!form) return -1;
        form->TetelKod = tetelKod;
        form->RaktarKod = raktarKod;
        form->RmKod = rmKod;
        form->KivalasztoMod = true;
        if (form->exec() != QDialog::Accepted) return -1;
        for (int i = 0; i < egyedek.size(); ++i)
            if (egyedek.at(i).egyedi_azonosito_kod == form->Kivalasztott.kod) return i;
        return -1;
    };
}

} // namespace shell
