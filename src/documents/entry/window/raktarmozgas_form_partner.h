#pragma once

// The document-entry window's movement-type and warehouse combos, their
// partner buttons, the partner button and the partner code typed into the
// partner-name edit, shown from the window's session.

class TRaktarmozgasForm;

namespace documents::entry {

// Binds the combos to the header and the lists, connects the buttons and
// keys to the session and shows the session's control states. Called once
// by the window after it is built.
void attachMovementAndPartner(TRaktarmozgasForm& form);

} // namespace documents::entry
