#include "data/dm.h"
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
                   [] { return std::make_unique<TQuickRep_szamlabizonylat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat2"),
                   [] { return std::make_unique<TQuickRep_szamlabizonylat2>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_PRAD"),
                   [] { return std::make_unique<TQuickRep_szamlabizonylat_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_DUNEL"),
                   [] { return std::make_unique<TQuickRep_szamlabizonylat_DUNEL>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat_egyedi_67"),
                   [] { return std::make_unique<TQuickRep_szamlabizonylat_egyedi_67>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_felvasarlasijegy"),
                   [] { return std::make_unique<TQuickRep_felvasarlasijegy>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_proformabizonylat"),
                   [] { return std::make_unique<TQuickRep_proformabizonylat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_proformabizonylat_67"),
                   [] { return std::make_unique<TQuickRep_proformabizonylat_67>(TDM::instance()); });
}

} // namespace printing
