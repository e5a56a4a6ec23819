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
// Sales agents (the agent master in pick mode).
struct UzletkotoTag;
using UzletkotoPicker = PickSlot<UzletkotoTag>;
// Serial and batch units (the unit register in pick mode): the result is
// the unit's key.
struct TetelEgyediTag;
using TetelEgyediPicker = PickSlot<TetelEgyediTag>;
// Suppliers' ISO statuses.
struct IsoStatuszTag;
using IsoStatuszPicker = PickSlot<IsoStatuszTag>;
// The register of settlements and postal codes: presets "Iszam" and
// "Telepules" (the two filters), "VisszaadottMezo" (1: the result is the
// postal code, 2: the settlement name).
struct IranyitoszamTag;
using IranyitoszamPicker = PickSlot<IranyitoszamTag>;

} // namespace pick
