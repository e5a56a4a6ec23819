/*
 * Hands all callers one shared Windows object by reference.
 */
#include "data/dm_windows.h"

namespace dmwindows {

Windows& windows()
{
    // Constructed on the first call, not at program start.
    static Windows w;
    return w;
}

} // namespace dmwindows
