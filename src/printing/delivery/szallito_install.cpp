#include "data/dm_fwd.h"
#include "printing/delivery/arajanlat.h"
#include "printing/delivery/atadas_atvetel.h"
#include "printing/delivery/komissio.h"
#include "printing/delivery/munkalap.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "printing/delivery/rendeles.h"
#include "printing/delivery/szallitobizonylat.h"
#include "printing/delivery/szallitobizonylat2.h"
#include "printing/delivery/szallitobizonylat_valtozatok.h"
#include "printing/delivery/tertiveveny.h"

namespace printing {

void InstallSzallitoLayouts()
{
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szallitobizonylat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat2"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szallitobizonylat2>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szallitobizonylat_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szallitobizonylat_egyedi_67>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_DUNEL"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_szallitobizonylat_DUNEL>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_raktarmozgasbizonylat"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_raktarmozgasbizonylat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_raktarmozgasbizonylat_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_raktarmozgasbizonylat_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_atveteli_jegy"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_atveteli_jegy>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_bizomanybaadasbizonylat"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_bizomanybaadasbizonylat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_bizomanybaadasbizonylat_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_bizomanybaadasbizonylat_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio"), [](TDM& dm) { return std::make_unique<TQuickRep_komissio>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_komissio_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_DUNEL"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_komissio_DUNEL>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_ZUBO"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_komissio_ZUBO>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_munkalap"), [](TDM& dm) { return std::make_unique<TQuickRep_munkalap>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_munkalap_atvetel"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_munkalap_atvetel>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_tertiveveny"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_tertiveveny>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_projektfelhasznalas"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_projektfelhasznalas>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_projektfelhasznalas_egyedi_68>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_visszaigazolas>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_visszaigazolas_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas_egyedi_68"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_visszaigazolas_egyedi_68>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_kimenomegrendelo>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_kimenomegrendelo_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo_egyedi_69"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_kimenomegrendelo_egyedi_69>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajalatkero"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajalatkero>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat2"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat2>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_egylapos"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat_egylapos>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_PRAD"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat_PRAD>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat"), [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_fedel"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat_fedel>(dm); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_megjegyzes"),
                   [](TDM& dm) { return std::make_unique<TQuickRep_arajanlat_megjegyzes>(dm); });
}

} // namespace printing
