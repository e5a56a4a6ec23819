#pragma once

// The document kinds as the entry window names them: the kind table, its
// traits and the stock directions live with the data module, where every
// library that asks about a kind reaches them.

#include "data/document_kinds.h"
#include "platform/core/one_of.h"

namespace documents::entry {

namespace Fajta = ::kinds::Fajta;
namespace BizonylatFajta = ::kinds::BizonylatFajta;
using ::kinds::BizonylatFajtaSor;
using ::kinds::KindTrait;
using ::kinds::PrintRole;
using ::kinds::RaktarIranyKod;
using ::kinds::IranyNincs;
using ::kinds::IranyBe;
using ::kinds::IranyKi;
using ::kinds::IranyMindketto;
using ::kinds::has;
using ::kinds::isOrPicks;
using ::kinds::printRole;
using ::platform::oneOf;

} // namespace documents::entry
