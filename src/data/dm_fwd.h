#pragma once

// The data module by name only: for code that takes or passes a TDM& and
// calls none of its methods (dm.h declares them).

class TDM;
