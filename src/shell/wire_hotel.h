#pragma once

// The hotel module in the shell: the four master tables (the room kinds
// also as the rooms' picker), the service window with the calendar fill, and
// the booking's print through the document print dispatcher.

namespace shell {

class WindowRegistry;
void wireHotel(WindowRegistry& reg);

} // namespace shell
