#ifdef _WIN32

#include "services/secure_store/dpapi_secret_cipher.h"

#include "services/secure_store/secure_store_error.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wincrypt.h>

namespace secure_store {

namespace {

// Fixed extra input: another program of the same user cannot open our blobs by mere chance.
constexpr char kEntropia[] = "Morvantel secure store 1";

DATA_BLOB blobDe(const QByteArray& datos) {
    DATA_BLOB blob;
    blob.cbData = DWORD(datos.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(datos.constData()));
    return blob;
}

// Errors that say the blob itself will never open for this user: not made by DPAPI, altered, or sealed under a
// master key this user no longer has. Anything else (memory, the system service) may pass.
bool noSeAbriraNunca(DWORD error) {
    return error == ERROR_INVALID_DATA || error == DWORD(NTE_BAD_DATA) || error == DWORD(NTE_BAD_KEY_STATE);
}

}  // namespace

QByteArray DpapiSecretCipher::encrypt(const QByteArray& plain) {
    const QByteArray entropia = QByteArray::fromRawData(kEntropia, sizeof kEntropia - 1);
    DATA_BLOB entrada = blobDe(plain);
    DATA_BLOB extra = blobDe(entropia);
    DATA_BLOB salida{0, nullptr};
    if (!CryptProtectData(&entrada, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &salida))
        throw SecureStoreError(
            QStringLiteral("No se pudo cifrar un valor del almacén seguro (error %1).").arg(GetLastError()));
    QByteArray sellado(reinterpret_cast<const char*>(salida.pbData), qsizetype(salida.cbData));
    LocalFree(salida.pbData);
    return sellado;
}

QByteArray DpapiSecretCipher::decrypt(const QByteArray& sealed) {
    const QByteArray entropia = QByteArray::fromRawData(kEntropia, sizeof kEntropia - 1);
    DATA_BLOB entrada = blobDe(sealed);
    DATA_BLOB extra = blobDe(entropia);
    DATA_BLOB salida{0, nullptr};
    if (!CryptUnprotectData(&entrada, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &salida)) {
        const DWORD error = GetLastError();
        throw SecureStoreError(
            QStringLiteral("No se pudo descifrar un valor del almacén seguro (error %1).").arg(error),
            noSeAbriraNunca(error) ? SecureStoreError::Kind::Damaged : SecureStoreError::Kind::Unavailable);
    }
    QByteArray plano(reinterpret_cast<const char*>(salida.pbData), qsizetype(salida.cbData));
    SecureZeroMemory(salida.pbData, salida.cbData);
    LocalFree(salida.pbData);
    return plano;
}

}  // namespace secure_store

#endif
