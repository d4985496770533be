/*
 * Keeps one assets folder for the process, made absolute when it is set, and resolves asset keys
 * against it.
 */
#include "engine/assets.h"

#include <QDir>

namespace engine {
namespace {
QString& carpeta() {
    static QString valor;
    return valor;
}
}  // namespace

QString assetsFolder() { return carpeta(); }

void setAssetsFolder(const QString& folder) { carpeta() = QDir(folder).absolutePath(); }

QString assetPath(const QString& key) { return QDir(carpeta()).filePath(key); }

}  // namespace engine
