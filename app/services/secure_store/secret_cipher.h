#pragma once
// Encryption of the store's values, bound to the current user where the platform allows it.
#include <QByteArray>
#include <QString>

#include <memory>

namespace secure_store {

class SecretCipher {
public:
    virtual ~SecretCipher() = default;

    // Both throw SecureStoreError when the platform refuses or the data was not sealed by this cipher.
    virtual QByteArray encrypt(const QByteArray& plain) = 0;
    virtual QByteArray decrypt(const QByteArray& sealed) = 0;
};

// The cipher of this platform for a store kept in `folder`: the user's data protection on Windows,
// a secret box with a per-user key file in that folder elsewhere.
std::unique_ptr<SecretCipher> makePlatformCipher(const QString& folder);

}  // namespace secure_store
