#pragma once

// The updater download the version check offers. It is started through this
// one function, which the program's updater code replaces (tests count the
// starts).

#include <functional>

namespace dmseam {

// Starts the updater download; false when it could not be started.
using UpdaterHandler = std::function<bool()>;
bool DownloadUpdater();
UpdaterHandler SetUpdaterHandler(UpdaterHandler handler);

} // namespace dmseam
