#include "data/dm_seams.h"

namespace dmseam {

namespace {
UpdaterHandler& updaterHandler()
{
    static UpdaterHandler h;
    return h;
}
} // namespace

bool DownloadUpdater()
{
    return updaterHandler() ? updaterHandler()() : false;
}

UpdaterHandler SetUpdaterHandler(UpdaterHandler handler)
{
    UpdaterHandler previous = std::move(updaterHandler());
    updaterHandler() = std::move(handler);
    return previous;
}

} // namespace dmseam
