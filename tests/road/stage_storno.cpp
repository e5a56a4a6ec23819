// The road, stage 9: the invoice cancelled from the documents window.

#include "road.h"

namespace road {

void StageStorno(Road& road)
{
    (void)road;
}

} // namespace road
