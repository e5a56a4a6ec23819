/*
 * Ties each printable layout class to a text key spelled like the class, one registration call per
 * layout, all made from a single function.
 */
#include "data/dm_fwd.h"
#include "printing/szamla_layout.h"
#include "printing/felvasarlasijegy.h"
#include "printing/proformabizonylat.h"
#include "printing/szamlabizonylat.h"
#include "printing/szamlabizonylat2.h"
#include "printing/szamlabizonylat_egyedi.h"

namespace printing {

// These are plain calls rather than static initialisers, so nothing is registered from here until
// this function runs.
void InstallSzamlaLayouts()
{
    // The compiler doesn't check the key against the template argument: renaming the class leaves
    // the string as it was, and a misspelt key still builds.
    RegisterLayoutOf<TQuickRep_szamlabizonylat>(QStringLiteral("TQuickRep_szamlabizonylat"));
    RegisterLayoutOf<TQuickRep_szamlabizonylat2>(QStringLiteral("TQuickRep_szamlabizonylat2"));
    RegisterLayoutOf<TQuickRep_szamlabizonylat_PRAD>(QStringLiteral("TQuickRep_szamlabizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_szamlabizonylat_DUNEL>(QStringLiteral("TQuickRep_szamlabizonylat_DUNEL"));
    RegisterLayoutOf<TQuickRep_szamlabizonylat_egyedi_67>(QStringLiteral("TQuickRep_szamlabizonylat_egyedi_67"));
    RegisterLayoutOf<TQuickRep_felvasarlasijegy>(QStringLiteral("TQuickRep_felvasarlasijegy"));
    RegisterLayoutOf<TQuickRep_proformabizonylat>(QStringLiteral("TQuickRep_proformabizonylat"));
    RegisterLayoutOf<TQuickRep_proformabizonylat_67>(QStringLiteral("TQuickRep_proformabizonylat_67"));
}

} // namespace printing
