/*
 * Hashes a password into one text that carries all that verification needs, and checks a typed
 * password against such a text. Both directions initialise libsodium first and work on the UTF-8
 * bytes of the password, so equal text gives equal input. Neither applies the minimum length.
 */
#include "platform/password/password.h"

#include <stdexcept>

#include <sodium.h>

namespace platform {

namespace {
void ensureSodium()
{
    // The static makes sodium_init() run once, even with several threads; its result 1 means
    // already initialised and counts as success.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString shortPasswordText()
{
    return QStringLiteral("A jelszónak legalább %1 karakterből kell állnia!").arg(kMinPasswordLength);
}

QString hashPassword(const QString& clearText)
{
    ensureSodium();
    const QByteArray pw = clearText.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& clearText, const QString& storedHash)
{
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // A genuine hash leaves room for its closing zero, so a text filling the buffer cannot match.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray pw = clearText.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size()))
        == 0;
}

} // namespace platform
