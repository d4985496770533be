/*
 * Picks the platform's cipher at build time. Only the libsodium one uses the folder, for its key
 * file, which is not touched until the first use.
 */
#include "services/secure_store/secret_cipher.h"

#ifdef _WIN32
#include "services/secure_store/dpapi_secret_cipher.h"
#else
#include "services/secure_store/sodium_secret_cipher.h"
#endif

#include <QDir>

namespace secure_store {

std::unique_ptr<SecretCipher> makePlatformCipher([[maybe_unused]] const QString& folder) {
#ifdef _WIN32
    return std::make_unique<DpapiSecretCipher>();
#else
    return std::make_unique<SodiumSecretCipher>(QDir(folder).filePath(SodiumSecretCipher::kKeyFileName));
#endif
}

}  // namespace secure_store
