#pragma once

// The profiles of the item master's small tables on the master editor: the
// price kinds, the units, the product fee, the item's unique pieces, the
// item properties, the item's barcodes and the excluded barcode ranges,
// without any widget.

#include "data/windows/rules/master_editor.h"

namespace items {

master::MasterProfile egysegarakProfile();
master::MasterProfile mennyisegiEgysegProfile();
master::MasterProfile termekdijProfile();
master::MasterProfile tetelEgyediProfile();
master::MasterProfile tetelTulajdonsagokProfile();
master::MasterProfile tetelVonalkodProfile();
master::MasterProfile kizartVonalkodokProfile();

} // namespace items
