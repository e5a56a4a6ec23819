#pragma once

// The hotel's four master tables on the master-table editor: guest
// categories (one of them the default for new guests), room kinds, rooms and
// meal kinds. What each window fixes about its table and the rules it adds.

#include "data/pick_contract.h"
#include "data/windows/rules/master_editor.h"

class TDM;

namespace hotel {

enum class HotelTorzs { SzemelyFajta, SzobaFajta, Szobak, EtkezesFajta };

// The room kinds' window in pick mode: what the rooms window chooses a
// room's kind with.
struct SzobaFajtaTag;
using SzobaFajtaPicker = pick::PickSlot<SzobaFajtaTag>;

master::MasterProfile hotelProfile(HotelTorzs torzs);
// `dm` outlives the hooks (the rooms' kind name is read per row).
master::MasterHooks hotelHooks(TDM& dm, HotelTorzs torzs);

// The status choice of the four windows, kept as the editor's filter value
// under this name: "Aktív" (the start), "Inaktív" or "Mind".
inline const char* const kStatuszSzuro = "statusz";
// The status line of the list for a choice ("Aktív" when empty).
QString statuszSor(const QString& valasztas);

// "Száll.h.fajta": the room kind's name; empty for kind 0 or a missing one.
QString szobaFajtaText(TDM& dm, int szobaFajta);

// A table with rows has one default category: when none is marked, the one
// with the smallest key becomes it (inside the caller's transaction).
void alapertelmezettPotlas(platform::db::Connection& db);

} // namespace hotel
