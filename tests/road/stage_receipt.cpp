// The road, stage 4: "Raktári bevét rögzítés", 10 of the new item and 20
// each of a 27 % and a 5 % demo item.

#include "road.h"

namespace road {

void StageGoodsReceipt(Road& road)
{
    (void)road;
}

} // namespace road
