#pragma once

// The document-entry window's look-up edits and buttons of the header
// (payment and shipping method, currency, project), the line's ledger
// account and the cash-instrument combo, shown from the window's session.

class TRaktarmozgasForm;

namespace documents::entry {

// Connects the buttons and keys to the session, binds the cash-instrument
// combo to its list and moves the focus where the session asks. Called once
// by the window after it is built.
void attachHeaderLookups(TRaktarmozgasForm& form);

} // namespace documents::entry
