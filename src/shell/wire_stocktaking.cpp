#include "shell/wire_stocktaking.h"

#include "planning/shelves/window/raktar_polc_form.h"
#include "planning/stocktaking/window/leltar_dunelvolt_form.h"
#include "planning/stocktaking/window/vakleltar_kezeles_form.h"
#include "shell/menu_table.h"
#include "shell/window_registry.h"

namespace shell {

void wireStocktaking(WindowRegistry& reg)
{
    // One window, two items: the consignment item opens it in consignment mode.
    reg.RegisterWindow(
        QStringLiteral("TVakleltar_kezelesForm"), [] { return new planning::stocktaking::TVakleltar_kezelesForm; },
        [](QWidget* w, const MenuItemDef& item) {
            if (auto* f = qobject_cast<planning::stocktaking::TVakleltar_kezelesForm*>(w))
                f->BizomanyosLeltar = QLatin1String(item.preset) == QLatin1String("Bizomanyos");
        });
    reg.RegisterWindow(QStringLiteral("TIdokozi_leltar_kezelesForm"),
                       [] { return new planning::stocktaking::TIdokozi_leltar_kezelesForm; });
    reg.RegisterWindow(QStringLiteral("Tleltar_dunelvoltForm"), [] { return new planning::stocktaking::Tleltar_dunelvoltForm; });
    reg.RegisterWindow(QStringLiteral("Traktar_polcForm"), [] { return new planning::shelves::Traktar_polcForm; });
}

} // namespace shell
