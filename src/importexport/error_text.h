#pragma once

// The text of a failure as the user reads it: the database's own message
// (without the connection's name), a refusal's sentence, or what() else.

#include <exception>

#include <QtCore/QString>

#include "platform/core/user_error.h"
#include "platform/db/db_error.h"

namespace importexport {

inline QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e)) return db->message();
    if (const auto* user = dynamic_cast<const platform::UserError*>(&e)) return user->text();
    return QString::fromUtf8(e.what());
}

} // namespace importexport
