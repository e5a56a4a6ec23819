#pragma once

// The document window's tools around its lines and remarks: the consignment
// line picker the line fill asks, the text editor the remark fields open on
// a double click, the line's printed full name made editable on demand, the
// line imports from "NY.dbf" and from a spreadsheet, and the issue of the
// source warehouse's whole free stock.

#include <functional>

class QLineEdit;
class QWidget;
class TRaktarmozgasForm;

namespace documents::entry {

// Wires the tools to the window's controls, actions and session. Called
// once by the window after it is built.
void attachLineTools(TRaktarmozgasForm& form);

// A line's printed full name, edited only on purpose: read-only and light
// yellow until a double click on it (or on `masik`, whose own double click
// goes on as well) while `szerkesztheto` holds makes it white and editable
// with its text selected; leaving either makes it read-only again. The
// document window and the booking sheet use it.
void nevTeljesSzerkesztes(QLineEdit* nev, std::function<bool()> szerkesztheto, QWidget* masik = nullptr);

} // namespace documents::entry
