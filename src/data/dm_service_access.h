#pragma once

// The services the data module forwards to, as its methods build them: on
// its main connection, reading what they need through the data module. Each
// service's header declares its own (numberingOf, cashOf, stornoOf,
// activationOf).

#include "data/numbering_service.h"
