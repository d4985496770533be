#pragma once
// What a host hands the engine: where the assets and the application library are, and the arguments
// for the application's entry point.
#include "engine/export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace engine {

class ENGINE_EXPORT Project {
public:
    // dataFolder is relative to the folder of the executable (an absolute path is taken as is).
    explicit Project(const QString& dataFolder = QStringLiteral("data"));

    QString dataFolder() const { return m_dataFolder; }  // absolute
    QString assetsFolder() const;                        // <data>/assets unless set
    QString applicationLibrary() const;                  // <data>/libapp.so (app.dll on Windows) unless set

    // A host of the C interface names both itself; relative paths are resolved like the data folder.
    void setAssetsFolder(const QString& folder);
    void setApplicationLibrary(const QString& library);

    const QStringList& entrypointArguments() const { return m_arguments; }
    void setEntrypointArguments(const QStringList& arguments) { m_arguments = arguments; }

    // Name of the entry point resolved in the application library: kEntrypoint unless set (empty: the default).
    static constexpr const char* kEntrypoint = "morvantel_app_main";
    QByteArray entrypoint() const { return m_entrypoint.isEmpty() ? QByteArray(kEntrypoint) : m_entrypoint; }
    void setEntrypoint(const QByteArray& name) { m_entrypoint = name; }

private:
    QString m_dataFolder;
    QString m_assetsFolder;
    QString m_applicationLibrary;
    QByteArray m_entrypoint;
    QStringList m_arguments;
};

// Folder of the running executable.
ENGINE_EXPORT QString executableFolder();

}  // namespace engine
