#include "data/dm.h"

// The wire file may: it hands the data module to the window.
void wireItems() { TetelForm(TDM::instance()); }
