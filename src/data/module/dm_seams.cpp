/*
 * Calls the updater held by the services object, looked up at each call.
 */
#include "data/module/dm_seams.h"

#include "data/services.h"

namespace dmseam {

bool DownloadUpdater()
{
    const auto& download = app::services().downloadUpdater;
    return download ? download() : false;
}

} // namespace dmseam
