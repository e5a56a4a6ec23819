// The road, stage 3: "Tételtörzs karbantartás", a new stock item at 27 %
// with a list price of 1 000.

#include "road.h"

namespace road {

void StageNewItem(Road& road)
{
    (void)road;
}

} // namespace road
