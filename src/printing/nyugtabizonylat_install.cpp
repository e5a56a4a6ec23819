// The export-invoice and receipt layouts announce themselves to the print
// dispatcher here; each print gets a fresh layout on the program's data
// module.

#include "data/dm.h"
#include "printing/nyugtabizonylat.h"

namespace printing {

namespace {

template <class Layout>
void regisztral(const char* className)
{
    RegisterLayout(QString::fromLatin1(className), [] { return std::make_unique<Layout>(TDM::instance()); });
}

} // namespace

void InstallExportNyugtaLayouts()
{
    regisztral<TQuickRep_nyugtabizonylat>("TQuickRep_nyugtabizonylat");
    regisztral<TQuickRep_nyugtabizonylat2>("TQuickRep_nyugtabizonylat2");
}

} // namespace printing
