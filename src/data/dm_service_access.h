#pragma once

// The services the data module forwards to, as its methods build them: on
// its main connection, reading what they need through the data module.

#include "data/numbering_service.h"

class TDM;

// Numbers on ZConnection; a linked warehouse is read through the data
// module's cached warehouse look-up.
NumberingService numberingOf(TDM& dm);
