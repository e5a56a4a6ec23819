#include "data/dm.h"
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
                   [] { return std::make_unique<TQuickRep_szallitobizonylat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat2"),
                   [] { return std::make_unique<TQuickRep_szallitobizonylat2>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_PRAD"),
                   [] { return std::make_unique<TQuickRep_szallitobizonylat_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"),
                   [] { return std::make_unique<TQuickRep_szallitobizonylat_egyedi_67>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_szallitobizonylat_DUNEL"),
                   [] { return std::make_unique<TQuickRep_szallitobizonylat_DUNEL>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_raktarmozgasbizonylat"),
                   [] { return std::make_unique<TQuickRep_raktarmozgasbizonylat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_raktarmozgasbizonylat_PRAD"),
                   [] { return std::make_unique<TQuickRep_raktarmozgasbizonylat_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_atveteli_jegy"),
                   [] { return std::make_unique<TQuickRep_atveteli_jegy>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_bizomanybaadasbizonylat"),
                   [] { return std::make_unique<TQuickRep_bizomanybaadasbizonylat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_bizomanybaadasbizonylat_PRAD"),
                   [] { return std::make_unique<TQuickRep_bizomanybaadasbizonylat_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio"), [] { return std::make_unique<TQuickRep_komissio>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_PRAD"),
                   [] { return std::make_unique<TQuickRep_komissio_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_DUNEL"),
                   [] { return std::make_unique<TQuickRep_komissio_DUNEL>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_komissio_ZUBO"),
                   [] { return std::make_unique<TQuickRep_komissio_ZUBO>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_munkalap"), [] { return std::make_unique<TQuickRep_munkalap>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_munkalap_atvetel"),
                   [] { return std::make_unique<TQuickRep_munkalap_atvetel>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_tertiveveny"),
                   [] { return std::make_unique<TQuickRep_tertiveveny>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_projektfelhasznalas"),
                   [] { return std::make_unique<TQuickRep_projektfelhasznalas>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68"),
                   [] { return std::make_unique<TQuickRep_projektfelhasznalas_egyedi_68>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas"),
                   [] { return std::make_unique<TQuickRep_visszaigazolas>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas_PRAD"),
                   [] { return std::make_unique<TQuickRep_visszaigazolas_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_visszaigazolas_egyedi_68"),
                   [] { return std::make_unique<TQuickRep_visszaigazolas_egyedi_68>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo"),
                   [] { return std::make_unique<TQuickRep_kimenomegrendelo>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo_PRAD"),
                   [] { return std::make_unique<TQuickRep_kimenomegrendelo_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_kimenomegrendelo_egyedi_69"),
                   [] { return std::make_unique<TQuickRep_kimenomegrendelo_egyedi_69>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajalatkero"),
                   [] { return std::make_unique<TQuickRep_arajalatkero>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat2"),
                   [] { return std::make_unique<TQuickRep_arajanlat2>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_egylapos"),
                   [] { return std::make_unique<TQuickRep_arajanlat_egylapos>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_PRAD"),
                   [] { return std::make_unique<TQuickRep_arajanlat_PRAD>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat"), [] { return std::make_unique<TQuickRep_arajanlat>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_fedel"),
                   [] { return std::make_unique<TQuickRep_arajanlat_fedel>(TDM::instance()); });
    RegisterLayout(QStringLiteral("TQuickRep_arajanlat_megjegyzes"),
                   [] { return std::make_unique<TQuickRep_arajanlat_megjegyzes>(TDM::instance()); });
}

} // namespace printing
