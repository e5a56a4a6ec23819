/*
 * Holds one shared PrintWindows, built empty at the first call.
 */
#include "printing/print_windows.h"

namespace printing {

PrintWindows& printWindows()
{
    static PrintWindows w;
    return w;
}

} // namespace printing
