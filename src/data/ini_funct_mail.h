#pragma once

// The desktop's own mail program (xdg-email): a message the user finishes
// and sends there. Every road that hands a message to the mail program goes
// through SendMapiMail.

#include <QtCore/QStringList>

class QObject;

namespace IniFunct {

// `parameters` is a name=value list: "to", "subject", "body" and
// "attachment0", "attachment1", ... (paths, read from 0 up to the first
// missing number). Runs xdg-email with an argument list (never through a
// shell) and waits for it: its exit code, 0 when the message was handed
// over. When the program cannot be started the box "Error while trying to
// send email" (caption "Error") is shown and -1 returned. `parent` is kept
// for the callers' sake; the program's windows stay as they are.
int SendMapiMail(QObject* parent, const QStringList& parameters);

// The arguments SendMapiMail gives xdg-email for `parameters`.
QStringList XdgEmailArguments(const QStringList& parameters);

} // namespace IniFunct
