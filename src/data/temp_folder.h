#pragma once

#include <QtCore/QString>

namespace IniFunct {

// The program's temporary folder: "Lumaro.TMP" under the system's temporary
// folder (QDir::tempPath(), i.e. $TMPDIR or /tmp), with a trailing '/'.
// Created when missing; when it cannot be created the path is returned all
// the same and writes into it fail. Debug files of the queries, temporary
// print and export files and saved SQL texts go here.
QString GetTempDir();

} // namespace IniFunct
