#include "data/dm_fwd.h"
#include "printing/szamla_layout.h"
#include "printing/felvasarlasijegy.h"
#include "printing/proformabizonylat.h"
#include "printing/szamlabizonylat.h"
#include "printing/szamlabizonylat2.h"
#include "printing/szamlabizonylat_egyedi.h"

namespace printing {

void InstallSzamlaLayouts()
{
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szamlabizonylat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat2"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szamlabizonylat2>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szamlabizonylat_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_DUNEL"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szamlabizonylat_DUNEL>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_egyedi_67"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szamlabizonylat_egyedi_67>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_felvasarlasijegy"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_felvasarlasijegy>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_proformabizonylat"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_proformabizonylat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_proformabizonylat_67"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_proformabizonylat_67>(dm); });
}

} // namespace printing
