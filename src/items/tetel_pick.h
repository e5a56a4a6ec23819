#pragma once

// The item picker: how every window that needs an item gets one from the
// item window. This contract is fixed; the callers (document entry, order,
// list, contract, production, price-list and label windows) rely on it.
//
//   items::TetelPickKeres k;
//   k.KeresettKod = sor.tetel_kod;          // 0: none
//   k.NevSzuro = sor.nev.left(15);          // or leave unset
//   k.KeszletRaktarKod = fej.forras_raktar;
//   k.SzuroPartnerKod = fej.partner_kod;
//   k.HivoBizonylatFajta = fej.bizonylat_fajta;
//   const items::TetelPickEredmeny e = items::TetelValaszto::pick(k);
//   if (e.KivalasztottKod.isEmpty()) return;   // closed without a pick
//   if (e.KivalasztottTetelInfo.tetel_tipus == 0) ...
//
// The item window implements TetelValaszto and is wired at start-up (or by
// a test); without it the caller gets the shared notice and an empty result.

#include <array>
#include <memory>
#include <optional>

#include <QtCore/QString>

#include "data/dm_info_records.h"
#include "data/pick_contract.h"

namespace items {

// What the caller gives.
struct TetelPickKeres {
    int KeresettKod = 0;               // the item to stand on; 0 for none
    std::optional<QString> NevSzuro;   // preset of the name filter; unset: the window's own
    bool TeljesTetelInfo = true;       // false: only the item type is needed
    int KeszletRaktarKod = 0;          // warehouse of the stock filter; 0 any
    int SzuroPartnerKod = 0;           // partner whose own codes "Egyedi kód:" searches
    int HivoBizonylatFajta = 0;        // document kind of the calling document entry
    // Preset filter controls.
    int tetelTipusSzuro = -1;          // ComboBox_tetel_tipus_szuro item index; -1 none
    std::optional<QString> sor2Szuro, sor3Szuro, sor4Szuro;
    std::optional<std::array<int, 6>> FajtaSzuroKod; // the category filter, levels 1 to 6
};

// What the caller gets back.
struct TetelPickEredmeny {
    QString KivalasztottKod;           // the picked item's code; empty: nothing picked
    TTetelInfo KivalasztottTetelInfo;  // its record (the item type always)
    bool picked() const { return !KivalasztottKod.isEmpty(); }
};

class TetelValaszto {
public:
    virtual ~TetelValaszto() = default;
    // Shows the item window modally in pick mode.
    virtual TetelPickEredmeny tetelKivalasztas(const TetelPickKeres& keres) = 0;

    // The wired picker (the item window): app::services().itemPicker, which
    // the shell sets at start-up.
    static bool isWired();
    // Through the wired picker; without one the shared notice and an empty
    // result.
    static TetelPickEredmeny pick(const TetelPickKeres& keres);
};

// The item picker behind the shared pick slot (pick::TetelPicker), for
// callers that only need a code: presets by name ("NevSzuro",
// "KeszletRaktarKod", "SzuroPartnerKod", "HivoBizonylatFajta",
// "TeljesTetelInfo", "tetelTipusSzuro"); the extras carry "tetel_tipus".
class TetelPickSlotAdapter : public pick::Picker {
public:
    pick::PickResult pick(const pick::PickRequest& request) override;
};

} // namespace items
