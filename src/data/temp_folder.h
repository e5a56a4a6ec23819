#pragma once

#include <QtCore/QString>

namespace IniFunct {

// The program's temporary folder, with a trailing '/': "Lumaro.TMP-<uid>" under
// the system's temporary folder (QDir::tempPath(), i.e. $TMPDIR or /tmp), one
// per user, since /tmp is shared. Created with mode 0700. A folder there of our
// own with wider rights is closed to 0700; one that is not a plain folder of
// ours (another user's, a symbolic link, a file) is never used: a private
// folder "Lumaro.TMP-<uid>-XXXXXX" made for this run takes its place. When no
// folder can be made, the path returned does not exist and writes into it
// fail. Debug files of the queries, temporary print and export files and
// saved SQL texts go here.
QString GetTempDir();

// Writes `text` into the file `fileName` of the temporary folder (for support:
// the statement a list sent last), closed to others when `ownerOnly`. The same
// text again is not written again while the file written last is untouched:
// lists refresh and page many times with one statement.
void WriteTempText(const QString& fileName, const QByteArray& text, bool ownerOnly);

} // namespace IniFunct
