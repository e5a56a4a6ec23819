/*
 * Forwards to TDM's single instance, keeping its full header out of callers.
 */
#include "shell/data_module.h"

#include "data/dm.h"

namespace shell {

TDM& dataModule()
{
    return TDM::instance();
}

bool hasDataModule()
{
    return TDM::hasInstance();
}

} // namespace shell
