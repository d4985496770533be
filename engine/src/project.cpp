#include "engine/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace engine {

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QDir::currentPath();
}

Project::Project(const QString& dataFolder)
    : m_dataFolder(QDir::cleanPath(QDir(executableFolder()).absoluteFilePath(dataFolder))) {}

QString Project::assetsFolder() const { return QDir(m_dataFolder).filePath(QStringLiteral("assets")); }

QString Project::applicationLibrary() const {
#if defined(Q_OS_WIN)
    return QDir(m_dataFolder).filePath(QStringLiteral("app.dll"));
#else
    return QDir(m_dataFolder).filePath(QStringLiteral("libapp.so"));
#endif
}

}  // namespace engine
