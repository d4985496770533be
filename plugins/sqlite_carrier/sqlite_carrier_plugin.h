#pragma once
// Carrier of the SQLite library (ships it beside the program on Windows; nothing to do on Linux).
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_sqlite_carrier_register(engine::PluginRegistrar* registrar);
}
