/*
 * Creates owner-only folders, restricts open files and renames unusable ones out of the way.
 * Failures to create, read or move throw SecureStoreError with its default kind, Unavailable, so
 * callers can tell them from damage; restrictToOwner reports by its result instead.
 */
#include "services/secure_store/private_files.h"

#include "services/secure_store/secure_store_error.h"

#include "core/carpetas/carpetas_del_usuario.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace secure_store {

void ensurePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw SecureStoreError(QStringLiteral("No se pudo crear la carpeta del almacén seguro: %1").arg(folder));
#ifndef _WIN32
    // The roaming folder of Windows is already private to the user; here the mode says it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

bool restrictToOwner(QFileDevice& file) {
#ifdef _WIN32
    Q_UNUSED(file);
    return true;
#else
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
}

std::optional<QString> keepAside(const QString& path, const QByteArray& content) {
    QFile actual(path);
    if (!actual.open(QIODevice::ReadOnly)) {
        // A file that is gone leaves nothing to set aside; one that exists but does not open is an
        // error, as its content cannot be compared.
        if (!actual.exists()) return std::nullopt;
        throw SecureStoreError(QStringLiteral("No se pudo leer %1 para apartarlo").arg(path));
    }
    const QByteArray ahora = actual.readAll();
    if (actual.error() != QFileDevice::NoError)
        throw SecureStoreError(QStringLiteral("No se pudo leer %1 para apartarlo").arg(path));
    actual.close();
    if (ahora != content) return std::nullopt;

    const QString base =
        path + QStringLiteral(".danado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 100; ++n) {
        const QString destino = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        // Never over an older one: rename refuses a name that is taken.
        if (QFileInfo::exists(destino)) continue;
        if (QFile::rename(path, destino)) return destino;
        // The rename failed though the name is still free, so another suffix would not help. If
        // the name was taken in between, the next number is tried.
        if (!QFileInfo::exists(destino)) break;
    }
    throw SecureStoreError(QStringLiteral("No se pudo apartar %1").arg(path));
}

QString userDataBase() { return carpetas::datosDelUsuario(); }

}  // namespace secure_store
