#pragma once

// The partner window as the program's partner picker. The shell makes the
// window once and wires the pickers to it at start-up:
//
//   reg.RegisterWindow("TPartnerForm", [] { return partners::CreatePartnerForm(shell::dataModule(), MenuForm); },
//                      [](QWidget* w, const MenuItemDef&) { partners::PrepareFromMenu(w); });
//   partners::WirePartnerPickers([] {
//       return static_cast<partners::TPartnerForm*>(Windows().Window("TPartnerForm"));
//   });
//
// Callers then use pick::PartnerPick::pick() (the partner with its record
// and every chosen row) or pick::PartnerPicker::pick() (the code; presets
// "KezdoNevSzuro", "partner_tipus", "hasznalatban"; extras "nev",
// "KivalasztottKodok", "KivalasztottNevek").

#include <functional>

#include "data/pick_contract.h"

class QWidget;

namespace partners {

class TPartnerForm;

// Shows the window modally in pick mode with the request's presets and
// returns what the user chose (all empty when nothing).
pick::PartnerPickResult PickPartner(TPartnerForm& form, const pick::PartnerPickRequest& request);

// Wires pick::PartnerPick and pick::PartnerPicker to the window `form`
// returns (nullptr: the shared notice, nothing chosen).
void WirePartnerPickers(std::function<TPartnerForm*()> form);

// The main menu's opening: not in pick mode, every partner type, active
// partners.
void PrepareFromMenu(QWidget* window);

} // namespace partners
