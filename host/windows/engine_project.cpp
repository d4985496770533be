/*
 * Builds the engine's file paths once from the data folder and lends them out as C strings.
 */
#include "engine_project.h"

// The runnable tree's names: data\assets (the engine's asset folder) and data\app.dll (the application library).
EngineProject::EngineProject(const std::string& dataFolder)
    : m_assetsPath(dataFolder + "\\assets"),
      m_icuDataPath(dataFolder + "\\icudtl.dat"),
      m_appLibraryPath(dataFolder + "\\app.dll") {}

MorvantelEngineProject EngineProject::engineProject() const {
    // Rebuilt on every call, so an argument list handed out earlier is no longer valid after the
    // next one. The closing null is left out of entrypoint_argc.
    m_argv.clear();
    for (const std::string& argument : m_arguments) m_argv.push_back(argument.c_str());
    m_argv.push_back(nullptr);
    MorvantelEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = m_assetsPath.c_str();
    project.icu_data_path = m_icuDataPath.c_str();
    project.app_library_path = m_appLibraryPath.c_str();
    project.entrypoint = m_entrypoint.c_str();
    project.entrypoint_argc = static_cast<int>(m_arguments.size());
    project.entrypoint_argv = m_argv.data();
    return project;
}
