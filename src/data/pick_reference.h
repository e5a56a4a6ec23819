#pragma once

// Pick slots of the reference tables a document header and the reference
// windows pick from each other (see pick_contract.h for the protocol).

#include "data/pick_contract.h"

namespace pick {

// Payment methods: extras "kod", "lang_0000040e", "halasztott_fizetesu",
// "hatarido", "keszpenzes", ... of the chosen method.
struct FizetesmodTag;
using FizetesmodPicker = PickSlot<FizetesmodTag>;
// Shipping methods.
struct SzallitasmodTag;
using SzallitasmodPicker = PickSlot<SzallitasmodTag>;
// Currencies: preset "KezdoKod" (the code to stand on); the result is the code.
struct DevizaTag;
using DevizaPicker = PickSlot<DevizaTag>;
// Ledger accounts: preset "fokonyviszam"; the result is the account number.
struct FokonyviszamTag;
using FokonyviszamPicker = PickSlot<FokonyviszamTag>;
// Projects: preset "partner_kod" limits the list to one partner's projects
// (absent: every project).
struct ProjektTag;
using ProjektPicker = PickSlot<ProjektTag>;

// Partner groups: preset "KezdoNevSzuro" (the start of a group name);
// extras "KivalasztottNev" (the chosen group's Hungarian name).
struct PartnerCsoportTag;
using PartnerCsoportPicker = PickSlot<PartnerCsoportTag>;
// Cash desks and bank accounts: the result is the code.
struct PenzeszkozTag;
using PenzeszkozPicker = PickSlot<PenzeszkozTag>;
// Document discounts.
struct KedvezmenyTag;
using KedvezmenyPicker = PickSlot<KedvezmenyTag>;
// Settlements and postal codes: presets "Iszam" and "Telepules" (the
// filters' texts) and "VisszaadottMezo" (1: the postal code is returned, 2:
// the settlement's name); the result is that text.
struct IrszkodTag;
using IrszkodPicker = PickSlot<IrszkodTag>;

} // namespace pick
