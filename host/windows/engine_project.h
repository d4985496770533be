#pragma once
// What the host hands the engine: the asset folder, the ICU data file and the application library, relative to
// the program's folder, and the entry point's arguments.
#include <engine/engine_c_api.h>

#include <string>
#include <vector>

class EngineProject {
public:
    explicit EngineProject(const std::string& dataFolder);

    const std::string& assetsPath() const { return m_assetsPath; }
    const std::string& icuDataPath() const { return m_icuDataPath; }
    const std::string& appLibraryPath() const { return m_appLibraryPath; }
    const std::string& entrypoint() const { return m_entrypoint; }  // empty: the library's default
    const std::vector<std::string>& entrypointArguments() const { return m_arguments; }
    void setEntrypointArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }

    // The project for the engine's C interface; its texts stay valid while this project is alive and unchanged.
    MorvantelEngineProject engineProject() const;

private:
    std::string m_assetsPath;
    std::string m_icuDataPath;
    std::string m_appLibraryPath;
    std::string m_entrypoint;
    std::vector<std::string> m_arguments;
    mutable std::vector<const char*> m_argv;
};
