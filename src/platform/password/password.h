#pragma once

#include <QtCore/QString>

namespace platform {

// Stored user passwords are libsodium password hashes (Argon2id, with salt
// and cost inside the text); the clear text is never stored or logged.
QString hashPassword(const QString& clearText);

// True when `clearText` matches `storedHash`. A stored value that is not a
// hash made by hashPassword never matches.
bool verifyPassword(const QString& clearText, const QString& storedHash);

// A new password has at least this many characters (an older, shorter one
// still logs in; its owner is asked to change it).
inline constexpr int kMinPasswordLength = 8;
// True when `clearText` is long enough for a new password.
inline bool longEnoughPassword(const QString& clearText) { return clearText.size() >= kMinPasswordLength; }
// "A jelszónak legalább 8 karakterből kell állnia!"
QString shortPasswordText();

} // namespace platform
