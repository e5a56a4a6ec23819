#include "data/dm.h"
#include "printing/szamla_layout.h"
#include "printing/szamlabizonylat.h"

namespace printing {

void InstallSzamlaLayouts()
{
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat"),
                   [] { return std::make_unique<TQuickRep_szamlabizonylat>(TDM::instance()); });
}

} // namespace printing
