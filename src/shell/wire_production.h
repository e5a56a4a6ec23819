#pragma once

// The production windows in the shell: bill of materials, the sheet and its
// run, the list of runs, the requirement list; and the unit register as the
// pick of a document line's unit.

namespace shell {

class WindowRegistry;
void wireProduction(WindowRegistry& reg);

} // namespace shell
