#ifndef _WIN32

#include "services/secure_store/sodium_secret_cipher.h"

#include "services/secure_store/private_files.h"
#include "services/secure_store/secure_store_error.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace secure_store {

namespace {

// Marks our blobs, so a stray or truncated value is told apart from a wrong key.
constexpr char kMagic[] = "MVS1";
constexpr qsizetype kMagicSize = sizeof kMagic - 1;

void iniciarSodium() {
    if (sodium_init() < 0) throw SecureStoreError(QStringLiteral("No se pudo iniciar el cifrado del almacén seguro."));
}

bool escribirTodo(int fd, const QByteArray& datos) {
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const auto n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += n;
    }
    return true;
}

}  // namespace

SodiumSecretCipher::SodiumSecretCipher(QString keyFile) : m_keyFile(std::move(keyFile)) {}

SodiumSecretCipher::~SodiumSecretCipher() {
    if (!m_key.isEmpty()) sodium_memzero(m_key.data(), size_t(m_key.size()));
}

QByteArray SodiumSecretCipher::encrypt(const QByteArray& plain) {
    const QByteArray& clave = key(true);
    QByteArray sellado(kMagicSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* salida = reinterpret_cast<unsigned char*>(sellado.data());
    memcpy(salida, kMagic, kMagicSize);
    unsigned char* nonce = salida + kMagicSize;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          (unsigned long long)plain.size(), nonce, reinterpret_cast<const unsigned char*>(clave.constData()));
    return sellado;
}

QByteArray SodiumSecretCipher::decrypt(const QByteArray& sealed) {
    const qsizetype cabecera = kMagicSize + qsizetype(crypto_secretbox_NONCEBYTES);
    if (sealed.size() < cabecera + qsizetype(crypto_secretbox_MACBYTES) || !sealed.startsWith(kMagic))
        throw SecureStoreError(QStringLiteral("Un valor del almacén seguro no tiene el formato esperado."));
    const QByteArray& clave = key(false);
    const auto* entrada = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plano(sealed.size() - cabecera - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plano.data()), entrada + cabecera,
                                   (unsigned long long)(sealed.size() - cabecera), entrada + kMagicSize,
                                   reinterpret_cast<const unsigned char*>(clave.constData())) != 0)
        throw SecureStoreError(QStringLiteral("No se pudo descifrar un valor del almacén seguro."));
    return plano;
}

const QByteArray& SodiumSecretCipher::key(bool crearSiFalta) {
    if (!m_key.isEmpty()) return m_key;
    iniciarSodium();
    if (cargarClave()) return m_key;
    if (!crearSiFalta) throw SecureStoreError(QStringLiteral("Falta la clave del almacén seguro: %1").arg(m_keyFile));
    crearClave();
    if (!cargarClave()) throw SecureStoreError(QStringLiteral("No se pudo leer la clave del almacén seguro: %1").arg(m_keyFile));
    return m_key;
}

// False when there is no key file; throws when there is one that cannot be used.
bool SodiumSecretCipher::cargarClave() {
    QFile archivo(m_keyFile);
    if (!archivo.exists()) return false;
    if (!archivo.open(QIODevice::ReadOnly))
        throw SecureStoreError(QStringLiteral("No se pudo leer la clave del almacén seguro: %1").arg(m_keyFile));
    QByteArray leida = archivo.readAll();
    if (leida.size() != qsizetype(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(leida.data(), size_t(leida.size()));
        throw SecureStoreError(QStringLiteral("La clave del almacén seguro está dañada: %1").arg(m_keyFile));
    }
    m_key = leida;
    m_key.detach();
    sodium_memzero(leida.data(), size_t(leida.size()));
    return true;
}

// Written to a private temporary file and linked into place, so a reader never sees half a key and
// two processes creating it at once keep the same one (the loser reads the winner's).
void SodiumSecretCipher::crearClave() {
    ensurePrivateFolder(QFileInfo(m_keyFile).absolutePath());
    QByteArray clave(qsizetype(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(clave.data()));

    QByteArray temporal = QFile::encodeName(m_keyFile) + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());  // mode 0600
    if (fd < 0) {
        sodium_memzero(clave.data(), size_t(clave.size()));
        throw SecureStoreError(QStringLiteral("No se pudo crear la clave del almacén seguro: %1").arg(m_keyFile));
    }
    const bool escrita = escribirTodo(fd, clave) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(clave.data(), size_t(clave.size()));
    const bool enlazada = escrita && (::link(temporal.constData(), QFile::encodeName(m_keyFile).constData()) == 0 || errno == EEXIST);
    ::unlink(temporal.constData());
    if (!enlazada) throw SecureStoreError(QStringLiteral("No se pudo crear la clave del almacén seguro: %1").arg(m_keyFile));
}

}  // namespace secure_store

#endif
