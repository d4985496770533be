#pragma once
// What a host hands the engine: where the assets and the application library are, and the arguments
// for the application's entry point.
#include "engine/export.h"

#include <QString>
#include <QStringList>

namespace engine {

class ENGINE_EXPORT Project {
public:
    // dataFolder is relative to the folder of the executable (an absolute path is taken as is).
    explicit Project(const QString& dataFolder = QStringLiteral("data"));

    QString dataFolder() const { return m_dataFolder; }  // absolute
    QString assetsFolder() const;                         // <data>/assets
    QString applicationLibrary() const;                   // <data>/libapp.so (app.dll on Windows)

    const QStringList& entrypointArguments() const { return m_arguments; }
    void setEntrypointArguments(const QStringList& arguments) { m_arguments = arguments; }

    // Name of the entry point resolved in the application library.
    static constexpr const char* kEntrypoint = "morvantel_app_main";

private:
    QString m_dataFolder;
    QStringList m_arguments;
};

// Folder of the running executable.
ENGINE_EXPORT QString executableFolder();

}  // namespace engine
