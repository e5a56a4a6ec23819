#pragma once

#include <QtCore/QString>

namespace platform {

// Stored user passwords are libsodium password hashes (Argon2id, with salt
// and cost inside the text); the clear text is never stored or logged.
QString hashPassword(const QString& clearText);

// True when `clearText` matches `storedHash`. A stored value that is not a
// hash made by hashPassword never matches.
bool verifyPassword(const QString& clearText, const QString& storedHash);

} // namespace platform
