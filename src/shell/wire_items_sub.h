#pragma once

namespace shell {

// The item window's look-up windows (VAT keys, classification codes, ledger
// accounts, partners, categories, the memo editor) and the property
// catalogue with its picker; called once as the shell registers its
// windows.
void WireItemRecordWindows();

} // namespace shell
