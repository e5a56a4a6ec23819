/*
 * Ties the printed layouts of the delivery family to the text keys under which they are
 * registered. A single function makes a run of RegisterLayoutOf calls, each pairing a layout
 * class, given as the template argument, with a string key. The classes come from the included
 * headers, among them the delivery notes and the project consumption notes. Nothing is returned
 * and no state is held here, so the whole effect lies in what the registrations record.
 */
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

// Has to run before a layout of this family is looked up by its key. Each key is spelled exactly
// like its class, but the compiler checks only the class: a typing slip in the string still builds
// and registers the layout under the wrong key. A new layout needs its header included above and a
// line of its own here.
void InstallSzallitoLayouts()
{
    RegisterLayoutOf<TQuickRep_szallitobizonylat>(QStringLiteral("TQuickRep_szallitobizonylat"));
    RegisterLayoutOf<TQuickRep_szallitobizonylat2>(QStringLiteral("TQuickRep_szallitobizonylat2"));
    // A variant with a suffix is a class of its own under its own full key; nothing in this
    // function links it to the plain name.
    RegisterLayoutOf<TQuickRep_szallitobizonylat_PRAD>(QStringLiteral("TQuickRep_szallitobizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_szallitobizonylat_egyedi_67>(QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"));
    RegisterLayoutOf<TQuickRep_szallitobizonylat_DUNEL>(QStringLiteral("TQuickRep_szallitobizonylat_DUNEL"));
    RegisterLayoutOf<TQuickRep_raktarmozgasbizonylat>(QStringLiteral("TQuickRep_raktarmozgasbizonylat"));
    RegisterLayoutOf<TQuickRep_raktarmozgasbizonylat_PRAD>(QStringLiteral("TQuickRep_raktarmozgasbizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_atveteli_jegy>(QStringLiteral("TQuickRep_atveteli_jegy"));
    RegisterLayoutOf<TQuickRep_bizomanybaadasbizonylat>(QStringLiteral("TQuickRep_bizomanybaadasbizonylat"));
    RegisterLayoutOf<TQuickRep_bizomanybaadasbizonylat_PRAD>(QStringLiteral("TQuickRep_bizomanybaadasbizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_komissio>(QStringLiteral("TQuickRep_komissio"));
    RegisterLayoutOf<TQuickRep_komissio_PRAD>(QStringLiteral("TQuickRep_komissio_PRAD"));
    RegisterLayoutOf<TQuickRep_komissio_DUNEL>(QStringLiteral("TQuickRep_komissio_DUNEL"));
    RegisterLayoutOf<TQuickRep_komissio_ZUBO>(QStringLiteral("TQuickRep_komissio_ZUBO"));
    RegisterLayoutOf<TQuickRep_munkalap>(QStringLiteral("TQuickRep_munkalap"));
    RegisterLayoutOf<TQuickRep_munkalap_atvetel>(QStringLiteral("TQuickRep_munkalap_atvetel"));
    RegisterLayoutOf<TQuickRep_tertiveveny>(QStringLiteral("TQuickRep_tertiveveny"));
    RegisterLayoutOf<TQuickRep_projektfelhasznalas>(QStringLiteral("TQuickRep_projektfelhasznalas"));
    RegisterLayoutOf<TQuickRep_projektfelhasznalas_egyedi_68>(
        QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68"));
    RegisterLayoutOf<TQuickRep_visszaigazolas>(QStringLiteral("TQuickRep_visszaigazolas"));
    RegisterLayoutOf<TQuickRep_visszaigazolas_PRAD>(QStringLiteral("TQuickRep_visszaigazolas_PRAD"));
    RegisterLayoutOf<TQuickRep_visszaigazolas_egyedi_68>(QStringLiteral("TQuickRep_visszaigazolas_egyedi_68"));
    RegisterLayoutOf<TQuickRep_kimenomegrendelo>(QStringLiteral("TQuickRep_kimenomegrendelo"));
    RegisterLayoutOf<TQuickRep_kimenomegrendelo_PRAD>(QStringLiteral("TQuickRep_kimenomegrendelo_PRAD"));
    RegisterLayoutOf<TQuickRep_kimenomegrendelo_egyedi_69>(QStringLiteral("TQuickRep_kimenomegrendelo_egyedi_69"));
    // Class and key share this spelling, so a lookup has to use it letter for letter.
    RegisterLayoutOf<TQuickRep_arajalatkero>(QStringLiteral("TQuickRep_arajalatkero"));
    RegisterLayoutOf<TQuickRep_arajanlat2>(QStringLiteral("TQuickRep_arajanlat2"));
    RegisterLayoutOf<TQuickRep_arajanlat_egylapos>(QStringLiteral("TQuickRep_arajanlat_egylapos"));
    RegisterLayoutOf<TQuickRep_arajanlat_PRAD>(QStringLiteral("TQuickRep_arajanlat_PRAD"));
    RegisterLayoutOf<TQuickRep_arajanlat>(QStringLiteral("TQuickRep_arajanlat"));
    RegisterLayoutOf<TQuickRep_arajanlat_fedel>(QStringLiteral("TQuickRep_arajanlat_fedel"));
    RegisterLayoutOf<TQuickRep_arajanlat_megjegyzes>(QStringLiteral("TQuickRep_arajanlat_megjegyzes"));
}

} // namespace printing
