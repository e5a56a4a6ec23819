/*
 * Opens the item picker on the product filter and returns the code of the picked item, or 0 when
 * the user cancels or picks another type.
 */
#include "planning/production/window/termek_valasztas.h"

#include "data/pick_contract.h"
#include "planning/production/gyartas_torzs.h"
#include "platform/ui/dialog_service.h"

namespace planning::production {

int kesztermekValasztas(int kod, const QString& nevSzuro)
{
    // The item window's type filter lists "Minden tétel" first, then the types.
    constexpr int kKesztermekSzuro = 3;
    pick::PickRequest r;
    r.KeresettKod = kod;
    r.presets.insert(QStringLiteral("tetelTipusSzuro"), kKesztermekSzuro);
    if (!nevSzuro.isEmpty()) r.presets.insert(QStringLiteral("NevSzuro"), nevSzuro);
    const pick::PickResult e = pick::TetelPicker::pick(r);
    if (!e.picked()) return 0;
    // Checked after the pick whatever the filter showed; callers see a refusal as a cancel, since
    // both give 0.
    if (!kesztermekTipus(e.extras.value(QStringLiteral("tetel_tipus")).toInt())) {
        platform::ui::showMessage(kesztermekHiba());
        return 0;
    }
    return e.KivalasztottKod.toInt();
}

} // namespace planning::production
