#pragma once

// The updater download the version check offers. It is started through this
// one function, which calls the services object's updater (the shell fills it
// with the program's updater code; tests count the starts).

namespace dmseam {

// Starts the updater download; false when it could not be started or no
// updater is set (app::services().downloadUpdater).
bool DownloadUpdater();

// Whether the last check of the update scripts ran one (the start then opens
// a new session on the changed schema); the data module is one per process.
bool& UpdateScriptsRan();

} // namespace dmseam
