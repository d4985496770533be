#pragma once
// Printing the application's pages, saving PDF bytes, and printing and rasterising them (not on Windows), on the
// channel "morvantel/printing".
#include "plugin_export.h"

extern "C" {
// Registers the plug-in with the engine's registrar for its name.
MORVANTEL_PLUGIN_EXPORT void morvantel_printing_register(engine::PluginRegistrar* registrar);
}
