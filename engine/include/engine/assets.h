#pragma once
// Where the application's assets live: the engine project's asset folder ("data/assets" beside the host program).
#include "engine/export.h"

#include <QString>

namespace engine {

// Absolute path of an asset given by its key ("assets/images/logo.png", ".env").
ENGINE_EXPORT QString assetPath(const QString& key);

// The asset folder in force. Set by the engine project; tests and tools point it at the build's asset folder.
ENGINE_EXPORT QString assetsFolder();
ENGINE_EXPORT void setAssetsFolder(const QString& folder);

}  // namespace engine
