#pragma once

// The document window's tools around its lines and remarks: the consignment
// line picker the line fill asks, the text editor the remark fields open on
// a double click, the line's printed full name made editable on demand, the
// line imports from "NY.dbf" and from a spreadsheet, and the issue of the
// source warehouse's whole free stock.

class TRaktarmozgasForm;

namespace documents::entry {

// Wires the tools to the window's controls, actions and session. Called
// once by the window after it is built.
void attachLineTools(TRaktarmozgasForm& form);

} // namespace documents::entry
