#include "data/dm.h"

// A window asking for the global data module instead of taking it from its wire file.
int TetelFormKod() { return TDM::instance().GetAlapertelmezettAfa(); }
