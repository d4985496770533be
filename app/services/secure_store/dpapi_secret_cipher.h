#pragma once
// The store's values encrypted for the current Windows user by the platform's data protection.
#ifdef _WIN32

#include "services/secure_store/secret_cipher.h"

namespace secure_store {

class DpapiSecretCipher final : public SecretCipher {
public:
    QByteArray encrypt(const QByteArray& plain) override;
    QByteArray decrypt(const QByteArray& sealed) override;
};

}  // namespace secure_store

#endif
