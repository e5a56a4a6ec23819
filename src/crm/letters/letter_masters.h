#pragma once

// The form letters ("Körlevél törzs") and the envelope layouts ("Boríték")
// on the master-table editor, and the editing of a letter's body in the
// outside word processor.

#include <functional>
#include <optional>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

namespace crm {

master::MasterProfile korlevelProfile();
master::MasterHooks korlevelHooks();
master::MasterProfile boritekProfile();
master::MasterHooks boritekHooks();

// The outside word processor: edits the RTF text under `name` and gives the
// new text when it ended normally and the text changed; nothing otherwise.
using RtfSzerkeszto = std::function<std::optional<QByteArray>(const QString& name, const QByteArray& rtf)>;
// The one the program uses (the window library installs Writer; tests
// their fake).
RtfSzerkeszto& rtfSzerkeszto();

// "Levél törzse": the current letter's body in the word processor; a
// changed text puts the row into edit (under the edit right: refused
// otherwise, the text not taken over) and into `level`. Not posted. True
// when the body was taken over.
bool korlevelSzerkesztes(master::MasterEditor& ed);

// The default letter of the global settings (`egyedilevel_default`).
QByteArray alapLevel(platform::db::Connection& conn);

// The envelope's logo: double-click sets `logo_visible` (editing the row);
// the picture chosen (empty: none chosen) goes into `logo`, unposted.
void boritekLogo(master::MasterEditor& ed, const QByteArray& kep);

} // namespace crm
