/*
 * Seals values with libsodium's secret box under a key kept in a file, loaded on first use and
 * then held in memory until the cipher is destroyed. A sealed value is the mark, a random nonce,
 * the authentication tag and the ciphertext, in that order. Both encrypt and decrypt get the key
 * through key(), which also starts libsodium; only the encrypting path may set a bad key file
 * aside or create a new one. m_key is filled without a lock, so calls on one cipher must not
 * overlap.
 */
#ifndef _WIN32

#include "services/secure_store/sodium_secret_cipher.h"

#include "services/secure_store/private_files.h"
#include "services/secure_store/secure_store_error.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <sodium.h>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace secure_store {

namespace {

// Marks our blobs, so a stray or truncated value is told apart from a wrong key.
constexpr char kMagic[] = "MVS1";
// sizeof also counts the terminating null, which is not stored: 5 - 1 = 4 bytes.
constexpr qsizetype kMagicSize = sizeof kMagic - 1;

using Kind = SecureStoreError::Kind;

void iniciarSodium() {
    // sodium_init gives 1 when the library is already started, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw SecureStoreError(QStringLiteral("No se pudo iniciar el cifrado del almacén seguro."));
}

// write may take fewer bytes than asked, so each round goes on from hecho. A call interrupted by a
// signal is repeated; any other failure gives false with errno left for the caller.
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
    // sodium_memzero is used because the compiler may drop an ordinary memset on memory about to
    // be freed.
    if (!m_key.isEmpty()) sodium_memzero(m_key.data(), size_t(m_key.size()));
}

QByteArray SodiumSecretCipher::encrypt(const QByteArray& plain) {
    const QByteArray& clave = key(true);
    // A 10-byte value takes 4 + 24 + 16 + 10 = 54 bytes.
    QByteArray sellado(kMagicSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                       Qt::Uninitialized);
    auto* salida = reinterpret_cast<unsigned char*>(sellado.data());
    memcpy(salida, kMagic, kMagicSize);
    unsigned char* nonce = salida + kMagicSize;
    // A nonce must not repeat under one key. At 24 random bytes a repeat is negligible, so no
    // counter has to be stored.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), (unsigned long long)plain.size(),
                          nonce, reinterpret_cast<const unsigned char*>(clave.constData()));
    return sellado;
}

QByteArray SodiumSecretCipher::decrypt(const QByteArray& sealed) {
    const qsizetype cabecera = kMagicSize + qsizetype(crypto_secretbox_NONCEBYTES);
    // The shortest valid value is 4 + 24 + 16 = 44 bytes, an empty text. Checking this first keeps
    // the size of plano below from going negative, and rejects a malformed value without reading
    // the key file.
    if (sealed.size() < cabecera + qsizetype(crypto_secretbox_MACBYTES) || !sealed.startsWith(kMagic))
        throw SecureStoreError(QStringLiteral("Un valor del almacén seguro no tiene el formato esperado."),
                               Kind::Damaged);
    const QByteArray& clave = key(false);
    const auto* entrada = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plano(sealed.size() - cabecera - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The tag is verified before anything is decrypted, so a wrong key and altered data fail in
    // the same way.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plano.data()), entrada + cabecera,
                                   (unsigned long long)(sealed.size() - cabecera), entrada + kMagicSize,
                                   reinterpret_cast<const unsigned char*>(clave.constData())) != 0)
        throw SecureStoreError(QStringLiteral("No se pudo descifrar un valor del almacén seguro."), Kind::Damaged);
    return plano;
}

const QByteArray& SodiumSecretCipher::key(bool crearSiFalta) {
    if (!m_key.isEmpty()) return m_key;
    iniciarSodium();
    // The flag serves twice: a caller that may create a key may also have an unusable one moved
    // aside, which then counts as missing.
    if (cargarClave(crearSiFalta)) return m_key;
    // Without the key nothing sealed before can be opened again.
    if (!crearSiFalta)
        throw SecureStoreError(QStringLiteral("Falta la clave del almacén seguro: %1").arg(m_keyFile), Kind::Damaged);
    crearClave();
    // The key is taken from the file, not from crearClave, since another process's key may be the
    // one in place. With false, an unusable file throws here instead of being moved aside.
    if (!cargarClave(false))
        throw SecureStoreError(QStringLiteral("No se pudo leer la clave del almacén seguro: %1").arg(m_keyFile));
    return m_key;
}

// False when there is no key file, or when one that holds no key was set aside (`apartarDanada`, before making a
// new one). Throws when the key cannot be read now, or holds no key and is not to be set aside.
bool SodiumSecretCipher::cargarClave(bool apartarDanada) {
    const QByteArray ruta = QFile::encodeName(m_keyFile);
    // Another round comes only when keepAside moved nothing. If the file has vanished by then, the
    // next open ends with false through ENOENT.
    for (int intento = 0; intento < 3; ++intento) {
        const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return false;
            throw SecureStoreError(QStringLiteral("No se pudo leer la clave del almacén seguro: %1").arg(m_keyFile));
        }
        // One byte more than a key, to tell a longer file.
        QByteArray leida(qsizetype(crypto_secretbox_KEYBYTES) + 1, Qt::Uninitialized);
        qsizetype hecho = 0;
        bool error = false;
        while (hecho < leida.size()) {
            const auto n = ::read(fd, leida.data() + hecho, size_t(leida.size() - hecho));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = true;
            if (n <= 0) break;
            hecho += n;
        }
        ::close(fd);
        if (error) {
            sodium_memzero(leida.data(), size_t(leida.size()));
            throw SecureStoreError(QStringLiteral("No se pudo leer la clave del almacén seguro: %1").arg(m_keyFile));
        }
        // A 32-byte file leaves 32 bytes here, a shorter one its own length and a longer one 33;
        // only 32 is accepted.
        leida.truncate(hecho);
        if (leida.size() == qsizetype(crypto_secretbox_KEYBYTES)) {
            m_key = leida;
            // Assignment shares the buffer. Without its own copy in m_key, the data() call below
            // would detach leida and wipe a fresh duplicate, not the buffer that was read into.
            m_key.detach();
            sodium_memzero(leida.data(), size_t(leida.size()));
            return true;
        }
        if (!apartarDanada) {
            sodium_memzero(leida.data(), size_t(leida.size()));
            throw SecureStoreError(QStringLiteral("La clave del almacén seguro está dañada: %1").arg(m_keyFile),
                                   Kind::Damaged);
        }
        const std::optional<QString> aparte = keepAside(m_keyFile, leida);
        sodium_memzero(leida.data(), size_t(leida.size()));
        if (aparte) {
            qWarning().noquote() << QStringLiteral(
                                        "SodiumSecretCipher: %1 no es una clave; se apartó como %2 y se crea una nueva")
                                        .arg(m_keyFile, QFileInfo(*aparte).fileName());
            return false;
        }
        // Another process replaced it meanwhile: read it again.
    }
    throw SecureStoreError(QStringLiteral("La clave del almacén seguro cambia mientras se lee: %1").arg(m_keyFile));
}

// Written to a private temporary file and linked into place, so a reader never sees half a key and
// two processes creating it at once keep the same one (the loser reads the winner's).
void SodiumSecretCipher::crearClave() {
    ensurePrivateFolder(QFileInfo(m_keyFile).absolutePath());
    QByteArray clave(qsizetype(crypto_secretbox_KEYBYTES), Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(clave.data()));

    // mkstemp replaces the X's in place, so temporal then holds the real name. It sits beside the
    // key file because a hard link cannot cross file systems.
    QByteArray temporal = QFile::encodeName(m_keyFile) + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());  // mode 0600
    if (fd < 0) {
        sodium_memzero(clave.data(), size_t(clave.size()));
        throw SecureStoreError(QStringLiteral("No se pudo crear la clave del almacén seguro: %1").arg(m_keyFile));
    }
    // Synced before the link, so the final name is not given to a key whose bytes may still be
    // unwritten after a power loss.
    const bool escrita = escribirTodo(fd, clave) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(clave.data(), size_t(clave.size()));
    // link refuses a taken name where rename would replace it, so a key already in use is not
    // overwritten. EEXIST therefore counts as success, and errno is read only when link itself
    // failed.
    const bool enlazada =
        escrita && (::link(temporal.constData(), QFile::encodeName(m_keyFile).constData()) == 0 || errno == EEXIST);
    ::unlink(temporal.constData());
    if (!enlazada)
        throw SecureStoreError(QStringLiteral("No se pudo crear la clave del almacén seguro: %1").arg(m_keyFile));
}

}  // namespace secure_store

#endif
