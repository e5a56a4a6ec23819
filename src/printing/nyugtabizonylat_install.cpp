// The export-invoice and receipt layouts announce themselves to the print
// dispatcher here; each print gets a fresh layout on the program's data
// module.

#include "data/dm_fwd.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/nyugtabizonylat.h"
#include "printing/nyugtabizonylat3.h"

namespace printing {

namespace {

template <class Layout>
void regisztral(const char* className)
{
    RegisterLayout(QString::fromLatin1(className), [](TDM& dm) { return std::make_unique<Layout>(dm); });
}

} // namespace

void InstallExportNyugtaLayouts()
{
    regisztral<TQuickRep_nyugtabizonylat>("TQuickRep_nyugtabizonylat");
    regisztral<TQuickRep_nyugtabizonylat2>("TQuickRep_nyugtabizonylat2");
    regisztral<TQuickRep_nyugtabizonylat3>("TQuickRep_nyugtabizonylat3");
    regisztral<TQuickRep_nyugtabizonylat_PRAD>("TQuickRep_nyugtabizonylat_PRAD");
    regisztral<TQuickRep_exportszamlabizonylat>("TQuickRep_exportszamlabizonylat");
    regisztral<TQuickRep_exportszamlabizonylat_PRAD>("TQuickRep_exportszamlabizonylat_PRAD");
    regisztral<TQuickRep_exportszamlabizonylat_egyedi_67>("TQuickRep_exportszamlabizonylat_egyedi_67");
}

} // namespace printing
