/*
 * Works out where the data folder, the assets and the application library lie. Paths given are
 * resolved against the program's folder, not the working directory, and the getters fall back to
 * fixed names under the data folder while nothing else was set.
 */
#include "engine/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace engine {

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    // applicationDirPath() needs an application object; before there is one, Linux still gives the
    // program's path through this link.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QDir::currentPath();
}

namespace {
QString besideExecutable(const QString& path) {
    // With the program in /opt/x, "data" gives /opt/x/data; an absolute path keeps its place.
    return QDir::cleanPath(QDir(executableFolder()).absoluteFilePath(path));
}
}  // namespace

Project::Project(const QString& dataFolder) : m_dataFolder(besideExecutable(dataFolder)) {}

QString Project::assetsFolder() const {
    if (!m_assetsFolder.isEmpty()) return m_assetsFolder;
    return QDir(m_dataFolder).filePath(QStringLiteral("assets"));
}

void Project::setAssetsFolder(const QString& folder) { m_assetsFolder = besideExecutable(folder); }

void Project::setApplicationLibrary(const QString& library) { m_applicationLibrary = besideExecutable(library); }

QString Project::applicationLibrary() const {
    if (!m_applicationLibrary.isEmpty()) return m_applicationLibrary;
#if defined(Q_OS_WIN)
    return QDir(m_dataFolder).filePath(QStringLiteral("app.dll"));
#else
    return QDir(m_dataFolder).filePath(QStringLiteral("libapp.so"));
#endif
}

}  // namespace engine
