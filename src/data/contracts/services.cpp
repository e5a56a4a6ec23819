/*
 * Hands every caller the same Services object.
 */
#include "data/services.h"

namespace app {

Services& services()
{
    // Built on first call, so static initialisation order cannot matter.
    static Services s;
    return s;
}

} // namespace app
