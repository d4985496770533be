/*
 * Resolves the two base folders, from the system or under a replacement root kept in a
 * mutex-guarded global. Both public getters take one copy of that root and decide from it.
 */
#include "core/carpetas/carpetas_del_usuario.h"

#include <QDir>
#include <QStandardPaths>

#include <mutex>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>
#endif

namespace carpetas {
namespace {

// The database opens its file on its worker thread.
std::mutex g_mutex;
// Empty means no redirection.
QString g_raiz;

QString raiz() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_raiz;
}

QString datosDelSistema() {
#ifdef _WIN32
    // FOLDERID_RoamingAppData, spelled out so no GUID library is needed.
    static const GUID kRoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
    PWSTR ruta = nullptr;
    QString base;
    if (SUCCEEDED(SHGetKnownFolderPath(kRoamingAppData, KF_FLAG_DEFAULT, nullptr, &ruta)) && ruta)
        base = QDir::fromNativeSeparators(QString::fromWCharArray(ruta));
    // Runs whether or not the lookup succeeded, since the shell hands over a buffer the caller
    // must free; null is accepted.
    CoTaskMemFree(ruta);
    // Falls back to the environment variable when the known folder gave nothing.
    if (base.isEmpty()) base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    return base;
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

}  // namespace

QString datosDelUsuario() {
    // With root "/tmp/a" the result is "/tmp/a/AppData/Roaming".
    const QString r = raiz();
    return r.isEmpty() ? datosDelSistema() : QDir(r).filePath(QStringLiteral("AppData/Roaming"));
}

QString documentos() {
    const QString r = raiz();
    return r.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                       : QDir(r).filePath(QStringLiteral("Documents"));
}

QString redirigirParaPruebas(const QString& nuevaRaiz) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    // Handing back the old root lets the caller restore it with a second call.
    return std::exchange(g_raiz, nuevaRaiz);
}

}  // namespace carpetas
