// The road, stages 5 to 7: "Számla készítés", the invoice typed in,
// previewed, saved and printed.

#include "road.h"

namespace road {

void StageInvoice(Road& road)
{
    (void)road;
}

} // namespace road
