#pragma once

// A throwaway Ed25519 key pair standing in for the maker's in the updater
// tests: the program under test is handed its public key, the stand-in web
// server publishes what its secret key signed. Header-only; link
// platform_password (libsodium).

#include <stdexcept>

#include <sodium.h>

#include <QtCore/QByteArray>

namespace testsupport {

class SigningKey {
public:
    SigningKey()
    {
        if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
        m_public.resize(crypto_sign_PUBLICKEYBYTES);
        m_secret.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_public.data()),
                            reinterpret_cast<unsigned char*>(m_secret.data()));
    }
    const QByteArray& publicKey() const { return m_public; }
    // The detached signature of `data` (64 bytes), as the maker publishes it.
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char*>(m_secret.constData()));
        return sig;
    }

private:
    QByteArray m_public, m_secret;
};

} // namespace testsupport
