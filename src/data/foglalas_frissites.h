#pragma once

// Reservations follow the customer orders: a saved order, a document that
// fulfils order lines and a storno of either rebuild the reservations of
// their items (foglalas_rendezes) inside the writer's transaction, so that
// the reserved and free stock agree with the live orders once it commits.

namespace platform::db {
class Connection;
}

namespace dmop {

// Rebuilds the reservations of the items on the document `fejKod` when it is
// a customer order or has lines made from customer-order lines; otherwise
// does nothing. Runs in the caller's transaction; database errors propagate.
void FoglalasokFrissitese(platform::db::Connection& conn, int fejKod);

} // namespace dmop
