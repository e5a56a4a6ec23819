#pragma once

// The warehouse choice of the count windows: the warehouses the mode offers,
// the user's own warehouse preselected, and the choice locked for a user
// bound to one warehouse.

class QComboBox;
class TDM;
namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

// Whether the logged-in user is bound to one warehouse.
bool leltarRaktarKotott(platform::db::Connection& conn);
// Fills the box (consignment warehouses only in consignment mode, only own
// ones otherwise), preselects the user's warehouse and locks the box when
// the user is bound to it; no change signal is sent.
void leltarRaktarValasztas(TDM& dm, platform::db::Connection& conn, QComboBox* box, bool bizomanyos);

} // namespace planning::stocktaking
