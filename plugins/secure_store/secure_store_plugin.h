#pragma once
// Secure store: registered, unused (answers "not implemented").
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_secure_store_register(engine::PluginRegistrar* registrar);
}
