// The road, stage 8: the partner's address changed, and the invoice
// reprinted from the documents window.

#include "road.h"

namespace road {

void StageReprint(Road& road)
{
    (void)road;
}

} // namespace road
