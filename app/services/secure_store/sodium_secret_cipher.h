#pragma once
// Stand-in for the user-bound encryption where the platform has none: a secret box whose random key
// lives in an owner-only file beside the store. It protects against a copied store file, not against
// someone who can read the user's files.
#ifndef _WIN32

#include "services/secure_store/secret_cipher.h"

namespace secure_store {

class SodiumSecretCipher final : public SecretCipher {
public:
    static inline const QString kKeyFileName = QStringLiteral("secure_store.key");

    explicit SodiumSecretCipher(QString keyFile);
    ~SodiumSecretCipher() override;
    SodiumSecretCipher(const SodiumSecretCipher&) = delete;
    SodiumSecretCipher& operator=(const SodiumSecretCipher&) = delete;

    // The key file is made on the first encryption, and made again there when it holds no key (that one is kept
    // aside). Decrypting without a usable key, or what this key did not seal, is a damaged-store error.
    QByteArray encrypt(const QByteArray& plain) override;
    QByteArray decrypt(const QByteArray& sealed) override;

private:
    const QByteArray& key(bool crearSiFalta);
    bool cargarClave(bool apartarDanada);
    void crearClave();

    QString m_keyFile;
    QByteArray m_key;
};

}  // namespace secure_store

#endif
