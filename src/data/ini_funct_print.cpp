/*
 * Passes a print request to the wired printer, or without one erases the draft.
 */
#include "data/ini_funct_print.h"

#include "data/dm.h"
#include "data/services.h"

namespace IniFunct {

void PrintBizonylat(const PrintRequest& request)
{
    if (request.kod == 0) return;
    // This shared pointer keeps the printer alive until print returns, even if the services drop
    // theirs.
    if (const std::shared_ptr<DocumentPrinter> printer = app::services().printer) {
        printer->print(request);
        return;
    }
    if (request.draft) TDM::instance().ErasePrev(request.kod);
}

} // namespace IniFunct
