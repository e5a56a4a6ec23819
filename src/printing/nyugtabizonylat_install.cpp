// The export-invoice and receipt layouts announce themselves to the print
// dispatcher here; each print gets a fresh layout on the program's data
// module.

#include "data/dm_fwd.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/nyugtabizonylat.h"
#include "printing/nyugtabizonylat3.h"

namespace printing {

void InstallExportNyugtaLayouts()
{
    RegisterLayoutOf<TQuickRep_nyugtabizonylat>(QStringLiteral("TQuickRep_nyugtabizonylat"));
    RegisterLayoutOf<TQuickRep_nyugtabizonylat2>(QStringLiteral("TQuickRep_nyugtabizonylat2"));
    RegisterLayoutOf<TQuickRep_nyugtabizonylat3>(QStringLiteral("TQuickRep_nyugtabizonylat3"));
    RegisterLayoutOf<TQuickRep_nyugtabizonylat_PRAD>(QStringLiteral("TQuickRep_nyugtabizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_exportszamlabizonylat>(QStringLiteral("TQuickRep_exportszamlabizonylat"));
    RegisterLayoutOf<TQuickRep_exportszamlabizonylat_PRAD>(QStringLiteral("TQuickRep_exportszamlabizonylat_PRAD"));
    RegisterLayoutOf<TQuickRep_exportszamlabizonylat_egyedi_67>(
        QStringLiteral("TQuickRep_exportszamlabizonylat_egyedi_67"));
}

} // namespace printing
