#include "printing/szamla_layout.h"

namespace printing {

void InstallSzamlaLayouts() {}

} // namespace printing
