/*
 * Sends a request for an item, or for one of the item windows, to whatever has been wired for it,
 * and falls back to the shared notice with an empty result; requests keyed by preset name are
 * translated first and then take the same path.
 */
#include "items/tetel_pick.h"

#include "data/services.h"
#include "data/windows/master_editor.h"
#include "items/tetel_ablakok.h"

namespace items {

bool TetelValaszto::isWired() { return app::services().itemPicker != nullptr; }

TetelPickEredmeny TetelValaszto::pick(const TetelPickKeres& keres)
{
    // The copied pointer keeps the picker alive until its modal call returns, even if the service
    // slot is reassigned meanwhile.
    const std::shared_ptr<TetelValaszto> valaszto = app::services().itemPicker;
    if (!valaszto) {
        master::showNotYetAvailable();
        return {};
    }
    return valaszto->tetelKivalasztas(keres);
}

QString TetelAblakok::pick(const Pick& window, const QString& kod)
{
    if (!window) {
        master::showNotYetAvailable();
        return {};
    }
    return window(kod);
}

void TetelAblakok::open(const Open& window, int tetelKod, int raktarKod)
{
    if (!window) {
        master::showNotYetAvailable();
        return;
    }
    window(tetelKod, raktarKod);
}

pick::PickResult TetelPickSlotAdapter::pick(const pick::PickRequest& request)
{
    TetelPickKeres k;
    k.KeresettKod = request.KeresettKod;
    const QVariantMap& p = request.presets;
    // Tested for presence because an unset name filter means the window's own, unlike an empty
    // one. The number presets below need no test: a missing key converts to 0.
    if (p.contains(QStringLiteral("NevSzuro"))) k.NevSzuro = p.value(QStringLiteral("NevSzuro")).toString();
    k.KeszletRaktarKod = p.value(QStringLiteral("KeszletRaktarKod")).toInt();
    k.SzuroPartnerKod = p.value(QStringLiteral("SzuroPartnerKod")).toInt();
    k.HivoBizonylatFajta = p.value(QStringLiteral("HivoBizonylatFajta")).toInt();
    k.TeljesTetelInfo = p.value(QStringLiteral("TeljesTetelInfo"), true).toBool();
    // Stays at -1 when the key is missing, since 0 is a valid combo index.
    if (p.contains(QStringLiteral("tetelTipusSzuro"))) k.tetelTipusSzuro = p.value(QStringLiteral("tetelTipusSzuro")).toInt();
    const TetelPickEredmeny e = TetelValaszto::pick(k);
    pick::PickResult r;
    r.KivalasztottKod = e.KivalasztottKod;
    if (e.picked()) r.extras.insert(QStringLiteral("tetel_tipus"), e.KivalasztottTetelInfo.tetel_tipus);
    return r;
}

TetelAblakok& tetelAblakok()
{
    static TetelAblakok a;
    return a;
}

} // namespace items
