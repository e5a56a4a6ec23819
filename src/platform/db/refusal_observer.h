#pragma once

// Told of every statement the server refuses, with the statement's text,
// before the connection throws its DbError (a test walking the windows
// watches with it). Process-wide; empty: nobody is told.

#include <functional>

#include <QtCore/QByteArray>

#include "platform/db/db_error.h"

namespace platform::db {

using RefusalObserver = std::function<void(const DbError& error, const QByteArray& sql)>;
void setRefusalObserver(RefusalObserver observer);

} // namespace platform::db
